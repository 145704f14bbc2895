#pragma once

// ArcLayoutGroup: a layout group that places its children on a circle around the group's centre,
// the first at StartAngle and each next one a step further, the step being the arc MaxAngle -
// MinAngle divided by the number of children placed (so 0 to 360 spreads them all the way round).
// Each placed child gets centred anchors and pivot. With OnlyActiveChildren, inactive children
// are neither counted nor moved.
//
//   auto ring = seats->AddComponent<ArcLayoutGroup>();
//   ring->Radius = 100;   ring->StartAngle = 90;   // three children: (0, 100), (-86.6, -50), ...
//
// Angles are in degrees, counter-clockwise from the x axis. The group reports no size.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

class ArcLayoutGroup final : public platform::engine::LayoutGroup {
 public:
  ENGINE_COMPONENT(ArcLayoutGroup);

  float Radius = 0.0f;
  float MinAngle = 0.0f;
  float MaxAngle = 360.0f;
  float StartAngle = 0.0f;
  bool OnlyActiveChildren = false;

  // Places the children now.
  void Arrange();

  void CalculateLayoutInputVertical() override {}
  void SetLayoutHorizontal() override { Arrange(); }
  void SetLayoutVertical() override { Arrange(); }

 protected:
  void OnEnable() override;
};

}  // namespace frontend
