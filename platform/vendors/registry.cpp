#include "platform/vendors/registry.h"

namespace platform::vendors {

Registry& Registry::Get() {
  static Registry* registry = new Registry();
  return *registry;
}

AnalyticsClient& Registry::Analytics() {
  static RecordingAnalyticsClient* builtIn = new RecordingAnalyticsClient();
  AnalyticsClient* installed = analytics_.load();
  return installed ? *installed : *builtIn;
}

AttributionClient& Registry::Attribution() {
  static RecordingAttributionClient* builtIn = new RecordingAttributionClient();
  AttributionClient* installed = attribution_.load();
  return installed ? *installed : *builtIn;
}

SubstituteIdGenerator& Registry::SubstituteIds() {
  static RecordingSubstituteIdGenerator* builtIn = new RecordingSubstituteIdGenerator();
  SubstituteIdGenerator* installed = substituteIds_.load();
  return installed ? *installed : *builtIn;
}

CustomerChatClient& Registry::CustomerChat() {
  static RecordingCustomerChatClient* builtIn = new RecordingCustomerChatClient();
  CustomerChatClient* installed = customerChat_.load();
  return installed ? *installed : *builtIn;
}

OneTapLogin& Registry::OneTap() {
  static RecordingOneTapLogin* builtIn = new RecordingOneTapLogin();
  OneTapLogin* installed = oneTap_.load();
  return installed ? *installed : *builtIn;
}

FacebookClient& Registry::Facebook() {
  static RecordingFacebookClient* builtIn = new RecordingFacebookClient();
  FacebookClient* installed = facebook_.load();
  return installed ? *installed : *builtIn;
}

TwitterClient& Registry::Twitter() {
  static RecordingTwitterClient* builtIn = new RecordingTwitterClient();
  TwitterClient* installed = twitter_.load();
  return installed ? *installed : *builtIn;
}

GameCenterClient& Registry::GameCenter() {
  static RecordingGameCenterClient* builtIn = new RecordingGameCenterClient();
  GameCenterClient* installed = gameCenter_.load();
  return installed ? *installed : *builtIn;
}

AppleIdSignIn& Registry::AppleId() {
  static RecordingAppleIdSignIn* builtIn = new RecordingAppleIdSignIn();
  AppleIdSignIn* installed = appleId_.load();
  return installed ? *installed : *builtIn;
}

}  // namespace platform::vendors
