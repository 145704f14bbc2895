#pragma once

// The stores band's hooks as the configuration answers them: the region finder's IsCHN, the
// online configuration's launchCAID and recordBattery, the configuration manager's
// RemoveLocalConfigFile and game code, each on the instance of the moment. Installs itself when
// made and uninstalls when it goes; the facade holds one from start-up on (tests make one per
// test).
//
//   ConfigInstallHooks hooks;
//   UserDefaultManage::ShareInstance().FirstInstall();

#include "accountsdk/foundation/stores/sdk_install_hooks.h"

namespace accountsdk {

class ConfigInstallHooks final : public SdkInstallHooks {
 public:
  ConfigInstallHooks();
  ~ConfigInstallHooks() override;
  ConfigInstallHooks(const ConfigInstallHooks&) = delete;
  ConfigInstallHooks& operator=(const ConfigInstallHooks&) = delete;

  bool IsCHN() override;
  std::optional<std::string> LaunchCAID() override;
  void RemoveLocalConfigFile() override;
  std::optional<std::string> RecordBattery() override;
  std::optional<std::string> QuorvelGame() override;
};

}  // namespace accountsdk
