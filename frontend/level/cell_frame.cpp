/*
 * Places the four panels from a hole's centre and half side. ShowAt passes these to Layout
 * directly in overlay units, while MoveTo only stores a world point and a grid size, which
 * LateUpdate converts through the main camera and the canvas scale. The flags isShown_ and
 * followsCell_ decide whether that per-frame placement runs, so a fixed hole is left where ShowAt
 * put it.
 */
#include "frontend/level/cell_frame.h"

#include <string>

#include "frontend/level/grid_math.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;

namespace {

// The dim of the screen around the hole.
constexpr platform::engine::Color kMaskColour{0.0f, 0.0f, 0.0f, 0.55f};

}  // namespace

void CellFrame::Start() {
  root_ = transform().As<RectTransform>();
  if (Panels.size() != 4) {
    platform::engine::Debug::LogError(std::string(kPanelCountError),
                                      Ref<platform::engine::Object>(this));
  }
  SetPanelsActive(false);
}

void CellFrame::SetPanelsActive(bool active) {
  for (const Ref<RectTransform>& panel : Panels) {
    if (panel) panel->gameObject()->SetActive(active);
  }
}

void CellFrame::MoveTo(int64_t cell, float size) {
  followsCell_ = true;
  targetPoint_ = GridMath::GridToWorld(cell);
  // Grid units here, whereas ShowAt stores overlay units in the same field; followsCell_ tells
  // which applies.
  halfSize_ = size;
  isShown_ = true;
  SetPanelsActive(true);
}

void CellFrame::ShowAt(float x, float y, float halfSize) {
  followsCell_ = false;
  isShown_ = true;
  SetPanelsActive(true);
  Layout(x, y, halfSize);
  halfSize_ = halfSize;
}

void CellFrame::ShowFull() {
  if (Panels.empty() || !Panels[0] || !root_) return;
  Panels[0]->gameObject()->SetActive(true);
  Panels[0]->SetAnchoredPosition({0.0f, 0.0f});
  Panels[0]->SetSizeDelta({root_->rect().width, root_->rect().height});
}

void CellFrame::Hide() {
  isShown_ = false;
  SetPanelsActive(false);
}

void CellFrame::Layout(float x, float y, float h) {
  // Layout is public and may run before Start has bound the root.
  if (!root_) root_ = transform().As<RectTransform>();
  if (!root_) return;
  const float w = root_->rect().width;
  const float height = root_->rect().height;
  // Position, then size, in the order of Panels. With x = 300, y = 200 and h = 50 the left panel
  // is 250 wide, the right starts at 350, the top is height - 250 tall and the bottom 150. The
  // bottom's position counts from the top edge: 200 - height - 50 puts its upper edge at 150.
  const Vector2 places[4][2] = {
      {{0.0f, 0.0f}, {x - h, height}},
      {{x + h, 0.0f}, {w - x - h, height}},
      {{0.0f, 0.0f}, {w, height - y - h}},
      {{0.0f, y - height - h}, {w, y - h}},
  };
  // Only the panels that exist: a short list must not be read past its end.
  for (std::size_t i = 0; i < Panels.size() && i < 4; ++i) {
    if (!Panels[i]) continue;
    Panels[i]->SetAnchoredPosition(places[i][0]);
    Panels[i]->SetSizeDelta(places[i][1]);
  }
}

void CellFrame::LateUpdate() {
  const Ref<platform::engine::Canvas> canvas = GetComponentInParent<platform::engine::Canvas>();
  // Refreshed even while the mask is hidden; a scale of zero or less becomes 1, as the placement
  // divides by it.
  if (canvas) {
    const float scale = canvas->scaleFactor();
    canvasScale_ = scale > 0.0f ? scale : 1.0f;
  }
  if (!isShown_ || !followsCell_) return;
  const Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  if (!camera || camera->orthographicSize() <= 0.0f) return;
  const platform::engine::Vector3 screen = camera->WorldToScreenPoint(targetPoint_);
  const platform::engine::Rect pixels = camera->pixelRect();
  const float x = (screen.x - pixels.x) / canvasScale_;
  const float y = (screen.y - pixels.y) / canvasScale_;
  // An orthographic view is twice its size high in world units: 1000 pixels at size 10 give 50
  // pixels per unit, or 25 overlay units at a canvas scale of 2.
  const float pixelsPerUnit = pixels.height / (2.0f * camera->orthographicSize());
  const float h = halfSize_ * GridMath::GetScale() * pixelsPerUnit / canvasScale_;
  Layout(x, y, h);
}

Ref<CellFrame> BuildCellFrame(const Ref<platform::engine::GameObject>& parent) {
  const Ref<platform::engine::GameObject> root = popup_parts::Child(parent, "FocusMask");
  static constexpr const char* kNames[4] = {"Left", "Right", "Top", "Bottom"};
  const Ref<CellFrame> frame = root->AddComponent<CellFrame>();
  for (int i = 0; i < 4; ++i) {
    const Ref<platform::engine::GameObject> go = popup_parts::Child(root, kNames[i]);
    const Ref<RectTransform> rt = go->transform().As<RectTransform>();
    // Left and right hang from the bottom-left corner, top and bottom from the top-left.
    const Vector2 corner = i < 2 ? Vector2(0.0f, 0.0f) : Vector2(0.0f, 1.0f);
    rt->SetAnchorMin(corner);
    rt->SetAnchorMax(corner);
    rt->SetPivot(corner);
    go->AddComponent<platform::engine::Image>()->SetColor(kMaskColour);
    frame->Panels.push_back(rt);
  }
  return frame;
}

}  // namespace frontend
