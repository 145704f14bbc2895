#pragma once

// The one persistent component that ticks every WaitTimer: each frame it advances the
// registered timers by the engine's unscaled frame time, so promise waits run in real time
// whatever the game's time scale, and it drops a timer once it has had nothing to wait for
// during kIdleLimitSeconds. Install() makes it the scheduler that new timers register with
// (the start-up sequence calls it once); the updater is then created by the first timer.
//
//   WaitTimerUpdater::Install();
//   WaitTimer::Create()->WaitSeconds(3.0f).Then([] { ... });   // 3 s of real time

#include <memory>
#include <vector>

#include "frontend/util/behaviour_singleton.h"
#include "frontend/util/wait_timer.h"

namespace frontend {

class WaitTimerUpdater final : public BehaviourSingleton<WaitTimerUpdater>,
                               public WaitTimerScheduler {
 public:
  ENGINE_COMPONENT(WaitTimerUpdater);

  static constexpr float kIdleLimitSeconds = 30.0f;

  // Makes the running engine's updater the default scheduler of WaitTimer::Create.
  static void Install();

  // Ticked from the next frame on.
  void Register(std::shared_ptr<WaitTimer> timer) override;
  // The timers it ticks, in order of registration.
  const std::vector<std::shared_ptr<WaitTimer>>& Timers() const { return timers_; }

 protected:
  void Update() override;
  // Lets every timer go, so that a later wait registers its timer with the next updater.
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<WaitTimer>> timers_;
  std::vector<std::shared_ptr<WaitTimer>> toRemove_;
};

// The name of the front end's older code.
using PromiseTimerUpdater = WaitTimerUpdater;

}  // namespace frontend
