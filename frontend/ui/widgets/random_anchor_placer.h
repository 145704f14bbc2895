#pragma once

// Moves a UI element, at start, to the position of one of several anchors chosen at random:
// the same screen shows a badge or a character in a different spot each time.
//
//   placer->anchors = {leftSpot, middleSpot, rightSpot};
//   placer->target = badge;             // Start: badge->anchoredPosition3D = a spot's
//
// With no anchors it leaves the target where it is.

#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

class RandomAnchorPlacer final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RandomAnchorPlacer);

  std::vector<platform::engine::Ref<platform::engine::RectTransform>> anchors;
  platform::engine::Ref<platform::engine::RectTransform> target;

  void Place();

 protected:
  void Start() override { Place(); }
};

}  // namespace frontend
