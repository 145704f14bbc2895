#pragma once

// The one place where the SDK keeps its configuration: the application's local configuration
// (its property list, read once when the manager is made).
//
//   const QVLocalConfigModel& local = QVSDKConfigManager::ShareInstance().LocalConfig();

#include <filesystem>
#include <optional>

#include "accountsdk/foundation/qv_local_config_model.h"

namespace accountsdk {

class QVSDKConfigManager {
 public:
  static QVSDKConfigManager& ShareInstance();

  // Read once, from the main bundle's "quorvel_Config.plist"; every field absent without it.
  const QVLocalConfigModel& LocalConfig() const { return localConfig_; }

  // Back to a new process's manager, reading the local configuration from `propertyList`
  // (nullopt: the main bundle's). Not while other threads use the manager.
  static void ResetForTesting(std::optional<std::filesystem::path> propertyList = std::nullopt);

 private:
  explicit QVSDKConfigManager(const std::optional<std::filesystem::path>& propertyList);

  QVLocalConfigModel localConfig_;
};

}  // namespace accountsdk
