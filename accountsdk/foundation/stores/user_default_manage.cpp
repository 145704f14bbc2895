#include "accountsdk/foundation/stores/user_default_manage.h"

#include <cstdlib>
#include <string>

#include "accountsdk/foundation/stores/sdk_install_hooks.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using platform::phone::UserDefaults;
using platform::phone::Value;

UserDefaultManage& UserDefaultManage::ShareInstance() {
  static UserDefaultManage* manage = new UserDefaultManage();
  return *manage;
}

std::optional<Value> UserDefaultManage::GetValueForKey(std::string_view key) const {
  return UserDefaults::Standard().Get(key);
}

std::optional<Value> UserDefaultManage::GetValueForKey(std::string_view key,
                                                       const std::optional<Value>& dflt) {
  if (auto value = UserDefaults::Standard().Get(key)) return value;
  if (!dflt || dflt->is_null()) return std::nullopt;
  UserDefaults::Standard().Set(key, *dflt);
  return dflt;
}

void UserDefaultManage::SetValue(const Value& value, std::string_view key) {
  UserDefaults::Standard().Set(key, value.is_null() ? Value("") : value);
  UserDefaults::Standard().Synchronize();
}

void UserDefaultManage::RemoveValueForKey(std::string_view key) {
  UserDefaults::Standard().Remove(key);
  UserDefaults::Standard().Synchronize();
}

bool UserDefaultManage::FirstInstall() {
  auto& hooks = SdkInstallHooks::Current();
  bool first = false;
  if (GetValueForKey(kFirstInstall)) {
    if (hooks.LaunchCAID() == "1") {
      SdkReports::ReportInstall(SdkReports::InstallReport::kCaidQuery);
    }
  } else {
    FirstInstallConfig();
    if (hooks.IsCHN()) {
      SqlUtil::ClearChnLoginData();
      SdkReports::ReportInstall(SdkReports::InstallReport::kMainlandAttribution);
    } else {
      SdkReports::ReportInstall(SdkReports::InstallReport::kOverseasAttribution);
    }
    first = true;
  }
  if (!hooks.IsCHN() && GetValueForKey(kUploadGdprFail)) {
    SdkReports::ReportInstall(SdkReports::InstallReport::kConsentLogResend);
  }
  return first;
}

void UserDefaultManage::FirstInstallConfig() {
  SetValue(false, kFirstInstall);
  SetValue(kSdkVersionNumber, kSdkVersion);
  SetValue(1, kWaxVersion);
}

void UserDefaultManage::UpdateInstallConfig() {
  SetValue("", kCurrentLogin);
  SetValue(kSdkVersionNumber, kSdkVersion);
  SetValue(1, kWaxVersion);
  SdkInstallHooks::Current().RemoveLocalConfigFile();
}

bool UserDefaultManage::UpdateInstall() {
  const auto stored = GetValueForKey(kSdkVersion);
  if (!stored) return false;
  // A number, or a text read as one (as the platform reads a text's number value).
  double version = 0;
  if (stored->is_number()) {
    version = stored->get<double>();
  } else if (stored->is_string()) {
    version = std::strtod(stored->get_ref<const std::string&>().c_str(), nullptr);
  }
  if (version == kSdkVersionNumber) return false;
  UpdateInstallConfig();
  return true;
}

}  // namespace accountsdk
