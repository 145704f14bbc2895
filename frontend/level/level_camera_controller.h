#pragma once

// LevelCameraController: the level's orthographic camera. It fits the whole level width into the
// device's safe area at any aspect and density, keeps the view inside the level (left and right
// at the level's half-width, the bottom at the current depth limit, the top two base sizes above
// the bottom the level started with) and lets the player look closer:
//   - a double tap zooms to 0.35 of the base size about the tapped point over one second of
//     unscaled time; a second double tap zooms back;
//   - a two-finger pinch zooms about the fingers' midpoint between the base size and 0.2 of it;
//     the mouse wheel does the same about the pointer (kWheelZoomStep a notch), except over a
//     market, whose wheel sends and calls back wagons;
//   - one finger, or the mouse's left button pressed on open ground, drags the view; the arrow
//     keys pan it (kKeyPanSpeed); while a tool or a link drag owns the pointer
//     (PlacementButton::IsPlacing), a finger (or the held mouse) in a screen-edge band scrolls
//     the view instead.
// The view stays where the player put it: as the depth limit grows, the deeper ground is there to
// pan down to, while the surface and the markets stay in view.
//
//   Ref<LevelCameraController> view = cameraObject->AddComponent<LevelCameraController>();
//   view->levelScript = level;  view->camera = cameraObject->GetComponent<Camera>();
//   base::Subscription s = view->ZoomStateChanged.Subscribe([](bool in) { ... });
//   float perPixel = view->GetUnitsPerPixel();   // world units of one screen pixel
//
// At wake it writes GridMath's pixels per unit and reference width (the level camera set-up writes
// the level width). The base size and the top are computed once, at start; the bottom follows
// the depth limit every frame. A pinch changes IsZoomedIn without raising events; the wheel
// raises ZoomStateChanged when it changes it; ZoomTo, ZoomBack and ResetZoom raise theirs
// (ZoomStateChanged first). It is the hint queue's HintCamera. Main thread only.

#include <array>
#include <cstdint>

#include "base/event.h"
#include "frontend/ui/popups/hint_camera.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"

namespace frontend {

class LevelScript;

class LevelCameraController final : public platform::engine::MonoBehaviour, public HintCamera {
 public:
  ENGINE_COMPONENT(LevelCameraController);

  // The preference that switches multisampling on for the level camera (off by default); the
  // settings screen writes the same key.
  static constexpr const char* kAntiAliasingPreference = "settings.anti_aliasing";
  // Multisampling for the level camera, from the preference at wake (a renderer reads it).
  bool allowMSAA = false;
  // The desktop's zoom and pan: a wheel notch's size factor and the arrow keys' speed.
  static constexpr float kWheelZoomStep = 0.85f;
  static constexpr float kKeyPanSpeed = 45.0f;

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  // The camera driven; the one on the same object when not set before wake.
  platform::engine::Ref<platform::engine::Camera> camera;
  float pixelsPerUnit = 32.0f;
  int32_t referenceWidth = 3840;
  int32_t referenceHeight = 2160;
  // ZoomTo's size, as a fraction of the base size.
  float zoomInFactor = 0.35f;
  // The smallest pinch size, as a fraction of the base size.
  float minimumZoomFactor = 0.2f;
  // Seconds of unscaled time.
  float zoomDuration = 1.0f;
  // The edge-scroll bands, as fractions of the pixel width and height.
  float edgeBandX = 0.2f;
  float edgeBandY = 0.2f;
  // World units per second at full zoom-out, at the outer edge.
  float edgeScrollSpeed = 45.0f;
  // Compared with (pixels moved) x Screen::dpi().
  float dragThreshold = 5.0f;
  // A mouse drag begins once the pointer moved this many pixels from its press.
  float mouseDragPixels = 6.0f;
  // One wheel notch scales the size by this (towards the pointer; the other way out).
  float wheelZoomStep = kWheelZoomStep;
  // World units per second at full zoom-out that an arrow key pans (scaled by the zoom).
  float keyPanSpeed = kKeyPanSpeed;
  bool ZoomEnabled = true;
  bool edgeScrollEnabled = true;
  bool panEnabled = true;
  // Edge scrolling may run for the current touch; node views set it when a link drag starts.
  bool EdgeScrollArmed = false;

