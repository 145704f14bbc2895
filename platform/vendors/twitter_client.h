#pragma once

// The Twitter client library as the SDK calls it: started with the consumer key and secret
// (the facade's start-up), the login (the external-account adapter) and the open-URL hook; and
// its stand-in (service name "twitter").
//
//   auto& twitter = Registry::Get().Twitter();
//   twitter.Start(key, secret);
//   twitter.LogIn([](const std::optional<TwitterSession>& s, const std::optional<TwitterError>& e)
//                 { ... });
//
// The key, the secret and every token are Secrets; the stand-in records the key and secret as
// "***".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::vendors {

struct TwitterSession {
  std::string userId;
  std::string userName;
  platform::phone::Secret authToken;
  platform::phone::Secret authTokenSecret;
};

struct TwitterError {
  // 1: the player cancelled.
  int64_t code = 0;
  std::string description;
};

class TwitterClient {
 public:
  using LoginDone =
      std::function<void(const std::optional<TwitterSession>&, const std::optional<TwitterError>&)>;

  virtual ~TwitterClient() = default;
  virtual void Start(const platform::phone::Secret& consumerKey,
                     const platform::phone::Secret& consumerSecret) = 0;
  virtual void LogIn(LoginDone done) = 0;
  virtual bool OpenUrl(const std::string& url, const platform::phone::Value& options) = 0;
};

// Answers from its script or the settings "vendors.twitter.<operation>":
//   logIn    {"userId", "userName", "authToken", "authTokenSecret"} | {"error": code}
//            (default a session of "tw-2002" / "TW Player")
//   openUrl  bool (default false)
// Completions run on the chosen completion queue.
class RecordingTwitterClient final : public TwitterClient, public StandIn {
 public:
  RecordingTwitterClient() : StandIn("twitter") {}

  void Start(const platform::phone::Secret& consumerKey,
             const platform::phone::Secret& consumerSecret) override;
  void LogIn(LoginDone done) override;
  bool OpenUrl(const std::string& url, const platform::phone::Value& options) override;
};

}  // namespace platform::vendors
