/*
 * Measures a label's readouts and the HUD's panels as screen rectangles and shifts the label
 * vertically out of the panels. LateUpdate restores the home position, joins the readouts'
 * rectangles, asks Shift for a distance in pixels against PanelRects, and converts it to world
 * units. Starting from home each frame keeps the shifts from adding up. Boxes without width or
 * height count as empty: they neither extend a union nor meet a panel.
 */
#include "frontend/level/hud_clearance.h"

#include <algorithm>
#include <array>

#include "frontend/level/hud_marker.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"

namespace frontend {

using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// Passes before giving up on a place between panels (each pass clears one panel).
constexpr int kMostPasses = 8;

Rect Union(const Rect& a, const Rect& b) {
  // The empty side gives way: joining an empty box at (0, 0) with one at (900, 400) would stretch
  // the result down to the origin.
  if (a.width <= 0.0f || a.height <= 0.0f) return b;
  if (b.width <= 0.0f || b.height <= 0.0f) return a;
  const float x = std::min(a.xMin(), b.xMin());
  const float y = std::min(a.yMin(), b.yMin());
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

bool Meets(const Rect& a, const Rect& b) {
  return a.width > 0.0f && a.height > 0.0f && b.width > 0.0f && b.height > 0.0f && a.Overlaps(b);
}

}  // namespace

Rect HudClearance::ScreenRectOf(const RectTransform& rect, const platform::engine::Camera* camera) {
  std::array<Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  Rect out;
  bool first = true;
  // Single points have no size and Union would drop them, so the box is grown by hand from the
  // first corner. Taking the extremes also gives a turned rectangle an upright box.
  for (const Vector3& corner : corners) {
    const Vector3 p = camera != nullptr ? camera->WorldToScreenPoint(corner) : corner;
    const Rect point{p.x, p.y, 0.0f, 0.0f};
    if (first) {
      out = point;
      first = false;
    } else {
      const float x = std::min(out.xMin(), p.x);
      const float y = std::min(out.yMin(), p.y);
      out = {x, y, std::max(out.xMax(), p.x) - x, std::max(out.yMax(), p.y) - y};
    }
  }
  return out;
}

float HudClearance::Shift(const Rect& label, const std::vector<Rect>& panels, float screenHeight) {
  float shift = 0.0f;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    const Rect moved{label.x, label.y + shift, label.width, label.height};
    const auto met = std::find_if(panels.begin(), panels.end(),
                                  [&moved](const Rect& panel) { return Meets(moved, panel); });
    if (met == panels.end()) return shift;
    const bool upper = met->center().y >= screenHeight * 0.5f;
    // Measured from the label's original place, so each pass replaces the former shift. A label
    // spanning 480 to 520 under an upper panel that starts at 453 gets 453 - 4 - 520 = -71; if it
    // then meets one starting at 380, it gets -144.
    shift = upper ? met->yMin() - kGap - label.yMax() : met->yMax() + kGap - label.yMin();
  }
  // Two panels can push the label to and fro. After the last pass it stays at home, since the
  // latest shift has not been tested against the panels.
  return 0.0f;
}

std::vector<Rect> HudClearance::PanelRects() {
  std::vector<Rect> rects;
  for (const HudMarker* marker : HudMarker::Enabled()) {
    if (marker == nullptr || !marker->isActiveAndEnabled()) continue;
    const Ref<platform::engine::Canvas> canvas =
        marker->GetComponentInParent<platform::engine::Canvas>();
    // ScreenRectOf without a camera takes world corners as screen pixels, which holds only for an
    // overlay canvas.
    if (!canvas || canvas->renderMode != platform::engine::RenderMode::ScreenSpaceOverlay) continue;
    Rect box;
    if (const auto own = marker->transform().As<RectTransform>())
      box = HudClearance::ScreenRectOf(*own);
    for (const Ref<platform::engine::Graphic>& graphic :
         marker->GetComponentsInChildren<platform::engine::Graphic>()) {
      if (!graphic || !graphic->isActiveAndEnabled()) continue;
      if (const auto drawn = graphic->transform().As<RectTransform>()) {
        box = Union(box, HudClearance::ScreenRectOf(*drawn));
      }
    }
    if (box.width > 0.0f && box.height > 0.0f) rects.push_back(box);
  }
  return rects;
}

void HudClearance::LateUpdate() {
  // Home is taken once, before any shift; local positions set by others afterwards are overwritten
  // each frame.
  if (!hasHome_) {
    home_ = transform()->localPosition();
    hasHome_ = true;
  }
  transform()->SetLocalPosition(home_);
  // Reset before the early returns, so LastShift reports 0 whenever the label is left at home.
  lastShift_ = 0.0f;
  const Ref<platform::engine::Camera> view = camera ? camera : platform::engine::Camera::main();
  if (!view || view->pixelHeight() <= 0) return;
  Rect label;
  for (const Ref<RectTransform>& readout : readouts) {
    if (readout && readout->gameObject()->activeInHierarchy()) {
      label = Union(label, ScreenRectOf(*readout, view.get()));
    }
  }
  if (label.width <= 0.0f || label.height <= 0.0f) return;
  lastShift_ = Shift(label, PanelRects(), static_cast<float>(platform::engine::Screen::height()));
  if (lastShift_ == 0.0f) return;
  // The camera looks straight down the level: screen y is world y.
  const float perPixel = 2.0f * view->orthographicSize() / static_cast<float>(view->pixelHeight());
  // orthographicSize is half the view's height in world units: size 5 over 1000 pixels gives 0.01
  // a pixel, so a shift of -71 moves the object by -0.71.
  transform()->SetPosition(transform()->position() + Vector3(0.0f, lastShift_ * perPixel, 0.0f));
}

}  // namespace frontend
