#include "accountsdk/foundation/qv_sdk_config_manager.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/file_util.h"
#include "platform/phone/property_list.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

// The application's property list is small; anything larger is not ours.
constexpr std::size_t kMaxPropertyListBytes = 1 << 20;

auto Log() { return base::GetLogger("QVSDKConfigManager"); }

std::mutex g_instanceMutex;
std::unique_ptr<QVSDKConfigManager>& Instance() {
  static std::unique_ptr<QVSDKConfigManager> instance;
  return instance;
}

Value ReadLocalPropertyList(const std::optional<std::filesystem::path>& override) {
  std::optional<std::filesystem::path> path = override;
  if (!path) path = platform::phone::Bundle::Main().PathForResource("quorvel_Config", "plist");
  if (!path || !platform::phone::Exists(*path)) {
    Log()->warn("the application has no quorvel_Config.plist: no game code or channel");
    return nullptr;
  }
  auto list = platform::phone::ReadPropertyList(*path, kMaxPropertyListBytes);
  if (!list || !list->is_object()) {
    Log()->error("quorvel_Config.plist cannot be read as a dictionary");
    return nullptr;
  }
  return *list;
}

}  // namespace

QVSDKConfigManager::QVSDKConfigManager(const std::optional<std::filesystem::path>& propertyList)
    : localConfig_(QVLocalConfigModel::FromPropertyList(ReadLocalPropertyList(propertyList))) {}

QVSDKConfigManager& QVSDKConfigManager::ShareInstance() {
  std::lock_guard lock(g_instanceMutex);
  auto& instance = Instance();
  if (!instance) instance.reset(new QVSDKConfigManager(std::nullopt));
  return *instance;
}

void QVSDKConfigManager::ResetForTesting(std::optional<std::filesystem::path> propertyList) {
  std::lock_guard lock(g_instanceMutex);
  Instance().reset(new QVSDKConfigManager(propertyList));
}

}  // namespace accountsdk
