#pragma once

// What the log-monitor clients (LogmonitorManager, ADLogManage) share: the form post and its
// reply, the identity values every log carries, the salts and the region's service base.
// Internal to the reporting services.
//
//   log_exchange::Exchange(url, Value{{"params", text}}, [](log_exchange::Reply reply) {
//     // reply: the JSON object of an HTTP 200 answer, or nothing
//   });

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk::log_exchange {

// A log's exchange waits this long for the service.
constexpr double kTimeoutSeconds = 10;
constexpr std::size_t kMaxReplyBytes = 1 << 20;

// The reply object, or nothing when the exchange failed (transport, status, not JSON, no URL).
using Reply = std::optional<platform::phone::Value>;

// Posts the fields form-encoded (non-text values as their JSON text); `done` runs exactly once,
// on a background thread (at once without a URL). `what` names the log in the log lines.
void Exchange(const std::optional<std::string>& url, const platform::phone::Value& fields,
              std::function<void(Reply)> done, const char* what = "postMGLog");

// Exchange, waited for on the calling thread for at most `waitSeconds` (the exchange's own
// time-out is kTimeoutSeconds); nothing after a failure or when the wait gave up. For the
// retries on their serial queues.
Reply ExchangeAndWait(const std::optional<std::string>& url, const platform::phone::Value& fields,
                      double waitSeconds, const char* what = "postMGLog");

// Whether a reply reports success: a "status" member "success".
bool IsSuccess(const Reply& reply);

// The values every log builder gathers.
struct Common {
  std::string game;
  std::string channel;
  std::string userid;
  std::string model;
  std::string imei;
  std::string mac;
  std::string sidfa;
  std::string osVer;
  std::string appVersion;
  std::vector<std::string> caid;
};
Common Gather();

// The salt of the setting, or the empty text without it.
std::string Salt(const char* setting);
bool HasSalt(const char* setting);
// The region's log-monitor base (the online configuration's logmonitorUrl in the mainland, else
// fLogmonitorUrl); empty without one.
std::string Base();
// A JSON text stored as a field value: pretty-printed, line feeds removed.
std::string FieldJson(const platform::phone::Value& v);

}  // namespace accountsdk::log_exchange
