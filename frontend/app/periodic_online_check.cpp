/*
 * Sends a request, then waits the interval without regard to the reply, so a slow or failed
 * request does not delay the next.
 */
#include "frontend/app/periodic_online_check.h"

#include "frontend/app/online_service.h"
#include "frontend/app/request_error_logger.h"

namespace frontend {

void PeriodicOnlineCheck::Start() { loop_ = StartCoroutine(CheckLoop()); }

platform::engine::IEnumerator PeriodicOnlineCheck::CheckLoop() {
  while (Checking) {
    ++requests_;
    OnlineService::Instance()
        ->GetBuildInfo()
        .Then(
            // A reply that outlives the component goes nowhere.
            [self = platform::engine::Ref<PeriodicOnlineCheck>(this)](const nlohmann::json& info) {
              if (self && self->OnBuildInfo) self->OnBuildInfo(info);
            },
            RequestErrorLogger::Log)
        .Done();
    co_await platform::engine::WaitForSeconds{kIntervalSeconds};
  }
}

void PeriodicOnlineCheck::Stop(const Promise<bool>& pending) {
  Checking = false;
  StopCoroutine(loop_);
  // Only a pending promise is resolved, so Stop can be given one that is already settled, for
  // example on a second call.
  if (pending.Status() == PromiseStatus::Pending) pending.Resolve(true);
}

}  // namespace frontend
