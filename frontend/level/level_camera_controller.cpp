/*
 * Sizes the view so that the level's full width fits the safe area, then moves and zooms the
 * camera within the level's bounds. Each Update refreshes the bottom, lets touches, mouse, wheel
 * and keys act, and then applies a running zoom animation on top. A double tap starts an animation
 * through ZoomTo or ZoomBack; pinch and wheel resize at once through ZoomAbout, which ends an
 * animation. Zoom is a factor of baseSize_, where 1 is the full view and smaller is closer. Pans
 * go through ClampPosition, which relies on the base size and bounds being set.
 */
#include "frontend/level/level_camera_controller.h"

#include <cmath>

#include "frontend/core/accessibility_options.h"
#include "frontend/core/pointer_util.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/level_script.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/placement_button.h"
#include "frontend/util/ui_raycast.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/collider_2d.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Input;
using platform::engine::KeyCode;
using platform::engine::Rect;
using platform::engine::Screen;
using platform::engine::Time;
using platform::engine::Touch;
using platform::engine::TouchPhase;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// Eases in and out, and holds t within 0 and 1 so the result never leaves the two ends. From 10 to
// 20, t = 0.25 gives 10 + 10 x 0.15625 = 11.5625, and t = 0.5 gives 15.
float SmoothStep(float from, float to, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return from + (to - from) * (3.0f * t * t - 2.0f * t * t * t);
}

