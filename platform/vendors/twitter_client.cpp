#include "platform/vendors/twitter_client.h"

#include <utility>

namespace platform::vendors {

using platform::phone::Secret;
using platform::phone::Value;

void RecordingTwitterClient::Start(const Secret& consumerKey, const Secret& consumerSecret) {
  Record("start", {{"key", consumerKey.empty() ? "" : "***"},
                   {"secret", consumerSecret.empty() ? "" : "***"}});
}

void RecordingTwitterClient::LogIn(LoginDone done) {
  Record("logIn");
  const Value answer = Answer("logIn").value_or(Value::object());
  std::optional<TwitterSession> session;
  std::optional<TwitterError> error;
  if (answer.contains("error")) {
    error = TwitterError{answer["error"].is_number_integer() ? answer["error"].get<int64_t>() : 0,
                         answer.value("description", std::string("login failed"))};
  } else {
    session = TwitterSession{answer.value("userId", std::string("tw-2002")),
                             answer.value("userName", std::string("TW Player")),
                             Secret(answer.value("authToken", std::string("tw-token"))),
                             Secret(answer.value("authTokenSecret", std::string("tw-secret")))};
  }
  if (done) Deliver([done = std::move(done), session, error] { done(session, error); });
}

bool RecordingTwitterClient::OpenUrl(const std::string& url, const Value& options) {
  Record("openUrl", {{"url", url}, {"options", options}});
  const auto answer = Answer("openUrl");
  return answer && answer->is_boolean() && answer->get<bool>();
}

}  // namespace platform::vendors
