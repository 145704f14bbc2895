#pragma once

// The front end's client of the game's online service: one engine component for the life of the
// process, reached through BehaviourSingleton and kept across scene loads.
//
//   Ref<OnlineService> service = OnlineService::Instance();
//   if (service && service->BlockingRequestCount() > 0) ...
//
// This part counts the requests that HttpClient's promise forms report (running ones, and those
// among them that block input) and tells the scene's busy indicator about them. Main thread only.

#include <cstdint>

#include "base/event.h"
#include "frontend/app/busy_indicator.h"
#include "frontend/app/http_request_options.h"
#include "frontend/util/behaviour_singleton.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class OnlineService final : public BehaviourSingleton<OnlineService> {
 public:
  ENGINE_COMPONENT(OnlineService);

  // Called by HttpClient once when a request starts and once when its promise has settled. The
  // counts are not clamped: the client calls the pair exactly once per request.
  void OnRequestStarted(const HttpRequestOptions& options);
  void OnRequestFinished(const HttpRequestOptions& options);
  int32_t RequestCount() const { return RequestCount_; }
  int32_t BlockingRequestCount() const { return BlockingRequestCount_; }
  // The busy indicator of the current scene (may be empty).
  const platform::engine::Ref<frontend::BusyIndicator>& BusyIndicator() const {
    return busyIndicator_;
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnActiveSceneChanged();

  int32_t RequestCount_ = 0;
  int32_t BlockingRequestCount_ = 0;
  platform::engine::Ref<frontend::BusyIndicator> busyIndicator_;
  base::Subscription sceneChanged_;
};

}  // namespace frontend
