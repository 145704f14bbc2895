#pragma once

// The Facebook client library as the SDK's external-account adapter and the overseas facade
// call it: the application hooks, the current access token and profile, the login, the log-out
// and the share dialog; and its stand-in (service name "facebook").
//
//   auto& facebook = Registry::Get().Facebook();
//   if (auto token = facebook.CurrentToken()) { ... token->userId ... }
//   facebook.LogIn({"public_profile", "email"}, top, [](const FacebookLoginResult& r) { ... });
//
// Tokens are Secrets: they never reach a record or a log.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::phone {
class Image;
class ViewController;
}  // namespace platform::phone

namespace platform::vendors {

struct FacebookAccessToken {
  std::string userId;
  platform::phone::Secret token;
};

struct FacebookLoginResult {
  bool cancelled = false;
  // The library's error code when the login failed.
  std::optional<int64_t> error;
};

// One share's content: a link, a photo (user-generated or not) or a video.
struct FacebookShareContent {
  enum class Kind { Link, Photo, Video };
  Kind kind = Kind::Link;
  std::string url;
  std::shared_ptr<const platform::phone::Image> photo;
  bool userGenerated = false;
};

// The share dialog's outcome, one of the three.
struct FacebookShareDelegate {
  std::function<void()> complete;
  std::function<void(int64_t code)> fail;
  std::function<void()> cancel;
};

class FacebookClient {
 public:
  using LoginDone = std::function<void(const FacebookLoginResult&)>;

  virtual ~FacebookClient() = default;
  virtual void DidFinishLaunching(const platform::phone::Value& options) = 0;
  // Follow access-token changes with profile updates.
  virtual void EnableProfileUpdatesOnTokenChange() = 0;
  virtual void Initialize() = 0;
  virtual bool OpenUrl(const std::string& url, const platform::phone::Value& options) = 0;
  virtual void ActivateApp() = 0;

  virtual std::optional<FacebookAccessToken> CurrentToken() = 0;
  virtual std::optional<std::string> CurrentProfileName() = 0;
  // `done` once the profile has loaded (or failed to).
  virtual void LoadCurrentProfile(std::function<void()> done) = 0;
  virtual void LogIn(const std::vector<std::string>& permissions,
                     platform::phone::ViewController* presenter, LoginDone done) = 0;
  virtual void LogOut() = 0;
  virtual void Share(const FacebookShareContent& content,
                     platform::phone::ViewController* presenter,
                     FacebookShareDelegate delegate) = 0;
};

// Answers from its script or the settings "vendors.facebook.<operation>":
//   currentToken  {"userId", "token"} or null (default: none until a login succeeded)
//   profileName   text (default "FB Player")
//   logIn         {"cancelled": true} | {"error": code} | {"userId", "token", "name"}: the new
//                 current token and profile (default {"userId": "fb-1001", "token": "fb-token"})
//   openUrl       bool (default false)
//   share         "complete" | "cancel" | {"fail": code} (default "complete")
// Completions run on the chosen completion queue.
class RecordingFacebookClient final : public FacebookClient, public StandIn {
 public:
  RecordingFacebookClient() : StandIn("facebook") {}

  void DidFinishLaunching(const platform::phone::Value& options) override;
  void EnableProfileUpdatesOnTokenChange() override { Record("enableProfileUpdates"); }
  void Initialize() override { Record("initialize"); }
  bool OpenUrl(const std::string& url, const platform::phone::Value& options) override;
  void ActivateApp() override { Record("activateApp"); }
  std::optional<FacebookAccessToken> CurrentToken() override;
  std::optional<std::string> CurrentProfileName() override;
  void LoadCurrentProfile(std::function<void()> done) override;
  void LogIn(const std::vector<std::string>& permissions,
             platform::phone::ViewController* presenter, LoginDone done) override;
  void LogOut() override;
  void Share(const FacebookShareContent& content, platform::phone::ViewController* presenter,
             FacebookShareDelegate delegate) override;

 private:
  std::mutex mutex_;
  std::optional<FacebookAccessToken> token_;
  std::optional<std::string> profileName_;
};

}  // namespace platform::vendors
