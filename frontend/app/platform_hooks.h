#pragma once

// PlatformHooks: the two hooks the menus and the session reporting call at fixed moments. Both
// write their own line to the engine log; the flag query then answers what the SDK manager says
// of the region (QuorvelSdkBase::IsCHN), unchanged.
//
//   PlatformHooks hooks;
//   hooks.LogEventA();
//   const bool flag = hooks.QueryPublisherFlag(1);

#include <cstdint>
#include <string_view>

namespace frontend {

class PlatformHooks {
 public:
  static constexpr std::string_view kEventALine = "PlatformHooks: event A";
  static constexpr std::string_view kFlagQueryLine = "PlatformHooks: publisher flag query";

  void LogEventA();
  // The argument is not used.
  bool QueryPublisherFlag(int32_t unused);
};

}  // namespace frontend
