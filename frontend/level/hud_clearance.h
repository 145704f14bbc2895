#pragma once

// HudClearance: keeps a label that stands in the level's world readable where the level's HUD
// lies over the level. Each frame, after the camera has moved, it puts its object back where the
// prefab placed it and, when its readouts' rectangle on screen then meets a HUD panel (an active
// HudMarker on a screen overlay, with what its children draw), moves the object up or down on
// screen just out of it: down from a panel in the window's upper half, up from one in its lower
// half (the tool bar), so the label stays on its building's side of the panel.
//
//   Ref<HudClearance> clear = marketCanvas->AddComponent<HudClearance>();
//   clear->readouts = {priceRect, countRect};
//
// The markets' price and count use it: zoomed in at the level's side, a market lies where its
// side's offer panel is, and the view may put it under the panels of the top row. Main thread
// only.

#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"

namespace frontend {

class HudClearance final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HudClearance);

  // Screen pixels kept between a moved label and the panel it left (a text's characters may stand
  // a little past its rectangle).
  static constexpr float kGap = 4.0f;

  // What must stay readable: their rectangles, together.
  std::vector<platform::engine::Ref<platform::engine::RectTransform>> readouts;
  // The camera that draws them; the main camera when not set.
  platform::engine::Ref<platform::engine::Camera> camera;

  // The vertical shift in screen pixels (y up) that takes `label` clear of every panel, moving
  // it away from the window edge nearest each panel it meets to kGap past it; 0 when it meets
  // none, or when no place between the panels is clear.
  static float Shift(const platform::engine::Rect& label,
                     const std::vector<platform::engine::Rect>& panels, float screenHeight);
  // The HUD's panels on screen now, in screen pixels (y up).
  static std::vector<platform::engine::Rect> PanelRects();
  // The box of a rectangle's world corners as `camera` shows them; without a camera (a screen
  // overlay, whose world units are screen pixels) the corners themselves.
  static platform::engine::Rect ScreenRectOf(const platform::engine::RectTransform& rect,
                                             const platform::engine::Camera* camera = nullptr);
  // The shift applied in the last frame, in screen pixels.
  float LastShift() const { return lastShift_; }

 protected:
  void LateUpdate() override;

 private:
  platform::engine::Vector3 home_;
  bool hasHome_ = false;
  float lastShift_ = 0.0f;
};

}  // namespace frontend
