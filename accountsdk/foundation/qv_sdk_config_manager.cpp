#include "accountsdk/foundation/qv_sdk_config_manager.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/des_util.h"
#include "accountsdk/foundation/md5.h"
#include "accountsdk/foundation/sdk_settings.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/file_util.h"
#include "platform/phone/property_list.h"
#include "platform/phone/sandbox.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

// The application's property list and the cached reply are small; anything larger is not ours.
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

std::optional<std::string> TextMember(const Value& reply, const char* name) {
  if (!reply.is_object()) return std::nullopt;
  const auto it = reply.find(name);
  if (it == reply.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

QVSDKConfigModel Created() {
  QVSDKConfigModel record;
  record.guestLogin = "0";
  return record;
}

}  // namespace

QVSDKConfigManager::QVSDKConfigManager(const std::optional<std::filesystem::path>& propertyList)
    : localConfig_(QVLocalConfigModel::FromPropertyList(ReadLocalPropertyList(propertyList))),
      sdkOnlineConfig_(std::make_shared<const QVSDKConfigModel>(Created())) {}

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

std::shared_ptr<const QVSDKConfigModel> QVSDKConfigManager::SdkOnlineConfig() const {
  std::lock_guard lock(mutex_);
  return sdkOnlineConfig_;
}

void QVSDKConfigManager::SetSdkOnlineConfig(QVSDKConfigModel record) {
  auto next = std::make_shared<const QVSDKConfigModel>(std::move(record));
  std::lock_guard lock(mutex_);
  sdkOnlineConfig_ = std::move(next);
}

void QVSDKConfigManager::UpdateSdkOnlineConfig(
    const std::function<void(QVSDKConfigModel&)>& change) {
  std::lock_guard lock(mutex_);
  auto copy = std::make_shared<QVSDKConfigModel>(*sdkOnlineConfig_);
  change(*copy);
  sdkOnlineConfig_ = std::move(copy);
}

std::shared_ptr<const SKAdNetworkModel> QVSDKConfigManager::SdkAdNetworkConfig() const {
  std::lock_guard lock(mutex_);
  return sdkAdNetworkConfig_;
}

void QVSDKConfigManager::SetSdkAdNetworkConfig(std::optional<SKAdNetworkModel> model) {
  std::shared_ptr<const SKAdNetworkModel> next;
  if (model) next = std::make_shared<const SKAdNetworkModel>(std::move(*model));
  std::lock_guard lock(mutex_);
  sdkAdNetworkConfig_ = std::move(next);
}

std::optional<std::string> QVSDKConfigManager::CaptchaMode() const {
  std::lock_guard lock(mutex_);
  return captchaMode_;
}

void QVSDKConfigManager::SetCaptchaMode(std::optional<std::string> mode) {
  std::lock_guard lock(mutex_);
  captchaMode_ = std::move(mode);
}

bool QVSDKConfigManager::DecryptionConfig(const Value& reply) {
  const auto token = TextMember(reply, "token");
  const auto config = TextMember(reply, "config");
  if (!token || !config) return false;
  const auto suffix = SdkSettings::ConfigTokenSuffix();
  if (!suffix) return false;
  if (MD5::EncryptUseMDfive(*config + suffix->Reveal()) != *token) return false;
  const auto key = SdkSettings::DesKey();
  if (!key) return false;
  const auto plain = DESUtil::DecryptUseDES(*config, *key);
  // A signed file whose record does not decipher is refused like a bad one: taking it would
  // leave the SDK without any configuration while reporting success.
  auto record = plain ? QVSDKConfigModel::FromJsonText(*plain) : std::nullopt;
  if (!record) {
    Log()->error("the configuration file's token matches but its record does not decipher");
    return false;
  }
  SetSdkOnlineConfig(std::move(*record));
  return true;
}

int32_t QVSDKConfigManager::DealWithConfigMode(const QVSDKConfigModel& record) {
  return record.loginUrl ? kVerified : kNoLoginUrl;
}

int32_t QVSDKConfigManager::SetConfigValue(const QVSDKConfigModel& record) {
  const int32_t code = DealWithConfigMode(record);
  if (code == kVerified) ConfigSetting();
  return code;
}

std::optional<std::string> QVSDKConfigManager::DecryptDes(const std::optional<std::string>& hex) {
  const auto key = SdkSettings::DesKey();
  if (!key) return std::nullopt;
  if (!hex) return DESUtil::DecryptUseDES(std::nullopt, *key);
  return DESUtil::DecryptUseDES(std::string_view(*hex), *key);
}

void QVSDKConfigManager::ConfigSetting() {
  UpdateSdkOnlineConfig(
      [](QVSDKConfigModel& record) { record.kochavaKey = DecryptDes(record.kochavaKey); });
}

std::filesystem::path QVSDKConfigManager::ConfigDirectory() {
  return platform::phone::Sandbox::Documents() / "SDKCONFIG";
}

std::filesystem::path QVSDKConfigManager::ConfigFilePath() {
  return ConfigDirectory() / "config.json";
}

bool QVSDKConfigManager::SaveConfigFile(const Value& reply) {
  const auto dir = ConfigDirectory();
  if (!platform::phone::IsDirectory(dir)) {
    if (platform::phone::Exists(dir)) platform::phone::RemoveFile(dir);
    if (!platform::phone::CreateDirectories(dir)) {
      Log()->error("cannot make the configuration cache folder");
      return false;
    }
  }
  if (auto written = platform::phone::WritePropertyList(ConfigFilePath(), reply); !written) {
    Log()->error("cannot write the configuration cache: {}", written.error());
    return false;
  }
  return true;
}

void QVSDKConfigManager::RemoveLocalConfigFile() {
  if (!platform::phone::Exists(ConfigDirectory())) return;
  if (auto removed = platform::phone::RemoveTree(ConfigDirectory()); !removed) {
    Log()->error("cannot remove the configuration cache: {}", removed.error());
  }
}

void QVSDKConfigManager::LoadFromFile() {
  if (platform::phone::Exists(ConfigFilePath())) {
    const auto cached = platform::phone::ReadPropertyList(ConfigFilePath(), kMaxPropertyListBytes);
    if (cached && DecryptionConfig(*cached)) {
      ConfigSetting();
      return;
    }
    Log()->warn("the cached configuration does not verify; using the built-in table");
  }
  ConfigFromCode();
}

void QVSDKConfigManager::ConfigFromCode() {
  const auto game = localConfig_.quorvelGame;
  UpdateSdkOnlineConfig([&](QVSDKConfigModel& record) { record.WriteBuiltInTable(game); });
}

}  // namespace accountsdk