  // ---- Events ----
  base::Event<> ZoomedOut;
  base::Event<> ZoomOutStarted;
  base::Event<> ZoomedIn;
  base::Event<> ZoomInStarted;
  base::Event<bool> ZoomStateChanged;

  // ---- State ----
  bool IsZoomedIn() const { return isZoomedIn_; }
  bool IsAnimating() const { return isAnimating_; }
  bool IsDragging() const { return isDragging_; }
  bool IsPinching() const { return isPinching_; }
  float BaseSize() const { return baseSize_; }
  float BaseHalfWidth() const { return baseHalfWidth_; }
  // World y of the level's depth limit, as of the last frame.
  float Bottom() const { return bottom_; }
  // World y of the level's top: two base sizes above the bottom the level started with.
  float Top() const { return top_; }

  // ---- Operations ----
  // Animated zoom-in towards the world point; nothing unless ZoomEnabled.
  void ZoomTo(platform::engine::Vector2 point);
  // Animated zoom-out; nothing unless ZoomEnabled.
  void ZoomBack() override;
  // Full zoom-out at once (the animation flag is left as it is).
  void ResetZoom();
  // The camera position kept inside the level at the zoom factor.
  platform::engine::Vector3 ClampPosition(float x, float y, float z, float zoom) const;
  void RecalculateBaseSize();

  // ---- Derived values (read the camera and the safe area afresh) ----
  float GetUnitsPerPixel() const;
  float GetHalfWidth() const;
  float GetOrthographicSize() const;
  float GetZoomFactor() const;
  // {left limit, -W}: W is the level's half-width in world units.
  std::array<float, 2> GetLeftLimit() const;
  // {right limit, W, right inset in pixels}.
  std::array<float, 3> GetRightLimit() const;
  // The camera x that puts world x 0 in the middle of the safe area.
  float GetCenterX() const;
  // The camera y of the full view: the bottom of the safe area shows the bottom the level started
  // with (the view the level opens with and ZoomBack returns to).
  float GetRestY() const;
  float GetBaseSize() const;
  float GetBaseHalfWidth() const;
  // The level's half-width in world units (0 without a level).
  float GetLevelHalfWidth() const;

  // HintCamera.
  float BaseOrthographicSize() const override { return baseSize_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateBottom();
  void HandleTouches();
  void HandleTouch(const platform::engine::Touch& touch);
  void HandlePinch(const platform::engine::Touch& t0, const platform::engine::Touch& t1);
  // The mouse (when no finger is down): its left-button drag, edge scroll and wheel.
  void HandleMouse();
  void HandleWheel();
  void HandleKeys();
  // The size by `ratio` about the world pivot, within the base size and its minimum share.
  void ZoomAbout(platform::engine::Vector2 pivot, float ratio);
  // The edge bands' scroll at a screen point.
  void EdgeScroll(platform::engine::Vector2 screenPoint);
  // Something the player presses is in the world at the screen point (a node, a market).
  bool IsPressableAt(platform::engine::Vector2 screenPoint) const;
  void BeginAnimation();
  void SetPosition(platform::engine::Vector3 position);
  platform::engine::Vector3 Position() const;

  bool isZoomedIn_ = false;
  bool isAnimating_ = false;
  float animationStartTime_ = 0.0f;
  float animationStartSize_ = 0.0f;
  platform::engine::Vector2 animationTarget_;
  platform::engine::Vector2 animationStart_;
  bool isDragging_ = false;
  bool isPinching_ = false;
  bool dragPending_ = false;
  platform::engine::Vector2 touchStart_;
  float baseSize_ = 0.0f;
  float baseHalfWidth_ = 0.0f;
  float bottom_ = 0.0f;
  bool hasTop_ = false;
  float startBottom_ = 0.0f;
  float top_ = 0.0f;
  bool mouseDragPending_ = false;
  bool mouseDragging_ = false;
  platform::engine::Vector2 mouseStart_;
  platform::engine::Vector2 lastMouse_;
  float edgeLeft_ = 0.0f;
  float edgeRight_ = 0.0f;
  float edgeTop_ = 0.0f;
  float edgeBottom_ = 0.0f;
};

}  // namespace frontend
