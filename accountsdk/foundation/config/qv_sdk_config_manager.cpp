#include "accountsdk/foundation/config/qv_sdk_config_manager.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "accountsdk/foundation/config/captcha_service.h"
#include "accountsdk/foundation/config/sdk_exchange.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/bundle.h"
#include "platform/phone/device.h"
#include "platform/phone/digests.h"
#include "platform/phone/file_util.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/property_list.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/semaphore.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

// The application's property list and the cached reply are small; anything larger is not ours.
constexpr std::size_t kMaxPropertyListBytes = 1 << 20;

auto ConfigManagerLog() { return base::GetLogger("QVSDKConfigManager"); }

std::mutex g_instanceMutex;
std::unique_ptr<QVSDKConfigManager>& Instance() {
  static std::unique_ptr<QVSDKConfigManager> instance;
  return instance;
}

Value ReadLocalPropertyList(const std::optional<std::filesystem::path>& override) {
  std::optional<std::filesystem::path> path = override;
  if (!path) path = platform::phone::Bundle::Main().PathForResource("quorvel_Config", "plist");
  if (!path || !platform::phone::Exists(*path)) {
    ConfigManagerLog()->warn(
        "the application has no quorvel_Config.plist: no game code or channel");
    return nullptr;
  }
  auto list = platform::phone::ReadPropertyList(*path, kMaxPropertyListBytes);
  if (!list || !list->is_object()) {
    ConfigManagerLog()->error("quorvel_Config.plist cannot be read as a dictionary");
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

std::optional<std::string> QVSDKConfigManager::QuorvelGame() const {
  return UserLocationManger::ShareInstance().IsCHN() ? localConfig_.quorvelGame
                                                     : localConfig_.fQuorvelGame;
}

std::optional<std::string> QVSDKConfigManager::ChannelNo() const {
  return UserLocationManger::ShareInstance().IsCHN() ? localConfig_.channelNO
                                                     : localConfig_.fChannelNO;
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
    ConfigManagerLog()->error(
        "the configuration file's token matches but its record does not decipher");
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
      ConfigManagerLog()->error("cannot make the configuration cache folder");
      return false;
    }
  }
  if (auto written = platform::phone::WritePropertyList(ConfigFilePath(), reply); !written) {
    ConfigManagerLog()->error("cannot write the configuration cache: {}", written.error());
    return false;
  }
  return true;
}

void QVSDKConfigManager::RemoveLocalConfigFile() {
  if (!platform::phone::Exists(ConfigDirectory())) return;
  if (auto removed = platform::phone::RemoveTree(ConfigDirectory()); !removed) {
    ConfigManagerLog()->error("cannot remove the configuration cache: {}", removed.error());
  }
}

void QVSDKConfigManager::LoadFromFile() {
  if (platform::phone::Exists(ConfigFilePath())) {
    const auto cached = platform::phone::ReadPropertyList(ConfigFilePath(), kMaxPropertyListBytes);
    if (cached && DecryptionConfig(*cached)) {
      ConfigSetting();
      return;
    }
    ConfigManagerLog()->warn("the cached configuration does not verify; using the built-in table");
  }
  ConfigFromCode();
}

void QVSDKConfigManager::ConfigFromCode() {
  const auto game = localConfig_.quorvelGame;
  UpdateSdkOnlineConfig([&](QVSDKConfigModel& record) { record.WriteBuiltInTable(game); });
}

std::string QVSDKConfigManager::ConfigFileUrl() const {
  if (UserLocationManger::ShareInstance().IsCHN()) {
    return SdkEndpoints::Get(SdkEndpoints::kConfigHost) + localConfig_.quorvelGame.value_or("") +
           "/210009_config_20200415.json";
  }
  return SdkEndpoints::Get(SdkEndpoints::kFConfigHost) + localConfig_.fQuorvelGame.value_or("") +
         "/410001_config_20200415.json";
}

int32_t QVSDKConfigManager::LoadALLSDKConfig() {
  LoadCaptchaMode();
  const std::string url = ConfigFileUrl();
  ConfigManagerLog()->info("urlStr : {}", url);
  int32_t code = kVerificationFailed;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The file carries the keys of other services: it is fetched over TLS only.
    if (!url.starts_with("https://")) {
      ConfigManagerLog()->error(
          "the configuration host is not an HTTPS address; nothing is fetched");
      code = platform::phone::kUrlErrorBadUrl + kErrorOffset;
      continue;
    }
    platform::phone::UrlRequest request;
    request.url = url;
    request.timeout = kRequestTimeoutSeconds;
    auto done = std::make_shared<platform::phone::Semaphore>();
    auto result = std::make_shared<int32_t>(kVerificationFailed);
    SdkExchange::Send(std::move(request), [this, done, result](const SdkExchange::Outcome& o) {
      if (o.error) {
        *result = o.error->code + kErrorOffset;
      } else if (o.status != 200) {
        *result = o.status + kStatusOffset;
      } else if (!o.json->is_object() || !DecryptionConfig(*o.json)) {
        *result = kVerificationFailed;
      } else {
        // Only a reply that passed the token check may become the cache.
        SaveConfigFile(*o.json);
        *result = SetConfigValue(*SdkOnlineConfig());
      }
      done->Signal();
    });
    done->Wait();
    ConfigManagerLog()->info("请求完毕");
    code = *result;
    if (code == kVerified) break;
  }
  if (code != kVerified) LoadFromFile();
  return code;
}

