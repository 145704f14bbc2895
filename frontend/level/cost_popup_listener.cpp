#include "frontend/level/cost_popup_listener.h"

#include "frontend/level/grid_math.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

void CostPopupListener::OnSimulationReady(LevelScript& level) {
  Subscribe(level.Relay().MoneySpent);
}

void CostPopupListener::Subscribe(simulation::Event<simulation::SpendingEventArgs>& source) {
  subscription_ = source.Subscribe(
      [this](simulation::EventSender sender, const simulation::SpendingEventArgs& args) {
        OnPlaced(sender, args);
      });
}

void CostPopupListener::OnPlaced(simulation::EventSender,
                                 const simulation::SpendingEventArgs& args) {
  if (!textSpawner) return;
  const platform::engine::Vector3 at = GridMath::GridToWorld(args.X);
  textSpawner->ShowCost(args.Cost.ToFloat(), at.x, at.y, at.z);
}

}  // namespace frontend
