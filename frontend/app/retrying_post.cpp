#include "frontend/app/retrying_post.h"

#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"

namespace frontend {

Promise<HttpResponse> RetryingPost::Send(std::string path, nlohmann::json body,
                                         Promise<HttpResponse> target, int32_t retries) {
  if (!target) target = Promise<HttpResponse>();
  HttpClient::PostBody(CampaignManager::CurrentBasePath() + path, body)
      .Then([target](const HttpResponse& response) { target.Resolve(response); },
            [path, body, target, retries](const std::exception_ptr& error) {
              CampaignManager::HandleFetchError(
                  error, target, retries,
                  [path, body, target, retries] { Send(path, body, target, retries - 1); });
            });
  return target;
}

}  // namespace frontend