void QVSDKConfigManager::LoadCaptchaMode() {
  // Answers arrive later, on a background queue: they go to the instance of that time.
  CaptchaService::GetCaptchaMode("member_sdk", [](const QVBaseBean& bean) {
    auto& manager = ShareInstance();
    manager.SetCaptchaMode("1");
    if (bean.status == "1") manager.SetCaptchaMode(bean.data);
  });
}

void QVSDKConfigManager::GetAdConfig() {
  const std::string game = QuorvelGame().value_or("");
  const std::string channel = ChannelNo().value_or("");
  const auto salt = SdkSettings::LogmonitorSalt();
  if (!salt) return;
  const auto config = SdkOnlineConfig();
  const std::string base =
      config->proxyUrl ? *config->proxyUrl : SdkEndpoints::Get(SdkEndpoints::kProxyUrl);
  platform::phone::UrlRequest request;
  request.url = base + "logmonitor/api/advert!getConfig.action";
  request.method = "POST";
  request.timeout = SdkEndpoints::OnLoginHost(request.url) ? kAdConfigLoginHostTimeoutSeconds
                                                           : kAdConfigTimeoutSeconds;
  request.SetHeader("Content-Type", "application/x-www-form-urlencoded");
  request.SetBody(platform::phone::FormUrlEncode(
      {{"gameCode", game},
       {"channel", channel},
       {"sign", MD5::EncryptUseMDfive(game + channel + salt->Reveal())}}));
  SdkExchange::Send(std::move(request), [](const SdkExchange::Outcome& o) {
    if (!o.json || o.error) {
      const std::string why = o.error ? o.error->description : "HTTP " + std::to_string(o.status);
      ConfigManagerLog()->info("getAdConfig error : {}", why);
      return;
    }
    ConfigManagerLog()->info("getAdConfig result : {}",
                             o.json->dump(-1, ' ', false, Value::error_handler_t::replace));
    const auto status = o.json->is_object() ? o.json->value("status", Value()) : Value();
    if (status != Value("success")) {
      const auto message = o.json->is_object() ? o.json->value("message", Value()) : Value();
      ConfigManagerLog()->info("getAdConfig error : {}",
                               message.dump(-1, ' ', false, Value::error_handler_t::replace));
    }
  });
}

namespace {

// A reply member read as the platform reads a number's or a text's integer value (0 otherwise).
int64_t IntegerValue(const Value& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) return value.get<uint64_t>() > 0 ? 1 : 0;
  if (value.is_number_float()) return value.get<double>() == 0 ? 0 : 1;
  if (value.is_string()) return std::atoll(value.get_ref<const std::string&>().c_str());
  return 0;
}

}  // namespace

void QVSDKConfigManager::GetSkanDetail() {
  const auto config = SdkOnlineConfig();
  if (config->isCloseSKAdNetwork && *config->isCloseSKAdNetwork != "0") return;
  const auto key = SdkSettings::SkanHmacKey();
  if (!key) return;
  const std::string game = QuorvelGame().value_or("");
  const std::string stamp = DateUtil::GetNowTimestamp() + "000";
  const std::string message = "gameCode=" + game + "&timestamp=" + stamp;
  const std::string sign = platform::phone::HexUpper(platform::phone::HmacSha1(
      key->RevealBytes(), {reinterpret_cast<const uint8_t*>(message.data()), message.size()}));
  platform::phone::UrlRequest request;
  request.url = SdkEndpoints::Get(SdkEndpoints::kSkanQueryUrl) + "?gameCode=" + game +
                "&sign=" + sign + "&timestamp=" + stamp;
  request.timeout = kSkanTimeoutSeconds;
  SdkExchange::Send(std::move(request), [](const SdkExchange::Outcome& o) {
    auto& manager = ShareInstance();
    if (!o.json || o.error) {
      const std::string why = o.error ? o.error->description : "HTTP " + std::to_string(o.status);
      ConfigManagerLog()->info("urlStr:{}", why);
      return;
    }
    ConfigManagerLog()->info("SKAdNetwork模型:{}",
                             o.json->dump(-1, ' ', false, Value::error_handler_t::replace));
    if (!o.json->is_object()) return;
    const auto data = o.json->find("data");
    if (IntegerValue(o.json->value("status", Value())) != 0 || data == o.json->end() ||
        data->is_null()) {
      return;
    }
    auto mapped = SKAdNetworkModel::FromJson(*data);
    if (!mapped) return;
    manager.SetSdkAdNetworkConfig(std::move(mapped));
    const auto model = manager.SdkAdNetworkConfig();
    auto& defaults = UserDefaultManage::ShareInstance();
    if (!model || defaults.GetValueForKey(kFirstInstallSkan)) return;
    // The marker is stored even when the switch is off: registration is tried once per install.
    defaults.SetValue(kFirstInstallSkan, kFirstInstallSkan);
    if (model->installVerSwitch == 1 && platform::phone::Device::SystemVersionAtLeast(11, 3)) {
      defaults.SetValue(DateUtil::GetNowTimestamp(), kFirstInstallSkanTime);
      platform::phone::AdServices::RegisterAppForAdNetworkAttribution();
    }
  });
}

}  // namespace accountsdk
