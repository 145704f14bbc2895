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

}  // namespace platform::vendors
