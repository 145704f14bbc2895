/*
 * Each start raises and each end lowers the counts before the busy indicator hears of it;
 * BlocksInput must not change in between, or the blocking count drifts.
 */
#include "frontend/app/online_request_counter.h"

#include "frontend/app/http_request_options.h"

namespace frontend {

void OnlineRequestCounter::OnRequestStarted(const HttpRequestOptions& options) {
  if (options.BlocksInput) blockingRequestCount_ += 1;
  requestCount_ += 1;
  if (busyIndicator_) busyIndicator_->OnRequestStarted(options);
}

void OnlineRequestCounter::OnRequestFinished(const HttpRequestOptions& options) {
  if (options.BlocksInput) blockingRequestCount_ -= 1;
  requestCount_ -= 1;
  if (busyIndicator_) busyIndicator_->OnRequestFinished(options);
}

}  // namespace frontend
