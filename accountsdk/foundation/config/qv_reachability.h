#pragma once

// The SDK's reachability monitor: whether the device reaches the internet, and by which link.
// Status 0 not reachable, 1 Wi-Fi (or any link that needs no cellular radio), 2 cellular.
// A started monitor posts "qvReachabilityChangedNotification" (object: the monitor) on the
// main thread after every change.
//
//   auto r = QVReachability::ReachabilityForInternetConnection();
//   if (r && r->CurrentReachabilityStatus() != QVReachability::kNotReachable) ...
//   r->StartNotifier();

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/phone/reachability.h"

namespace accountsdk {

class QVReachability {
 public:
  static constexpr const char* kChangedNotification = "qvReachabilityChangedNotification";
  enum Status : int { kNotReachable = 0, kReachableViaWiFi = 1, kReachableViaWWAN = 2 };

  // The platform's flag bits.
  static constexpr uint32_t kTransientConnection = 0x1;
  static constexpr uint32_t kReachable = 0x2;
  static constexpr uint32_t kConnectionRequired = 0x4;
  static constexpr uint32_t kConnectionOnTraffic = 0x8;
  static constexpr uint32_t kInterventionRequired = 0x10;
  static constexpr uint32_t kConnectionOnDemand = 0x20;
  static constexpr uint32_t kIsLocalAddress = 0x10000;
  static constexpr uint32_t kIsDirect = 0x20000;
  static constexpr uint32_t kIsWWAN = 0x40000;

  // Nothing when the platform cannot make the reference.
  static std::unique_ptr<QVReachability> ReachabilityWithHostName(const std::string& host);
  static std::unique_ptr<QVReachability> ReachabilityWithAddress(std::span<const uint8_t> address);
  // The zero IPv4 address.
  static std::unique_ptr<QVReachability> ReachabilityForInternetConnection();
  // The link-local network 169.254.0.0, answering the local Wi-Fi status.
  static std::unique_ptr<QVReachability> ReachabilityForLocalWiFi();

  bool StartNotifier();
  void StopNotifier();
  int CurrentReachabilityStatus() const;
  bool ConnectionRequired() const;
  static int NetworkStatusForFlags(uint32_t flags);
  static int LocalWiFiStatusForFlags(uint32_t flags);

  bool AlwaysReturnLocalWiFiStatus() const { return alwaysReturnLocalWiFiStatus_; }

  ~QVReachability();

 private:
  QVReachability(std::shared_ptr<platform::phone::Reachability> ref, bool localWiFi);
  std::shared_ptr<platform::phone::Reachability> reachabilityRef_;
  bool alwaysReturnLocalWiFiStatus_ = false;
};

// The SIM cards' facts: whether one is present, and whether its country is the mainland. A SIM
// without a country code counts as the mainland.
class QVCheckSIMUtil {
 public:
  static bool IsHasSimCard();
  static bool IsChinaWithHasSimCard();
};

}  // namespace accountsdk
