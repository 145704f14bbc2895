#pragma once

// The analytics over the account SDK's event channel (QuorvelEventChannel::Current): each event
// is its name and one payload text.
//
//   LogEvent(name, {{"a","1"},{"b","2"}})  reports (name, {"a":"1","b":"2"}); no parameters: ""
//   LogEvent(name, key, value)             reports (name, value)
//   LogEvent(name)                         reports (name, "")

#include <string>

#include "frontend/core/analytics.h"

namespace frontend {

class QuorvelAnalytics final : public IAnalytics {
 public:
  void LogEvent(const std::string& eventName, const EventParameters& parameters) override;
  void LogEvent(const std::string& eventName, const std::string& key,
                const std::string& value) override;
  void LogEvent(const std::string& eventName) override;
  void OnLoggedIn() override {}
  void OnMainMenuShown() override {}
};

}  // namespace frontend
