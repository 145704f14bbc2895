/*
 * Turns spending notices into floating cost texts: the subscription taken when the level is ready
 * leads to OnPlaced, which hands position and price to the spawner, or does nothing while no
 * spawner is set.
 */
#include "frontend/level/cost_popup_listener.h"

namespace frontend {

void CostPopupListener::OnSimulationReady(LevelScript& level) {
  Subscribe(level.Relay().MoneySpent);
}

void CostPopupListener::Subscribe(LevelNotice<simulation::SpendingEventArgs>& source) {
  subscription_ = source.Subscribe(
      [this](simulation::EventSender sender, const simulation::SpendingEventArgs& args) {
        OnPlaced(sender, args);
      });
}

void CostPopupListener::OnPlaced(simulation::EventSender,
                                 const simulation::SpendingEventArgs& args) {
  if (textSpawner) textSpawner->ShowCostAtSim(args.X, args.Cost.ToFloat());
}

}  // namespace frontend
