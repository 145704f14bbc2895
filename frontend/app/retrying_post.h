#pragma once

// RetryingPost: a POST of an online campaign whose reply is the raw response. It goes to the
// campaign manager's base path + the path and follows the manager's error policy
// (CampaignManager::HandleFetchError): a 491 is retried into the same target after the base path
// was asked again; anything else rejects the target.
//
//   RetryingPost::Send(path, body, nullptr, CampaignManager::kAttempts)
//       .Then([](const HttpResponse& response) { ... });
//
// Main thread only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/app/http_response.h"
#include "frontend/util/promise.h"

namespace frontend {

class RetryingPost {
 public:
  // Returns the target (a new promise when it is empty); each retry posts into it again.
  static Promise<HttpResponse> Send(std::string path, nlohmann::json body,
                                    Promise<HttpResponse> target, int32_t retries);
};

}  // namespace frontend
