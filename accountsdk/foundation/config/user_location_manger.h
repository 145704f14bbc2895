#pragma once

// The region decision: the mainland (true) or overseas (false), decided once per installation
// and stored under "QV_ISCHN"; every part of the SDK reads it through IsCHN(). The start-up
// decision takes, in this order: the stored flag; the SIM cards' country; a probe of an outside
// web page (the setting "sdk.region_probe_url"), whose answer 200 means overseas and anything
// else (another status, a time-out after 6 seconds, any transport error) the mainland. Once the
// flag is stored nothing changes it; every completed probe still notifies.
//
//   auto& finder = UserLocationManger::ShareInstance();
//   finder.SetDelegateCallback(&facade);
//   finder.StartLocation();            // facade.DidLocateUserCallBack() once the region is known
//   bool mainland = finder.IsCHN();
//
// Notifications go through the main queue, except the immediate one of StartLocation when a
// flag is stored (on the caller's thread). Probe completions run on a background queue.
// Two further locators (IP geolocation and the preferred language) are offered; the start-up
// decision does not use them. The device-location locator is not built: the SDK never creates
// the location manager it needs.

#include <atomic>
#include <optional>
#include <string_view>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"

namespace accountsdk {

class UserLocationManger {
 public:
  static constexpr const char* kIsChnKey = "QV_ISCHN";
  static constexpr const char* kHasNetworkKey = "QV_HASNETWORKWHENLUANCHING";
  static constexpr double kProbeTimeoutSeconds = 6;
  static constexpr double kIpLocatorTimeoutSeconds = 5;

  static UserLocationManger& ShareInstance();

  // The object told DidLocateUserCallBack (the facade); not owned, nullptr for none. Keep it
  // alive while it is set.
  void SetDelegateCallback(QuorvelCallBackDelegate* delegate) { delegate_ = delegate; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegate_; }

  // A stored flag notifies at once; otherwise the SIM decision, else a probe.
  void StartLocation();
  // The stored region; while none is stored, the SIM decision (which may start a probe).
  bool IsCHN();
  // With a SIM card: its country decides, stored and notified. Without: starts the probe when
  // the network is reachable and answers false.
  bool JudgeCHNOrForeignWithSimCard();
  // The web-page probe.
  void GetLocationFromGoogle();
  // Stores the flag when none is stored, then notifies on the main queue.
  void FinishLocateUser(bool chn);
  void SetUserCHN(bool chn);

  // IP locator: the IP-geolocation service's "/cityjson" page.
  void GetLocationFromIP();
  // The decision an IP-geolocation page gives: true mainland, false overseas, nothing when the
  // web-page probe must decide.
  static std::optional<bool> DecideFromCityJson(std::string_view body);
  // Language locator: true when the first preferred language begins with "zh-Hans".
  bool GetLocationFromLanguage();
  bool HasNetWorkWhenLuanching() const;

  // Any UTF-16 unit strictly between U+4E00 and U+9FFF.
  static bool HasChinese(std::string_view text);
  // One or more characters, all from U+4E00 to U+9FA5.
  static bool IsChinese(std::string_view text);
  // Every character an ASCII letter; the empty text counts.
  static bool IsLetters(std::string_view text);

 private:
  UserLocationManger() = default;
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
};

}  // namespace accountsdk
