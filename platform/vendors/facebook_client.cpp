#include "platform/vendors/facebook_client.h"

#include <utility>

namespace platform::vendors {

using platform::phone::Value;

namespace {

std::string ShareKind(FacebookShareContent::Kind kind) {
  switch (kind) {
    case FacebookShareContent::Kind::Photo:
      return "photo";
    case FacebookShareContent::Kind::Video:
      return "video";
    case FacebookShareContent::Kind::Link:
      break;
  }
  return "link";
}

}  // namespace

void RecordingFacebookClient::DidFinishLaunching(const Value& options) {
  Record("didFinishLaunching", options);
}

bool RecordingFacebookClient::OpenUrl(const std::string& url, const Value& options) {
  Record("openUrl", {{"url", url}, {"options", options}});
  const auto answer = Answer("openUrl");
  return answer && answer->is_boolean() && answer->get<bool>();
}

std::optional<FacebookAccessToken> RecordingFacebookClient::CurrentToken() {
  Record("currentToken");
  if (auto scripted = Answer("currentToken")) {
    if (!scripted->is_object()) return std::nullopt;
    return FacebookAccessToken{scripted->value("userId", std::string()),
                               platform::phone::Secret(scripted->value("token", std::string()))};
  }
  std::lock_guard lock(mutex_);
  return token_;
}

std::optional<std::string> RecordingFacebookClient::CurrentProfileName() {
  Record("currentProfileName");
  if (auto scripted = Answer("profileName")) {
    if (!scripted->is_string()) return std::nullopt;
    return scripted->get<std::string>();
  }
  std::lock_guard lock(mutex_);
  return profileName_.value_or("FB Player");
}

void RecordingFacebookClient::LoadCurrentProfile(std::function<void()> done) {
  Record("loadCurrentProfile");
  if (done) Deliver(std::move(done));
}

void RecordingFacebookClient::LogIn(const std::vector<std::string>& permissions,
                                    platform::phone::ViewController* presenter, LoginDone done) {
  Record("logIn", {{"permissions", permissions}, {"presenter", presenter != nullptr}});
  const Value answer =
      Answer("logIn").value_or(Value{{"userId", "fb-1001"}, {"token", "fb-token"}});
  FacebookLoginResult result;
  if (answer.value("cancelled", false)) {
    result.cancelled = true;
  } else if (answer.contains("error") && answer["error"].is_number_integer()) {
    result.error = answer["error"].get<int64_t>();
  } else {
    std::lock_guard lock(mutex_);
    token_ = FacebookAccessToken{answer.value("userId", std::string("fb-1001")),
                                 platform::phone::Secret(answer.value("token", std::string()))};
    if (answer.contains("name") && answer["name"].is_string()) {
      profileName_ = answer["name"].get<std::string>();
    }
  }
  if (done) Deliver([done = std::move(done), result] { done(result); });
}

void RecordingFacebookClient::LogOut() {
  Record("logOut");
  std::lock_guard lock(mutex_);
  token_.reset();
  profileName_.reset();
}

void RecordingFacebookClient::Share(const FacebookShareContent& content,
                                    platform::phone::ViewController* presenter,
                                    FacebookShareDelegate delegate) {
  Record("share", {{"kind", ShareKind(content.kind)},
                   {"url", content.url},
                   {"photo", content.photo != nullptr},
                   {"userGenerated", content.userGenerated},
                   {"presenter", presenter != nullptr}});
  const Value answer = Answer("share").value_or(Value("complete"));
  Deliver([delegate = std::move(delegate), answer] {
    if (answer.is_object() && answer.contains("fail")) {
      if (delegate.fail)
        delegate.fail(answer["fail"].is_number_integer() ? answer["fail"].get<int64_t>()
                                                         : int64_t{0});
    } else if (answer == "cancel") {
      if (delegate.cancel) delegate.cancel();
    } else if (delegate.complete) {
      delegate.complete();
    }
  });
}

}  // namespace platform::vendors
