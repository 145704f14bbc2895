#pragma once

// A layout group that places its children one after another along a direction and bends the row
// by `bend`, added per child in proportion to the child's place in the row less curveCentre, so a
// row of cards or badges forms an arc whose turning point lies near curveCentre of the way along.
// The row starts where the group's padding and child alignment put content of no size, as the
// engine's groups compute it; each child gets the alignment's pivot and centred anchors.
//
//   auto row = hand->AddComponent<CurvedLineLayout>();
//   row->direction = {1, 0, 0};
//   row->spacing = 90;
//   row->bend = {0, -10, 0};
//
// Child k (from 0) of n sits at start + (k + 1) step + sum over j <= k of (j / n - curveCentre)
// bend, with step = normalized direction x spacing. The group has no size of its own to report.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

class CurvedLineLayout final : public platform::engine::LayoutGroup {
 public:
  ENGINE_COMPONENT(CurvedLineLayout);

  platform::engine::Vector3 bend;
  platform::engine::Vector3 direction;
  float spacing = 0.0f;
  float curveCentre = 0.5f;

  // Places every child now.
  void Arrange();

  void CalculateLayoutInputVertical() override {}
  void SetLayoutHorizontal() override { Arrange(); }
  void SetLayoutVertical() override { Arrange(); }

 protected:
  void OnEnable() override;
};

}  // namespace frontend
