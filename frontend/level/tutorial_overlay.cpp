// TutorialController: the guidance overlay. Highlight frames are four arrows on one shared
// six-vertex mesh that circle (spinSpeed degrees a second) and pulse (radius x (1 ± pulseAmount)
// at pulseSpeed radians a second) around a point, on game time, so a paused game freezes them.
// A world-anchored frame follows its level point and the zoom; a fixed one stays on the canvas.
// The finger serves on touch platforms, the frames elsewhere. Positions are in overlayRect's
// space; canvasScale turns screen pixels into its units.

#include <cmath>

#include "frontend/level/grid_math.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_market_hints.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"

namespace frontend {

using platform::engine::Camera;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

constexpr const char* kRootName = "TutorialHighlight";
constexpr const char* kArrowName = "Arrow";
// Both halves facing the camera: the light half (0, 1, 2), the shaded half (3, 4, 5).
constexpr int32_t kArrowTriangles[6] = {0, 1, 2, 3, 4, 5};

// Averages the four world corners, so the result is the visible middle wherever the pivot sits.
// Corners (0, 0), (0, 10), (20, 10) and (20, 0) add up to (40, 20), which times 0.25 gives (10,
// 5).
Vector3 RectCentre(const RectTransform& rect) {
  std::array<Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  Vector3 sum;
  for (const Vector3& c : corners) sum = sum + c;
  return sum * 0.25f;
}

// The screen point of a world point through the main camera, without it the point itself.
Vector3 ScreenOf(Vector3 world) {
  const Ref<Camera> camera = Camera::main();
  return camera ? camera->WorldToScreenPoint(world) : world;
}

// The screen point of an interface rectangle's centre: on a screen-space overlay canvas its world
// units are screen pixels already; on another canvas its camera (else the main one) maps it.
Vector3 ScreenOfRect(const RectTransform& rect) {
  const Vector3 centre = RectCentre(rect);
  const Ref<platform::engine::Canvas> canvas =
      rect.GetComponentInParent<platform::engine::Canvas>();
  if (canvas && canvas->renderMode == platform::engine::RenderMode::ScreenSpaceOverlay) {
    return centre;
  }
  if (canvas && canvas->worldCamera) return canvas->worldCamera->WorldToScreenPoint(centre);
  return ScreenOf(centre);
}

}  // namespace

// The mesh is built once and shared by the arrows, so a later change of arrowLength,
// arrowHalfWidth or the colours does not reach it.
void TutorialController::BuildHighlightMesh() {
  if (highlightMesh) return;
  const float l = arrowLength;
  const float w = arrowHalfWidth;
  highlightMesh = platform::engine::Mesh::Create("TutorialArrow");
  // With l = 20 and w = 6 the tip is at (10, 0) and the back edge runs from (-10, 6) to (-10, -6):
  // the arrow points along +x. The two points on the middle line appear twice because a vertex
  // carries one colour; sharing them would blend light into shade.
  highlightMesh->SetVertices({{-l / 2, 0, 0},
                              {-l / 2, w, 0},
                              {l / 2, 0, 0},
                              {-l / 2, 0, 0},
                              {l / 2, 0, 0},
                              {-l / 2, -w, 0}});
  highlightMesh->SetColors32({highlightColorLight, highlightColorLight, highlightColorLight,
                              highlightColorShade, highlightColorShade, highlightColorShade});
  highlightMesh->SetTriangles(
      std::vector<int32_t>(std::begin(kArrowTriangles), std::end(kArrowTriangles)), 0);
}

// Creates the frame's objects and stores them in the entry, but neither places the arrows nor adds
// the entry to activeHighlights; the callers do that and then run UpdateHighlights. highlightMesh
// has to exist by now, as it is not built here.
void TutorialController::DrawHighlight(HighlightEntry& entry) {
  const Ref<GameObject> root = GameObject::Create(kRootName);
  RectTransform* rt = root->EnsureRectTransform();
  if (overlayRect) rt->SetParent(overlayRect, false);
  rt->SetLocalPosition({});
  rt->SetAnchorMin({0.0f, 1.0f});
  rt->SetAnchorMax({0.0f, 1.0f});
  rt->SetPivot({0.5f, 0.5f});
  entry.root = root->transform().As<RectTransform>();
  for (int i = 0; i < 4; ++i) {
    const Ref<GameObject> arrow = GameObject::Create(kArrowName);
    arrow->EnsureRectTransform()->SetParent(entry.root, false);
    const Ref<platform::engine::CanvasRenderer> renderer =
        arrow->AddComponent<platform::engine::CanvasRenderer>();
    renderer->SetMesh(highlightMesh);
    renderer->SetMaterial(highlightMaterial, 0);
    // Arrow i is turned by 90 x i degrees to match the order of the offsets in UpdateHighlights: 0
    // sits left and points right, 1 sits below and points up, 2 and 3 mirror them. Changing one
    // order alone would turn arrows away from the centre.
    arrow->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f * i));
    entry.arrows[static_cast<std::size_t>(i)] = arrow;
  }
}