// Below the range gives its low end, above it its high end (an empty range gives the low end).
float ClampTo(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

void LevelCameraController::Awake() {
  // The grid scale is set here, ahead of Start, because the level's half width and bottom are
  // converted through GridMath.
  GridMath::SetPixelsPerUnit(pixelsPerUnit);
  GridMath::SetReferenceWidth(static_cast<float>(referenceWidth));
  if (!camera) camera = GetComponent<platform::engine::Camera>();
  allowMSAA = PrefsHelper::GetBool(kAntiAliasingPreference, 0);
}

// The order matters: UpdateBottom fixes the top from baseSize_, and GetRestY needs both baseSize_
// and the starting bottom. If the level is not there yet, hasTop_ stays false, the camera keeps
// its place, and a later Update fixes the bounds.
void LevelCameraController::Start() {
  RecalculateBaseSize();
  UpdateBottom();
  // The opening view: the whole width, the bottom the level opens with at the safe area's bottom.
  if (hasTop_) SetPosition(Vector3(GetCenterX(), GetRestY(), Position().z));
}

void LevelCameraController::RecalculateBaseSize() {
  baseSize_ = GetBaseSize();
  baseHalfWidth_ = GetBaseHalfWidth();
  const Rect safe = Screen::safeArea();
  const float pixelWidth = static_cast<float>(camera->pixelWidth());
  // The half width the whole view needs so that the level fits the safe part of it. With a level
  // half width of 12, 1000 pixels and a safe width of 800, that is 15; a base half width of 10
  // then grows by 1.5, and the size with it. Without a level it is 0 and nothing grows.
  const float needed = safe.width > 0.0f ? GetLevelHalfWidth() * pixelWidth / safe.width : 0.0f;
  if (baseHalfWidth_ < needed) {
    baseSize_ *= needed / baseHalfWidth_;
    baseHalfWidth_ = needed;
  }
  camera->SetOrthographicSize(baseSize_);
  const float pixelHeight = static_cast<float>(camera->pixelHeight());
  // The bands are shares of the view in pixels: a band of 0.1 on 1000 pixels puts the edges at 100
  // and 900. EdgeScroll uses the left and bottom values as the band widths too.
  edgeLeft_ = edgeBandX * pixelWidth;
  edgeRight_ = pixelWidth - edgeBandX * pixelWidth;
  edgeTop_ = pixelHeight - edgeBandY * pixelHeight;
  edgeBottom_ = edgeBandY * pixelHeight;
}

float LevelCameraController::GetLevelHalfWidth() const {
  if (!levelScript || !levelScript->Query().HasLevel()) return 0.0f;
  return levelScript->Query().Config().HalfWidth.ToFloat() * GridMath::GetScale();
}

// The orthographic size is half the view's height in world units, hence half the pixel height: a
// size of 5 on 1000 pixels gives 0.01 units per pixel.
float LevelCameraController::GetUnitsPerPixel() const {
  return camera->orthographicSize() / (static_cast<float>(camera->pixelHeight()) * 0.5f);
}

float LevelCameraController::GetHalfWidth() const {
  return camera->orthographicSize() * camera->aspect();
}

float LevelCameraController::GetOrthographicSize() const { return camera->orthographicSize(); }

float LevelCameraController::GetZoomFactor() const {
  return camera->orthographicSize() / baseSize_;
}

// The first value is how far the view may reach, the second the level's own edge. The reach goes
// past the edge by the safe area's left inset, so the edge can be moved clear of it: a half width
// of 10 and an inset of 50 pixels at 0.01 units give -10.5 and -10.
std::array<float, 2> LevelCameraController::GetLeftLimit() const {
  const float w = GetLevelHalfWidth();
  return {-w - Screen::safeArea().x * GetUnitsPerPixel(), -w};
}

// As on the left, with the right inset in pixels as a third value.
std::array<float, 3> LevelCameraController::GetRightLimit() const {
  const float w = GetLevelHalfWidth();
  const float inset = static_cast<float>(camera->pixelWidth()) - Screen::safeArea().xMax();
  return {w + inset * GetUnitsPerPixel(), w, inset};
}

// Half the difference between the right and left insets, which puts world x = 0 in the middle of
// the safe area. On 1000 pixels with a left inset of 100 and none on the right, at 0.01 units per
// pixel, the camera stands at -0.5 and the level's centre shows at pixel 550.
float LevelCameraController::GetCenterX() const {
  const Rect safe = Screen::safeArea();
  return GetUnitsPerPixel() * (static_cast<float>(camera->pixelWidth()) - safe.xMax() - safe.x) *
         0.5f;
}

// The camera height at which the level's opening bottom meets the safe area's bottom in the full
// view. The inset is converted at the current size, so the value shifts while a zoom runs.
float LevelCameraController::GetRestY() const {
  return startBottom_ + baseSize_ - Screen::safeArea().y * GetUnitsPerPixel();
}

// Half the reference height in world units, enlarged so that this height fits the safe area alone.
// A reference of 1000 at 100 pixels per unit gives 5; with 1600 safe pixels out of 2000 it becomes
// 6.25.
float LevelCameraController::GetBaseSize() const {
  const Rect safe = Screen::safeArea();
  const float height = static_cast<float>(referenceHeight) / pixelsPerUnit * 0.5f;
  return height * (static_cast<float>(camera->pixelHeight()) / safe.height);
}

float LevelCameraController::GetBaseHalfWidth() const {
  return GetBaseSize() * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 LevelCameraController::Position() const { return transform()->position(); }

void LevelCameraController::SetPosition(Vector3 position) { transform()->SetPosition(position); }

// The zoom is a parameter because ZoomTo asks for the limits of a size the camera does not have
// yet.
Vector3 LevelCameraController::ClampPosition(float x, float y, float z, float zoom) const {
  const float halfWidth = baseHalfWidth_ * zoom;
  const float low = GetLeftLimit()[0] + halfWidth;
  const float high = GetRightLimit()[0] - halfWidth;
  float clampedX = ClampTo(x, low, high);
  // A view wider than the level makes low greater than high, and ClampTo then returns an end that
  // lies outside the other one. That is the sign to centre the level instead. With low = 2 and
  // high = -2, x = 0 gives 2, which is above high.
  if (clampedX < low || clampedX > high) clampedX = GetCenterX();
  const Rect safe = Screen::safeArea();
  const float pixelHeight = static_cast<float>(camera->pixelHeight());
  const float size = baseSize_ * zoom;
  const float u = size / (pixelHeight * 0.5f);
  // The insets widen the range at both ends, so the level's bottom and top can be brought out from
  // under them.
  const float clampedY =
      ClampTo(y, size + bottom_ - u * safe.y, top_ - size + u * (pixelHeight - safe.yMax()));
  return {clampedX, clampedY, z};
}

void LevelCameraController::UpdateBottom() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const simulation::FixedVector2 limit(simulation::FixedQ16::Zero,
                                       levelScript->Query().State().DepthLimit);
  bottom_ = GridMath::GridToWorld(limit.ToPacked()).y;
  // The top is where the level began: a growing depth limit adds ground below, it does not pull
  // the surface out of view.
  if (!hasTop_ && baseSize_ > 0.0f) {
    hasTop_ = true;
    startBottom_ = bottom_;
    top_ = bottom_ + 2.0f * baseSize_;
  }
}

void LevelCameraController::Update() {
  // The bottom comes first so that the input handlers clamp against the current depth limit.
  UpdateBottom();
  HandleTouches();
  HandleWheel();
  HandleKeys();
  const Vector3 at = Position();
  if (isAnimating_) {
    // Unscaled time keeps the zoom at the same pace at any game speed.
    float t = (Time::unscaledTime() - animationStartTime_) / zoomDuration;
    // The negated test also ends the animation when t is NaN, as 0 / 0 would be with a zero
    // duration.
    if (!(t < 1.0f)) {
      isAnimating_ = false;
      if (isZoomedIn_) {
        ZoomedIn.Raise();
      } else {
        ZoomedOut.Raise();
      }
      t = 1.0f;
    }
    const float target = isZoomedIn_ ? baseSize_ * zoomInFactor : baseSize_;
    // The size is set before the position because GetCenterX and GetRestY read it. For the way out
    // they are read again on each frame, so the target settles as the size reaches the base.
    camera->SetOrthographicSize(SmoothStep(animationStartSize_, target, t));
    if (isZoomedIn_) {
      SetPosition(Vector3(SmoothStep(animationStart_.x, animationTarget_.x, t),
                          SmoothStep(animationStart_.y, animationTarget_.y, t), at.z));
    } else {
      SetPosition(Vector3(SmoothStep(animationStart_.x, GetCenterX(), t),
                          SmoothStep(animationStart_.y, GetRestY(), t), at.z));
    }
  }
  // Zoomed out the whole width shows, centred; the height stays where the player put it, within
  // the level (it follows no growing depth limit).
  if (!isZoomedIn_ && !isAnimating_) {
    const Vector3 now = Position();
    const Vector3 kept = ClampPosition(now.x, now.y, now.z, GetZoomFactor());
    SetPosition(Vector3(GetCenterX(), kept.y, now.z));
  }
}

void LevelCameraController::HandleTouches() {
  const int32_t count = Input::touchCount();
  if (count == 2) {
    // A second finger drops the pan for good: when one finger lifts, the other is past its Began
    // phase and cannot start a drag until it is pressed anew.
    isDragging_ = false;
    dragPending_ = false;
    EdgeScrollArmed = false;
    if (ZoomEnabled) HandlePinch(Input::GetTouch(0), Input::GetTouch(1));
    return;
  }
  isPinching_ = false;
  if (count == 0) {
    dragPending_ = false;
    // The mouse is read when there is no touch, so one press is not handled twice.
    HandleMouse();
    return;
  }
  mouseDragPending_ = false;
  mouseDragging_ = false;
  for (int32_t i = 0; i < count; ++i) HandleTouch(Input::GetTouch(i));
}

void LevelCameraController::HandleTouch(const Touch& touch) {
  const bool placing = PlacementButton::IsPlacing();
  // Zoomed out too: the level may have grown deeper than the full view.
  if (!placing && panEnabled) {
    // Open ground only: a press on a node, a pipe or a market is theirs. Each new touch decides
    // afresh (a tap that follows another within a frame must not inherit its pending drag).
    if (touch.phase == TouchPhase::Began) {
      isDragging_ = false;
      dragPending_ = !PointerUtil::IsPositionOverUi(touch) && !IsPressableAt(touch.position);
      if (dragPending_) touchStart_ = touch.position;
    }
    if (dragPending_ &&
        Vector2::Distance(touchStart_, touch.position) * Screen::dpi() > dragThreshold) {
      isDragging_ = true;
      dragPending_ = false;
    }
    if (isDragging_ && touch.phase == TouchPhase::Moved) {
      const float perPixel = GetUnitsPerPixel();
      const Vector3 at = Position();
      // The movement is subtracted so that the ground goes with the finger, and units per pixel at
      // the current size keep that true at each zoom.
      SetPosition(ClampPosition(at.x - touch.deltaPosition.x * perPixel,
                                at.y - touch.deltaPosition.y * perPixel, at.z, GetZoomFactor()));
    }
  }
  if (isZoomedIn_) {
    if (placing && edgeScrollEnabled) {
      if (touch.phase == TouchPhase::Began && !PointerUtil::IsPositionOverUi(touch)) {
        EdgeScrollArmed = true;
      }
      // Scrolling needs a press that began off the UI, starts on the frame after it, and pauses
      // while the finger is over a HUD marker.
      if (!EdgeScrollArmed || touch.phase == TouchPhase::Began ||
          touch.phase == TouchPhase::Ended || UiRaycast::IsPointerOver<HudMarker>(touch)) {
        return;
      }
      EdgeScroll(touch.position);
    }
  }
  // A double tap during an animation is ignored, so a zoom cannot be turned round halfway by it.
  if (touch.phase == TouchPhase::Began && touch.tapCount == 2 && !isAnimating_ && !placing &&
      !PointerUtil::IsPositionOverUi(touch)) {
    if (isZoomedIn_) {
      ZoomBack();
    } else {
      const Vector3 world =
          camera->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, 0.0f));
      ZoomTo(Vector2(world.x, world.y));
    }
  }
}

