/*
 * Places the tutorial's guidance marks on a deposit or a node. Each focus action clears the old
 * overlays before showing new marks, then reduces its target to one packed grid point. The mark
 * and the optional cell frame both work from that point, so they agree on the cell.
 */
#include "frontend/level/tutorial_focus_rules.h"

#include "frontend/level/grid_math.h"
#include "frontend/level/node_view.h"
#include "frontend/level/tutorial_controller.h"
#include "simulation/model/level_node.h"
#include "simulation/model/observable_store.h"

namespace frontend::tutorial_focus {

// Only y changes: a centre at (40, 30) gives (40, 20), which is then packed.
int64_t BelowStorePoint(simulation::FixedVector2 centre) {
  return (centre + simulation::FixedVector2(simulation::FixedQ16::Zero,
                                            simulation::FixedQ16::FromInt(-kBelowStoreCells)))
      .ToPacked();
}

void FocusBelowStore(TutorialController& controller, const simulation::ObservableStore& store) {
  controller.ClearOverlays();
  const int64_t point = BelowStorePoint(store.Position);
  controller.ShowMarkerAtGrid(point, kFocusSize);
  if (controller.cellFrame) controller.cellFrame->MoveTo(point, 0.0f, kFocusSize);
}

void FocusOnNode(TutorialController& controller, const simulation::LevelNode& node, bool ended) {
  // A drag that built its link: drags from a node stop at the interface again.
  if (ended) {
    NodeView::SetIgnoreUiDuringDrag(false);
    // Returning before ClearOverlays leaves the current marks and frame untouched.
    return;
  }
  controller.ClearOverlays();
  const int64_t point = node.Position.ToPacked();
  if (controller.mobile) {
    // The pointer takes world coordinates, while the marker and frame take the packed point.
    const platform::engine::Vector3 world = GridMath::GridToWorld(point);
    controller.ShowPointerAt(2, world.x, world.y, world.z, 1.0f);
  } else {
    controller.ShowMarkerAtGrid(point, kFocusSize);
  }
  if (controller.cellFrame) controller.cellFrame->MoveTo(point, 0.0f, kFocusSize);
}

}  // namespace frontend::tutorial_focus
