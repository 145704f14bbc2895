#pragma once

// PeriodicOnlineCheck: asks the online service for its build information every 300 seconds
// (scaled time) while Checking is set, from its start on, and hands each reply to OnBuildInfo;
// a failed request is logged (RequestErrorLogger), never shown, and the next one follows as
// usual. Stop ends the checks and resolves the pending promise given to it with true.
//
//   Ref<PeriodicOnlineCheck> check = menu->AddComponent<PeriodicOnlineCheck>();
//   check->OnBuildInfo = [this](const nlohmann::json& info) { ShowUpdateNotice(info); };
//   ...
//   check->Stop(closed);   // closed: a Promise<bool> someone waits on
//
// Main thread only.

#include <functional>

#include "frontend/util/promise.h"
#include "nlohmann/json.hpp"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class PeriodicOnlineCheck final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PeriodicOnlineCheck);

  static constexpr float kIntervalSeconds = 300.0f;

  // While set, the loop goes on; cleared, it ends after its current wait.
  bool Checking = true;
  std::function<void(const nlohmann::json&)> OnBuildInfo;

  // Ends the loop now and resolves `pending` with true.
  void Stop(const Promise<bool>& pending);
  // Requests made so far.
  int Requests() const { return requests_; }

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator CheckLoop();

  platform::engine::Coroutine loop_;
  int requests_ = 0;
};

}  // namespace frontend
