/*
 * Posts a JSON body through CampaignManager::Retrying, handing it a function instead of a started
 * request, so that each call reads the base path anew and posts there.
 */
#include "frontend/app/retrying_post.h"

#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"

namespace frontend {

Promise<HttpResponse> RetryingPost::Send(std::string path, nlohmann::json body,
                                         Promise<HttpResponse> target, int32_t retries) {
  return CampaignManager::Retrying<HttpResponse>(
      [path, body] {
        return HttpClient::PostBody(CampaignManager::CurrentBasePath() + path, body);
      },
      std::move(target), retries);
}

}  // namespace frontend
