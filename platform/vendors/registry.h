#pragma once

// The vendor clients the SDK uses, one per service: the stand-ins until something else is
// installed (this system links no vendor library). Thread-safe.
//
//   Registry::Get().Analytics().Start(appId, url);
//   RecordingAnalyticsClient analytics;
//   Registry::Get().InstallForTesting(&analytics);   // ...; InstallForTesting(nullptr...)

#include <atomic>

#include "platform/vendors/analytics_client.h"
#include "platform/vendors/apple_id_sign_in.h"
#include "platform/vendors/attribution_client.h"
#include "platform/vendors/customer_chat_client.h"
#include "platform/vendors/facebook_client.h"
#include "platform/vendors/game_center_client.h"
#include "platform/vendors/one_tap_login.h"
#include "platform/vendors/substitute_id_generator.h"
#include "platform/vendors/twitter_client.h"

namespace platform::vendors {

class Registry {
 public:
  static Registry& Get();

  AnalyticsClient& Analytics();
  AttributionClient& Attribution();
  SubstituteIdGenerator& SubstituteIds();
  CustomerChatClient& CustomerChat();
  OneTapLogin& OneTap();
  FacebookClient& Facebook();
  TwitterClient& Twitter();
  GameCenterClient& GameCenter();
  AppleIdSignIn& AppleId();

  // Not owned; nullptr goes back to the built-in stand-in. Keep the client alive meanwhile.
  void InstallForTesting(AnalyticsClient* client) { analytics_ = client; }
  void InstallForTesting(AttributionClient* client) { attribution_ = client; }
  void InstallForTesting(SubstituteIdGenerator* generator) { substituteIds_ = generator; }
  void InstallForTesting(CustomerChatClient* client) { customerChat_ = client; }
  void InstallForTesting(OneTapLogin* client) { oneTap_ = client; }
  void InstallForTesting(FacebookClient* client) { facebook_ = client; }
  void InstallForTesting(TwitterClient* client) { twitter_ = client; }
  void InstallForTesting(GameCenterClient* client) { gameCenter_ = client; }
  void InstallForTesting(AppleIdSignIn* client) { appleId_ = client; }

 private:
  Registry() = default;
  std::atomic<AnalyticsClient*> analytics_{nullptr};
  std::atomic<AttributionClient*> attribution_{nullptr};
  std::atomic<SubstituteIdGenerator*> substituteIds_{nullptr};
  std::atomic<CustomerChatClient*> customerChat_{nullptr};
  std::atomic<OneTapLogin*> oneTap_{nullptr};
  std::atomic<FacebookClient*> facebook_{nullptr};
  std::atomic<TwitterClient*> twitter_{nullptr};
  std::atomic<GameCenterClient*> gameCenter_{nullptr};
  std::atomic<AppleIdSignIn*> appleId_{nullptr};
};

}  // namespace platform::vendors
