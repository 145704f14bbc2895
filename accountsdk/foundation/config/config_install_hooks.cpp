#include "accountsdk/foundation/config/config_install_hooks.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"

namespace accountsdk {

ConfigInstallHooks::ConfigInstallHooks() { SdkInstallHooks::Install(this); }

ConfigInstallHooks::~ConfigInstallHooks() {
  if (&SdkInstallHooks::Current() == this) SdkInstallHooks::Install(nullptr);
}

bool ConfigInstallHooks::IsCHN() { return UserLocationManger::ShareInstance().IsCHN(); }

std::optional<std::string> ConfigInstallHooks::LaunchCAID() {
  return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->launchCAID;
}

void ConfigInstallHooks::RemoveLocalConfigFile() {
  QVSDKConfigManager::ShareInstance().RemoveLocalConfigFile();
}

std::optional<std::string> ConfigInstallHooks::RecordBattery() {
  return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->recordBattery;
}

std::optional<std::string> ConfigInstallHooks::QuorvelGame() {
  return QVSDKConfigManager::ShareInstance().QuorvelGame();
}

}  // namespace accountsdk