// The push grows with the square of the depth into the band. With a band of 100 pixels, x = 50
// gives k = 0.5 and dx = -0.25, and x = 0 gives -1. The bands on opposite sides are equally wide,
// so the right and top divide by the left and bottom widths.
void LevelCameraController::EdgeScroll(Vector2 screenPoint) {
  const float px = screenPoint.x;
  const float py = screenPoint.y;
  float dx = 0.0f;
  if (px < edgeLeft_) {
    const float k = 1.0f - px / edgeLeft_;
    dx = -k * k;
  } else if (px > edgeRight_) {
    const float k = (px - edgeRight_) / edgeLeft_;
    dx = k * k;
  }
  float dy = 0.0f;
  if (py < edgeBottom_) {
    const float k = 1.0f - py / edgeBottom_;
    dy = -k * k;
  } else if (py > edgeTop_) {
    const float k = (py - edgeTop_) / edgeBottom_;
    dy = k * k;
  }
  // The zoom factor keeps the pace across the screen the same in a close view as in a wide one.
  const float speed = edgeScrollSpeed * Time::deltaTime() * GetZoomFactor();
  const Vector3 at = Position();
  SetPosition(ClampPosition(at.x + dx * speed, at.y + dy * speed, at.z, GetZoomFactor()));
}