void TutorialController::KeepBubbleClearOfScreenX(float screenX) {
  if (!hintQueue || !hintQueue->DefaultPanel) return;
  const Ref<RectTransform> rect = hintQueue->DefaultPanel->transform().As<RectTransform>();
  if (!rect) return;
  // The bubble takes the side of the sky away from what the hint points at.
  const bool targetLeft = screenX < static_cast<float>(platform::engine::Screen::width()) * 0.5f;
  // screenX is in pixels, not canvas units. On a screen 1920 wide, x = 500 is below 960 and sends
  // the bubble right; exactly 960 counts as the right half and sends it left.
  rect->SetAnchoredPosition(targetLeft ? kBubbleRight : kBubbleLeft);
}

void TutorialController::KeepBubbleClearOfWorld(Vector3 world) {
  if (const Ref<Camera> camera = Camera::main()) {
    KeepBubbleClearOfScreenX(camera->WorldToScreenPoint(world).x);
  }
}

void TutorialController::ShowMarkerAtGrid(int64_t position, float size) {
  const Vector3 world = GridMath::GridToWorld(position);
  KeepBubbleClearOfWorld(world);
  HighlightEntry entry;
  entry.position = {world.x, world.y};
  entry.size = size;
  entry.worldAnchored = true;
  DrawHighlight(entry);
  activeHighlights.push_back(std::move(entry));
  // The entry must be in the list first, since the update walks activeHighlights. Running it now
  // gives the new frame its place and spreads its arrows, which until then lie on top of one
  // another.
  UpdateHighlights();
}

// x, y and size are in overlayRect's units. The position is set once here, and UpdateHighlights
// later changes only the arrows' distance and the rotation.
void TutorialController::ShowHighlightAt(float x, float y, float size) {
  HighlightEntry entry;
  entry.size = size;
  entry.worldAnchored = false;
  DrawHighlight(entry);
  entry.root->SetLocalPosition({x, y, 0.0f});
  activeHighlights.push_back(std::move(entry));
  UpdateHighlights();
}

void TutorialController::ShowHighlightAtRect(const RectTransform& rect) {
  const Vector3 screen = ScreenOfRect(rect);
  KeepBubbleClearOfScreenX(screen.x);
  // Only the screen point is divided by canvasScale: at a scale of 1.5, pixel 960 becomes 640. The
  // radius is half the rectangle's height in its own units.
  ShowHighlightAt(screen.x / canvasScale, screen.y / canvasScale, rect.rect().height * 0.5f);
}

// Moves the focus mask's frame rather than drawing arrows, so a step can use it together with
// PointAtRect. The bubble's side is chosen before the camera's pixel origin is subtracted, because
// that test compares with the full screen width.
void TutorialController::FrameRect(const RectTransform& rect) {
  Vector3 screen = ScreenOfRect(rect);
  KeepBubbleClearOfScreenX(screen.x);
  if (const Ref<Camera> camera = Camera::main()) {
    screen.x -= camera->pixelRect().x;
    screen.y -= camera->pixelRect().y;
  }
  if (cellFrame) {
    cellFrame->FrameScreenPoint(screen.x / canvasScale, screen.y / canvasScale,
                                rect.rect().height * 0.5f);
  }
}

void TutorialController::UpdateHighlights() {
  const Ref<Camera> camera = Camera::main();
  const float t = framesTime_.Time();
  for (HighlightEntry& entry : activeHighlights) {
    if (!entry.root) continue;
    // Starts again from entry.size on each update, so the zoom factor and the pulse never pile up
    // from one frame to the next.
    float r = entry.size;
    if (entry.worldAnchored && camera) {
      Vector3 screen = camera->WorldToScreenPoint({entry.position.x, entry.position.y, 0.0f});
      screen.x = (screen.x - camera->pixelRect().x) / canvasScale;
      screen.y = (screen.y - camera->pixelRect().y) / canvasScale;
      entry.root->SetLocalPosition({screen.x, screen.y, 0.0f});
      const float ortho = camera->orthographicSize();
      // Turns level units into canvas units, and the test keeps a zero orthographic size out of
      // the division. With 1080 pixels and a size of 5.4 there are 100 pixels per world unit; an
      // entry of 30, a grid scale of 0.1 and a canvasScale of 2 give 30 x 0.1 x 100 / 2 = 150.
      if (ortho > 0.0f) {
        r = entry.size * GridMath::GetScale() *
            (static_cast<float>(camera->pixelHeight()) / (ortho * 2.0f)) / canvasScale;
      }
    }
    r += std::cos(t * pulseSpeed) * r * pulseAmount;
    const Vector3 at[4] = {{-r, 0, 0}, {0, -r, 0}, {r, 0, 0}, {0, r, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
      if (entry.arrows[i]) entry.arrows[i]->transform()->SetLocalPosition(at[i]);
    }
    entry.root->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, spinAngle));
  }
}

