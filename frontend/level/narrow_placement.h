#pragma once

// NarrowPlacement: a HUD element with a second place for windows too narrow for its first. Each
// frame it stands at its first place and, when it would then meet (or come within kGap of) one of
// its neighbours, moves to the second. A window narrower than 16:9 (4:3, 5:4) has a narrower
// canvas, so the top row's centred buttons come closer to the corners' elements. The canvas
// follows a resized window as it draws, so the choice lags a resize by a frame.
//
//   Ref<NarrowPlacement> place = money->AddComponent<NarrowPlacement>();
//   place->wide = {{230, 0}, {260, 60}};      // beside the pause button
//   place->narrow = {{50, -68}, {260, 50}};   // under it
//   place->neighbours = {endContractRect, calendarRect};
//
// The level's money beside the pause button uses it. Main thread only.

#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

class NarrowPlacement final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(NarrowPlacement);

  // Screen pixels kept between the element and a neighbour.
  static constexpr float kGap = 8.0f;

  struct Place {
    platform::engine::Vector2 anchoredPosition;
    platform::engine::Vector2 sizeDelta;
  };
  Place wide;
  Place narrow;
  // The elements it keeps clear of; inactive ones count for nothing.
  std::vector<platform::engine::Ref<platform::engine::RectTransform>> neighbours;

  // Whether it stands at its second place (as of the last frame).
  bool IsNarrow() const { return narrow_; }
  // Chooses the place now (each frame does it after the frame's updates).
  void Apply();

 protected:
  void LateUpdate() override { Apply(); }

 private:
  bool narrow_ = false;
};

}  // namespace frontend
