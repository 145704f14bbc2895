#pragma once

// The online service's count of running requests: the request observer it installs in
// HttpClient. It counts every request the client's promise forms make, and those among them
// that block input, and tells the scene's busy indicator (when one is alive) of each start and
// end.
//
//   auto counter = std::make_shared<OnlineRequestCounter>();
//   HttpClient::SetRequestObserver(counter);
//   counter->SetBusyIndicator(Object::FindObjectOfType<BusyIndicator>(true));
//   if (counter->BlockingRequestCount() > 0) { ... }
//
// The counts are not clamped: the client reports each request's start and end exactly once.
// Main thread only.

#include <cstdint>
#include <utility>

#include "frontend/app/busy_indicator.h"
#include "frontend/app/http_request_observer.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class OnlineRequestCounter final : public HttpRequestObserver {
 public:
  void OnRequestStarted(const HttpRequestOptions& options) override;
  void OnRequestFinished(const HttpRequestOptions& options) override;

  int32_t RequestCount() const { return requestCount_; }
  int32_t BlockingRequestCount() const { return blockingRequestCount_; }

  // The busy indicator of the current scene (may be empty).
  const platform::engine::Ref<frontend::BusyIndicator>& BusyIndicator() const {
    return busyIndicator_;
  }
  void SetBusyIndicator(platform::engine::Ref<frontend::BusyIndicator> indicator) {
    busyIndicator_ = std::move(indicator);
  }

 private:
  int32_t requestCount_ = 0;
  int32_t blockingRequestCount_ = 0;
  platform::engine::Ref<frontend::BusyIndicator> busyIndicator_;
};

}  // namespace frontend
