/*
 * Records version and start calls and answers the version, using a fixed one unless the answer is
 * a string.
 */
#include "platform/vendors/analytics_client.h"

namespace platform::vendors {

std::string RecordingAnalyticsClient::Version() {
  Record("version");
  const auto v = Answer("version");
  return v && v->is_string() ? v->get<std::string>() : std::string("2.8.0");
}

void RecordingAnalyticsClient::Start(const std::string& appId, const std::string& receiverUrl) {
  // An empty id stays empty, so the record still shows whether one was given.
  Record("start", {{"appId", appId.empty() ? "" : "***"}, {"url", receiverUrl}});
}

}  // namespace platform::vendors
