#pragma once

// One asynchronous JSON exchange of the configuration manager, the captcha service and the
// region finder, over the phone layer's URL session (cookie-less, no cache): the reply parsed
// as JSON, or why there is none. The completion runs once, on a background queue.
//
//   SdkExchange::Send(request, [](const SdkExchange::Outcome& o) { if (o.json) ...; });
//
// Outcomes: a transport error (its platform code); an HTTP status other than 200 (the status,
// no JSON); or a 200 reply, parsed (bounded) or not (kJsonUnreadable, the platform's code for
// unreadable JSON). Bodies are never logged.

#include <functional>
#include <optional>

#include "platform/phone/types.h"
#include "platform/phone/url_request.h"

namespace accountsdk {

class SdkExchange {
 public:
  static constexpr int kJsonUnreadable = 3840;

  struct Outcome {
    std::optional<platform::phone::UrlError> error;
    int status = 0;
    std::optional<platform::phone::Value> json;
    // The body of a reply (for the region probe, which only needs the status).
    std::optional<platform::phone::Bytes> body;
  };

  // With `parseJson` false a 200 reply is only handed back as its body.
  static void Send(platform::phone::UrlRequest request,
                   std::function<void(const Outcome&)> completion, bool parseJson = true);
};

}  // namespace accountsdk
