#pragma once

// The analytics that does nothing: Analytics::Instance() falls back to it when the SDK-backed
// implementation cannot be created.

#include <string>

#include "frontend/core/analytics.h"

namespace frontend {

class EmptyAnalytics final : public IAnalytics {
 public:
  void LogEvent(const std::string&, const EventParameters&) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
  void LogEvent(const std::string&) override {}
  void OnLoggedIn() override {}
  void OnMainMenuShown() override {}
};

}  // namespace frontend
