#include "frontend/level/level_relay.h"

#include "simulation/level/level_simulation.h"

namespace frontend {

void LevelRelay::Attach(simulation::LevelSimulation& simulation) {
  Detach();
  // A notice is passed on only when a view listens, so a level nobody watches pays a test per
  // event and nothing more.
#define FRONTEND_LEVEL_NOTICE(Name, Args)                                    \
  subscriptions_.push_back(simulation.Name.Subscribe(                        \
      [this](simulation::EventSender sender, const simulation::Args& args) { \
        if (Name.HasSubscribers()) Name.Raise(sender, args);                 \
      }));
  LEVEL_NOTICES(FRONTEND_LEVEL_NOTICE)
#undef FRONTEND_LEVEL_NOTICE
}

void LevelRelay::Detach() { subscriptions_.clear(); }

}  // namespace frontend
