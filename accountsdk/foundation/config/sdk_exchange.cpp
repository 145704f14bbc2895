/*
 * Sends a request through one shared session and turns whatever comes back into a single Outcome
 * for the caller. Send first fixes the URL, cookie and cache settings, then starts a task whose
 * completion sorts the result into transport error, plain status and body, or parsed JSON.
 */
#include "accountsdk/foundation/config/sdk_exchange.h"

#include <memory>

#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::UrlSession;

// The replies of these services are small; a larger one is not theirs.
constexpr std::size_t kMaxReplyBytes = 4 << 20;

// Created on first use and then shared by every exchange; C++ makes this initialisation
// thread-safe.
std::shared_ptr<UrlSession> Session() {
  static const std::shared_ptr<UrlSession> session =
      UrlSession::Create({.timeout = 60, .handleCookies = false});
  return session;
}

}  // namespace

void SdkExchange::Send(platform::phone::UrlRequest request,
                       std::function<void(const Outcome&)> completion, bool parseJson) {
  request.url = SdkEndpoints::HttpsOnly(std::move(request.url));
  // These two settings replace whatever the caller put into the request.
  request.handleCookies = false;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  auto task = Session()->DataTask(
      std::move(request), [completion = std::move(completion), parseJson](
                              std::optional<platform::phone::Bytes> data,
                              std::optional<platform::phone::UrlResponse> response,
                              std::optional<platform::phone::UrlError> error) {
        Outcome outcome;
        if (error) {
          // On a transport error the status stays 0 and there is neither body nor JSON.
          outcome.error = std::move(error);
        } else {
          outcome.status = response ? response->status : 0;
          // Kept for every status, not just 200. It is copied rather than moved because the text
          // view below still reads from data.
          outcome.body = data;
          if (outcome.status == 200 && parseJson) {
            const std::string_view text =
                data ? std::string_view(reinterpret_cast<const char*>(data->data()), data->size())
                     : std::string_view();
            outcome.json = platform::phone::ParseJsonBounded(text, kMaxReplyBytes);
            // This outcome carries status 200, the body and an error together, so a caller that
            // looks only at the status would miss the failure.
            if (!outcome.json)
              outcome.error = platform::phone::UrlError{kJsonUnreadable,
                                                        "The data couldn’t be "
                                                        "read because it isn’t "
                                                        "in the correct format."};
          }
        }
        if (completion) completion(outcome);
      });
  task->Resume();
}

}  // namespace accountsdk
