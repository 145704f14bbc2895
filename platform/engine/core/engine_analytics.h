#pragma once

// The engine's own usage analytics, as switches only: nothing is collected or sent here. Games
// that must not report usage (the overseas start-up) switch them off.
//
//   EngineAnalytics::SetEnabled(false);
//   EngineAnalytics::SetLimitUserTracking(true);

namespace platform::engine {

struct EngineAnalyticsState {
  bool enabled = true;
  bool deviceStatsEnabled = true;
  bool initializeOnStartup = true;
  bool limitUserTracking = false;
};

class EngineAnalytics {
 public:
  static bool enabled() { return State().enabled; }
  static void SetEnabled(bool on) { State().enabled = on; }
  static bool deviceStatsEnabled() { return State().deviceStatsEnabled; }
  static void SetDeviceStatsEnabled(bool on) { State().deviceStatsEnabled = on; }
  static bool initializeOnStartup() { return State().initializeOnStartup; }
  static void SetInitializeOnStartup(bool on) { State().initializeOnStartup = on; }
  static bool limitUserTracking() { return State().limitUserTracking; }
  static void SetLimitUserTracking(bool on) { State().limitUserTracking = on; }

 private:
  static EngineAnalyticsState& State();
};

}  // namespace platform::engine
