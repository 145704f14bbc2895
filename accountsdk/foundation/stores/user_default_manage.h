#pragma once

// The SDK's access to the user defaults: plain get, set and remove by key, and the once-per-
// installation bookkeeping that decides whether the install-time reports run (the user defaults
// do not survive a reinstall, so "QV_SDK_FIRST_INSTALL" marks this installation's first run).
// The bookkeeping reads the region and the online configuration, and drops the configuration's
// cache, through the install hooks (SdkInstallHooks) that the configuration band provides.
// Any thread (the store is thread-safe).
//
//   UserDefaultManage::ShareInstance().SetValue("1", "IS_REPORT_MG_WHEN_REACHNET");
//   if (UserDefaultManage::ShareInstance().FirstInstall()) { ... }   // true once per install

#include <optional>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

class UserDefaultManage {
 public:
  static constexpr const char* kFirstInstall = "QV_SDK_FIRST_INSTALL";
  static constexpr const char* kSdkVersion = "QV_SDK_SDK_VERSION";
  static constexpr const char* kWaxVersion = "QV_SDK_WAX_VERSION";
  static constexpr const char* kCurrentLogin = "QYCurrentLogin";
  static constexpr const char* kUploadGdprFail = "UPLOAD_GDPR_FAIL";
  static constexpr double kSdkVersionNumber = 1.71;

  static UserDefaultManage& ShareInstance();

  std::optional<platform::phone::Value> GetValueForKey(std::string_view key) const;
  // The stored value; when there is none and a default is given, the default is stored (written
  // out by the store's next flush) and returned.
  std::optional<platform::phone::Value> GetValueForKey(
      std::string_view key, const std::optional<platform::phone::Value>& dflt);
  // An absent (null) value is stored as the empty text; written out at once.
  void SetValue(const platform::phone::Value& value, std::string_view key);
  void RemoveValueForKey(std::string_view key);

  // True on the first run of the SDK in this installation (then it writes the install keys and
  // has the install reports sent: in the mainland after clearing the mainland login record);
  // false on later runs (then the CAID query when the online launchCAID is "1"). Overseas, a
  // pending consent log is sent again in both cases.
  bool FirstInstall();
  // "QV_SDK_FIRST_INSTALL" = false, the SDK version 1.71 and the wax version 1.
  void FirstInstallConfig();
  // "QYCurrentLogin" = "", the two versions, and the cached online configuration deleted.
  void UpdateInstallConfig();
  // True, after UpdateInstallConfig, when a stored SDK version differs from 1.71.
  bool UpdateInstall();

 private:
  UserDefaultManage() = default;
};

}  // namespace accountsdk
