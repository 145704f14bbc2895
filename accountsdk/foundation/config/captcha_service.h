#pragma once

// The captcha service's mode query: which captcha guards the SDK's SMS-code requests.
//
//   CaptchaService::GetCaptchaMode("member_sdk", [](const QVBaseBean& bean) { ... });
//
// The query posts "captcha/get_mode.do?sys=<system>" (no parameters) to the captcha service's
// base (SdkEndpoints::kCaptchaUrl). The handler runs once, on a background queue: with the
// reply's record, or on failure (no network, an HTTP error, a reply that is not JSON) with
// status "0", type the error's code as decimal text and message its description.

#include <functional>
#include <string>

#include "accountsdk/foundation/stores/qv_base_bean.h"
#include "platform/phone/types.h"

namespace accountsdk {

class CaptchaService {
 public:
  // The code of an answer with an HTTP status outside 200-299: the platform's bad-reply code.
  static constexpr int kBadServerResponse = -1011;

  static void GetCaptchaMode(const std::string& system,
                             std::function<void(const QVBaseBean&)> result);
  // The mode reply as a record: "status", "type" and "message" when texts or numbers, "data" of
  // any kind (a number as its decimal text, a structure as its JSON text).
  static QVBaseBean BeanFromReply(const platform::phone::Value& reply);
};

}  // namespace accountsdk