bool LevelCameraController::IsPressableAt(Vector2 screenPoint) const {
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  // Whatever 2D collider lies under the point counts as pressable.
  return static_cast<bool>(platform::engine::Physics2D::OverlapPoint(Vector2(world.x, world.y)));
}

void LevelCameraController::HandleMouse() {
  const Vector3 mouse3 = Input::mousePosition();
  const Vector2 mouse(mouse3.x, mouse3.y);
  const bool placing = PlacementButton::IsPlacing();
  if (Input::GetMouseButtonDown(0) && !PointerUtil::IsPointerOverUi()) {
    // Open ground only: a press on a node, a pipe or a market is theirs.
    if (!placing && panEnabled && !IsPressableAt(mouse)) {
      mouseDragPending_ = true;
      mouseStart_ = mouse;
      lastMouse_ = mouse;
    }
    if (placing && edgeScrollEnabled) EdgeScrollArmed = true;
  }
  // A released button clears the drag and the edge scrolling together, so both need a new press.
  if (!Input::GetMouseButton(0)) {
    mouseDragPending_ = false;
    mouseDragging_ = false;
    isDragging_ = false;
    EdgeScrollArmed = false;
    lastMouse_ = mouse;
    return;
  }
  if (mouseDragPending_ && !placing && Vector2::Distance(mouseStart_, mouse) > mouseDragPixels) {
    mouseDragPending_ = false;
    mouseDragging_ = true;
    isDragging_ = true;
  }
  if (mouseDragging_) {
    // The ground under the pointer stays under it.
    const float perPixel = GetUnitsPerPixel();
    const Vector3 at = Position();
    SetPosition(ClampPosition(at.x - (mouse.x - lastMouse_.x) * perPixel,
                              at.y - (mouse.y - lastMouse_.y) * perPixel, at.z, GetZoomFactor()));
  } else if (placing && EdgeScrollArmed && edgeScrollEnabled && isZoomedIn_ &&
             !UiRaycast::IsPointerOver<HudMarker>(mouse)) {
    EdgeScroll(mouse);
  }
  // Kept up on each frame, also before the drag threshold is passed, so the view does not jump by
  // that distance when the drag begins.
  lastMouse_ = mouse;
}

