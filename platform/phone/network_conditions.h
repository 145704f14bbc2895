#pragma once

// The device's network state as the reachability checks see it: the flag bits of the internet
// route and of the local Wi-Fi link (reachable 0x2, connection required 0x4, on traffic 0x8,
// intervention required 0x10, on demand 0x20, local address 0x10000, direct 0x20000, cellular
// 0x40000). Defaults: internet 0x2, Wi-Fi 0x20002. Offline (internet without the reachable
// bit) every transfer of every session fails with kUrlErrorNotConnectedToInternet.
//
//   NetworkConditions::SetFlags(0x40002, 0);   // cellular only
//   NetworkConditions::SetOffline();           // flags 0, -1009 everywhere
//
// Listeners hear every change (on the thread that made it). Thread-safe.

#include <cstdint>
#include <functional>

namespace platform::phone {

inline constexpr uint32_t kReachabilityReachable = 0x2;
inline constexpr uint32_t kReachabilityDirect = 0x20000;
inline constexpr uint32_t kReachabilityIsWwan = 0x40000;

class NetworkConditions {
 public:
  static constexpr uint32_t kDefaultInternetFlags = 0x2;
  static constexpr uint32_t kDefaultWifiFlags = 0x20002;

  static void SetFlags(uint32_t internet, uint32_t wifi);
  static void SetOffline();
  static uint32_t InternetFlags();
  static uint32_t WifiFlags();
  static bool IsOffline();
  static void ResetForTesting();

  using Listener = std::function<void()>;
  static uint64_t AddListener(Listener listener);
  static void RemoveListener(uint64_t id);
};

}  // namespace platform::phone
