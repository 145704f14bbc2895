#pragma once

// RevealTimerEffects: what the level shows of a reveal timer bought (402): its cost floats up
// where it was placed, and its range ring fades out there; when the timer's life ends and it
// leaves the level, a burst (the effect prefab, from the level's pool) plays there for
// kEffectSeconds and goes back to the pool. Nothing plays while a level is restored. A line of the
// view table (one per level object, subscribed once).
//
//   RevealTimerEffects::For(level);
//
// Main thread only.

#include <vector>

#include "base/event.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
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

  static constexpr float kEffectSeconds = 10.0f;

  platform::engine::Ref<LevelScript> levelScript;

  static RevealTimerEffects& For(LevelScript& level);
  void OnTimerPlaced(const simulation::RevealTimer& timer, float cost);
  // The burst at the timer's point; the instance, or null when none plays.
  platform::engine::Ref<platform::engine::GameObject> ShowEffect(
      const simulation::RevealTimer& timer);

 protected:
  void OnDestroy() override;

 private:
  void Subscribe();
  platform::engine::IEnumerator ReturnEffectLater(
      platform::engine::Ref<platform::engine::GameObject> effect);
  std::vector<base::Subscription> subscriptions_;
  bool subscribed_ = false;
};

}  // namespace frontend