void LevelCameraController::HandleWheel() {
  const float wheel = Input::mouseScrollDelta().y;
  // The wheel is ignored during an animation, which ZoomAbout would otherwise cut short.
  if (wheel == 0.0f || !ZoomEnabled || Input::touchCount() > 0 || isAnimating_) return;
  if (PointerUtil::IsPointerOverUi()) return;
  const Vector3 mouse = Input::mousePosition();
  // Over a market the wheel sends and calls back its wagons (the level script's market wheel).
  if (!AccessibilityOptions::MarketScrollOff() &&
      MarketPanel::AtScreenPoint(*camera, Vector2(mouse.x, mouse.y))) {
    return;
  }
  const Vector3 pivot = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0.0f));
  const bool wasZoomedIn = isZoomedIn_;
  // Notches multiply: with a step of 0.9, two notches scale the size by 0.81, and two the other
  // way divide it by the same amount.
  ZoomAbout(Vector2(pivot.x, pivot.y), std::pow(wheelZoomStep, wheel));
  // ZoomAbout changes the flag without raising an event, so the change is found by comparison.
  if (isZoomedIn_ != wasZoomedIn) ZoomStateChanged.Raise(isZoomedIn_);
}

void LevelCameraController::HandleKeys() {
  if (!panEnabled) return;
  const float dx = (Input::GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) -
                   (Input::GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
  const float dy = (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
                   (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
  if (dx == 0.0f && dy == 0.0f) return;
  // Unscaled: the view moves as fast at any game speed, and while paused.
  const float step = keyPanSpeed * Time::unscaledDeltaTime() * GetZoomFactor();
  const Vector3 at = Position();
  SetPosition(ClampPosition(at.x + dx * step, at.y + dy * step, at.z, GetZoomFactor()));
}

void LevelCameraController::HandlePinch(const Touch& t0, const Touch& t1) {
  // One finger pressed off the UI is enough to start the pinch, which then lasts until the number
  // of touches is no longer two.
  if ((t0.phase == TouchPhase::Began && !PointerUtil::IsPositionOverUi(t0)) ||
      (t1.phase == TouchPhase::Began && !PointerUtil::IsPositionOverUi(t1))) {
    isPinching_ = true;
  }
  if (!isPinching_) return;
  const Vector2 previous0 = t0.position - t0.deltaPosition;
  const Vector2 previous1 = t1.position - t1.deltaPosition;
  const Vector2 previousVector = previous0 - previous1;
  const Vector2 currentVector = t0.position - t1.position;
  // Fingers on one spot (or a move at right angles to the line between them) give no ratio: the
  // frame is skipped rather than sizing the camera by a division by zero.
  const float along = std::fabs(Vector2::Dot(previousVector.normalized(), currentVector));
  float ratio = previousVector.magnitude() / along;
  if (!(along > 0.0f) || !std::isfinite(ratio) || !(ratio > 0.0f)) return;
  const Vector2 middle = (previous0 + previous1) * 0.5f;
  const Vector3 pivot = camera->ScreenToWorldPoint(Vector3(middle.x, middle.y, 0.0f));
  ZoomAbout(Vector2(pivot.x, pivot.y), ratio);
}

void LevelCameraController::ZoomAbout(Vector2 pivot, float ratio) {
  const float size = camera->orthographicSize();
  // A size at a limit is set to the limit itself, not to the ratio's product, which may miss it
  // in the last bit.
  float newSize = ratio * size;
  // Each limit also rewrites the ratio, since the shift below must match the size really set. At
  // the closest size a further zoom in yields a ratio of 1 and so no movement.
  if (newSize > baseSize_) {
    isZoomedIn_ = false;
    ratio = baseSize_ / size;
    newSize = baseSize_;
  }
  if (newSize < baseSize_ * minimumZoomFactor) {
    ratio = baseSize_ * minimumZoomFactor / size;
    newSize = baseSize_ * minimumZoomFactor;
  }
  if (ratio < 1.0f) isZoomedIn_ = true;
  camera->SetOrthographicSize(newSize);
  const Vector3 at = Position();
  const Vector3 d(pivot.x - at.x, pivot.y - at.y, 0.0f);
  // Keeps the pivot at the same place on the screen: with the camera at 0, the pivot at 4 and a
  // ratio of 0.5, the camera moves to 2. The clamp below may still shift the view near the level's
  // edges.
  const Vector3 moved = at + d - d * ratio;
  SetPosition(ClampPosition(moved.x, moved.y, moved.z, GetZoomFactor()));
  // Otherwise the next animation step would overwrite the size and position set here.
  isAnimating_ = false;
}

// The start is the camera's present size and place, so the movement begins without a jump wherever
// the view is. Callers set isZoomedIn_ first, as Update takes the direction from it.
void LevelCameraController::BeginAnimation() {
  isAnimating_ = true;
  animationStartSize_ = camera->orthographicSize();
  animationStartTime_ = Time::unscaledTime();
  const Vector3 at = Position();
  animationStart_ = Vector2(at.x, at.y);
}

void LevelCameraController::ZoomTo(Vector2 point) {
  if (!ZoomEnabled) return;
  isZoomedIn_ = true;
  BeginAnimation();
  // Clamped for the size at the end of the zoom, so a tap near the level's edge ends on a view
  // that stays within the bounds.
  const Vector3 target = ClampPosition(point.x, point.y, 0.0f, zoomInFactor);
  animationTarget_ = Vector2(target.x, target.y);
  ZoomStateChanged.Raise(true);
  ZoomInStarted.Raise();
}

void LevelCameraController::ZoomBack() {
  if (!ZoomEnabled) return;
  // No target is stored for the way out: with this flag false, Update heads for the centre and the
  // rest height.
  isZoomedIn_ = false;
  BeginAnimation();
  ZoomStateChanged.Raise(false);
  ZoomOutStarted.Raise();
}

// Goes to the full view at once, whether or not ZoomEnabled is set. The size comes before the
// position because the centre and rest height depend on it.
void LevelCameraController::ResetZoom() {
  isZoomedIn_ = false;
  camera->SetOrthographicSize(baseSize_);
  const Vector3 at = Position();
  SetPosition(Vector3(GetCenterX(), GetRestY(), at.z));
  ZoomStateChanged.Raise(false);
}

}  // namespace frontend
