#pragma once

// RevealTimerEffects: what the level shows of a reveal timer bought (402): its cost floats up
// where it was placed, and its range ring fades out there. A line of the view table (one per
// level object, subscribed once).
//
//   RevealTimerEffects::For(level);
//
// Main thread only.

#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace simulation {
class RevealTimer;
}

namespace frontend {

class LevelScript;

class RevealTimerEffects final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RevealTimerEffects);

  platform::engine::Ref<LevelScript> levelScript;

  static RevealTimerEffects& For(LevelScript& level);
  void OnTimerPlaced(const simulation::RevealTimer& timer, float cost);

 protected:
  void OnDestroy() override;

 private:
  void Subscribe();
  std::vector<base::Subscription> subscriptions_;
  bool subscribed_ = false;
};

}  // namespace frontend
