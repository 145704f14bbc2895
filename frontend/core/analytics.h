#pragma once

// The front end's analytics: reporters ask Analytics::Instance() for the one implementation and
// call one of its five operations. The implementation forwards to the account SDK's event channel
// (QuorvelAnalytics); when it cannot be created, EmptyAnalytics takes its place, so reporting
// never fails the caller.
//
//   Analytics::Instance().LogEvent("level_start", {{"level", "3"}, {"seed", "42"}});
//   Analytics::Instance().LogEvent("tier_chosen", "tier", "2");
//
// The choice is made once per running engine. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

// Event parameters in the order given (numbers as their decimal text).
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;
  virtual void LogEvent(const std::string& eventName, const std::string& key,
                        const std::string& value) = 0;
  virtual void LogEvent(const std::string& eventName) = 0;
  // After the SDK reported a successful login and its result was stored.
  virtual void OnLoggedIn() = 0;
  // First thing when the main menu starts.
  virtual void OnMainMenuShown() = 0;
};

class Analytics {
 public:
  using Factory = std::function<std::unique_ptr<IAnalytics>()>;

  // Created on first use; never empty.
  static IAnalytics& Instance();
  // What Instance creates (QuorvelAnalytics when empty). Process-wide; a factory that throws or
  // returns nothing makes Instance log it and fall back to EmptyAnalytics.
  static void SetImplementationFactory(Factory factory);
};

}  // namespace frontend
