#pragma once

// The analytics service's client, as the SDK's analytics bridge calls it; and its stand-in,
// which records every call (service name "analytics" for its settings).
//
//   Registry::Get().Analytics().Track("login", {{"login_action", 5}});

#include <string>

#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::vendors {

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual std::string Version() = 0;
  virtual void Start(const std::string& appId, const std::string& receiverUrl) = 0;
  virtual void Login(const std::string& accountId) = 0;
  virtual void Logout() = 0;
  virtual void UserSet(const platform::phone::Value& properties) = 0;
  virtual void Track(const std::string& event, const platform::phone::Value& properties) = 0;
};

// Answers "version" from its script or settings ("2.8.0" otherwise). The app id is recorded
// as "***": it is a deployment's key.
class RecordingAnalyticsClient final : public AnalyticsClient, public StandIn {
 public:
  RecordingAnalyticsClient() : StandIn("analytics") {}
  std::string Version() override;
  void Start(const std::string& appId, const std::string& receiverUrl) override;
  void Login(const std::string& accountId) override { Record("login", accountId); }
  void Logout() override { Record("logout"); }
  void UserSet(const platform::phone::Value& properties) override { Record("userSet", properties); }
  void Track(const std::string& event, const platform::phone::Value& properties) override {
    Record("track", {{"event", event}, {"properties", properties}});
  }
};

}  // namespace platform::vendors
