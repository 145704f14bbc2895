#pragma once

// CostPopupListener: floats the price of every placement that costs money at the point where it
// was placed. It hears the level's spending notices (LevelRelay::MoneySpent: a packed simulation
// position and the price), once the level is there, and shows each as a cost text through its
// spawner: the negated price in the cost colour, at GridMath::GridToWorld of the position.
//
//   const Ref<CostPopupListener> costs = level->AddComponent<CostPopupListener>();
//   costs->textSpawner = spawner;     // the level's FloatingTextSpawner
//
// It is the one that floats placement costs (links, attachments, buildings, joins, walkers,
// scanners, wagons, reveal timers); the node option's hold and the tier button float their own,
// which are not placements. The spawner keeps quiet while a level is run forward. Main thread
// only.

#include "base/event.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/level_aware_behaviour.h"
#include "frontend/level/level_notice.h"
#include "platform/engine/core/ref.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace frontend {

class CostPopupListener final : public LevelAwareBehaviour {
 public:
  ENGINE_COMPONENT(CostPopupListener);

  platform::engine::Ref<FloatingTextSpawner> textSpawner;

  // Hears `source` from now on (in place of any source before).
  void Subscribe(LevelNotice<simulation::SpendingEventArgs>& source);
  void OnPlaced(simulation::EventSender sender, const simulation::SpendingEventArgs& args);

 protected:
  void OnSimulationReady(LevelScript& level) override;

 private:
  base::Subscription subscription_;
};

}  // namespace frontend