// `trigger` is an entry of the gesture table, not an animator id; Resolve converts it. Mode 2
// marks a world position, which RefreshPointer sets again, while mode 1 marks a canvas position
// and mode 0 none.
void TutorialController::ShowPointerAt(int32_t trigger, float x, float y, float z, float scale) {
  if (!mobile || !fingerPointer) return;
  KeepBubbleClearOfWorld({x, y, z});
  pointerMode = 2;
  pointerPosition = {x, y, z};
  if (fingerPointer->transform()->childCount() > 0) {
    fingerPointer->transform()->GetChild(0)->SetLocalPosition({});
  }
  fingerPointer->transform()->SetPosition(pointerPosition);
  // Scales from fingerBaseScale and not from the current scale, so repeated calls do not compound.
  fingerPointer->transform()->SetLocalScale(fingerBaseScale * scale);
  fingerPointer->SetActive(true);
  if (fingerAnimator) fingerAnimator->SetTrigger(TutorialGestures::Resolve(trigger));
}

void TutorialController::ShowPointerAtRect(const RectTransform& rect, int32_t trigger,
                                           float scale) {
  if (!mobile || !fingerPointer) return;
  const Vector3 screen = ScreenOfRect(rect);
  KeepBubbleClearOfScreenX(screen.x);
  const Vector2 size =
      overlayRect ? Vector2{overlayRect->rect().width, overlayRect->rect().height} : Vector2{};
  // The finger's anchor is the overlay's centre, so half the overlay is taken off: on a 1920 wide
  // overlay, a point at 480 canvas units becomes -480.
  const Vector2 anchored{screen.x / canvasScale - size.x / 2, screen.y / canvasScale - size.y / 2};
  pointerMode = 1;
  pointerPosition = {anchored.x, anchored.y, 0.0f};
  if (fingerPointer->transform()->childCount() > 0) {
    fingerPointer->transform()->GetChild(0)->SetLocalPosition({});
  }
  if (const Ref<RectTransform> finger = fingerPointer->transform().As<RectTransform>()) {
    finger->SetAnchoredPosition(anchored);
  }
  fingerPointer->transform()->SetLocalScale(fingerBaseScale * scale);
  fingerPointer->SetActive(true);
  if (fingerAnimator) fingerAnimator->SetTrigger(TutorialGestures::Resolve(trigger));
}

// `size` matters only to the arrow frame, `trigger` and `fingerScale` only to the finger, so
// callers pass both sets and the platform decides.
void TutorialController::PointAtGrid(int64_t position, int32_t trigger, float size,
                                     float fingerScale) {
  if (mobile) {
    const Vector3 world = GridMath::GridToWorld(position);
    ShowPointerAt(trigger, world.x, world.y, world.z, fingerScale);
  } else {
    ShowMarkerAtGrid(position, size);
  }
}

void TutorialController::PointAtRect(const RectTransform& rect, int32_t trigger,
                                     float fingerScale) {
  if (mobile) {
    ShowPointerAtRect(rect, trigger, fingerScale);
  } else {
    ShowHighlightAtRect(rect);
  }
}

void TutorialController::HidePointer() {
  pointerMode = 0;
  pointerPosition = {};
  if (fingerPointer) fingerPointer->SetActive(false);
}

void TutorialController::ClearOverlays() {
  for (HighlightEntry& entry : activeHighlights) {
    // The arrows are children of the root and go with it. The list is emptied afterwards so that
    // UpdateHighlights has no destroyed frames to move.
    if (entry.root) Object::Destroy(Ref<Object>(entry.root->gameObject()));
  }
  activeHighlights.clear();
  if (mobile) HidePointer();
}

void TutorialController::ClearMarkers() {
  ClearOverlays();
  if (cellFrame) cellFrame->Hide();
}

// The widest of three clean-ups: ClearOverlays removes arrows and finger, ClearMarkers also the
// mask's frame, and this one also dismisses the hint on show, which is how a finished step lets
// the queue go on.
void TutorialController::ClearAll() {
  ClearMarkers();
  if (hintQueue) hintQueue->Dismiss();
}

void TutorialController::RefreshPointer() {
  // Callers that set pointerMode to 0 after ShowPointerAt, as the zoom lessons do, keep a visible
  // finger that this method no longer holds in place.
  if (pointerMode != 2 || !fingerPointer) return;
  if (fingerPointer->transform()->childCount() > 0) {
    fingerPointer->transform()->GetChild(0)->SetLocalPosition({});
  }
  fingerPointer->transform()->SetPosition(pointerPosition);
}

}  // namespace frontend
