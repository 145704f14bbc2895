#include "accountsdk/services/chn_gdpr_manage.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <memory>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "base/logging.h"
#include "platform/phone/bundle.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto CHNGDPRManageLog() { return base::GetLogger("CHNGDPRManage"); }

constexpr std::size_t kMaxSwitchBytes = 1 << 20;

// Stored and not empty.
bool Present(const std::optional<Value>& v) {
  if (!v || v->is_null()) return false;
  if (v->is_string()) return !v->get_ref<const std::string&>().empty();
  if (v->is_array() || v->is_object()) return !v->empty();
  return true;
}

bool InDefaults(const char* key) {
  return Present(UserDefaultManage::ShareInstance().GetValueForKey(key));
}
void SetInDefaults(const char* key, const std::string& value) {
  UserDefaultManage::ShareInstance().SetValue(value, key);
}
void RemoveFromDefaults(const char* key) {
  UserDefaultManage::ShareInstance().RemoveValueForKey(key);
}

bool InKeychain(const char* key) { return Present(SqlUtil::GetSQLValueForKey(key)); }

// A switch entry's field as text; numbers in their JSON form.
std::optional<std::string> FieldText(const Value& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

std::optional<std::string> StoredVersion(const char* key) {
  const auto v = UserDefaultManage::ShareInstance().GetValueForKey(key);
  if (!Present(v)) return std::nullopt;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number()) return v->dump();
  return std::nullopt;
}

// One text's version against the stored one: re-shown when it is past it.
void UpdateVersion(const char* versionKey, const std::string& version, bool applies,
                   void (*showAgain)(), const char* logLine) {
  const auto stored = StoredVersion(versionKey);
  if (!stored) {
    SetInDefaults(versionKey, version);
    return;
  }
  if (applies && CHNGDPRManage::CompareVersions(version, *stored) > 0) {
    CHNGDPRManageLog()->info("{}", logLine);
    showAgain();
    SetInDefaults(versionKey, version);
  }
}

// The leading digits of a part as a number (saturating), 0 without any.
uint64_t PartValue(std::string_view part) {
  uint64_t v = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') break;
    v = v > (UINT64_MAX - 9) / 10 ? UINT64_MAX : v * 10 + static_cast<uint64_t>(c - '0');
  }
  return v;
}

}  // namespace

void CHNGDPRManage::AddPrivacy() { SetInDefaults(kPrivacyKey, kPrivacyKey); }
void CHNGDPRManage::DeletePrivacy() { RemoveFromDefaults(kPrivacyKey); }
bool CHNGDPRManage::NeedShowPrivacyProtocolView() { return !InDefaults(kPrivacyKey); }

void CHNGDPRManage::AddProtocol() { SetInDefaults(kProtocolKey, kProtocolValue); }
void CHNGDPRManage::DeleteProtocol() { RemoveFromDefaults(kProtocolKey); }
bool CHNGDPRManage::NeedShowUserProtocolView() { return !InDefaults(kProtocolKey); }

void CHNGDPRManage::AddPrivacyLog() { SqlUtil::SetSQLValue(kPrivacyLog, kPrivacyLog); }
void CHNGDPRManage::DeletePrivacyLog() { KeychainUtil::Delete(kPrivacyLog); }
bool CHNGDPRManage::NeedPostPrivacyLog() { return !InKeychain(kPrivacyLog); }

void CHNGDPRManage::AddProtocolLog() { SqlUtil::SetSQLValue(kProtocolLog, kProtocolLog); }
void CHNGDPRManage::DeleteProtocolLog() { KeychainUtil::Delete(kProtocolLog); }
bool CHNGDPRManage::NeedPostProtocolLog() { return !InKeychain(kProtocolLog); }

void CHNGDPRManage::AddShowAgainPrivacy() { SetInDefaults(kPrivacyShowAgain, kPrivacyShowAgain); }
void CHNGDPRManage::DeleteShowAgainPrivacy() { RemoveFromDefaults(kPrivacyShowAgain); }
bool CHNGDPRManage::NeedShowAgainPrivacy() { return InDefaults(kPrivacyShowAgain); }

void CHNGDPRManage::AddShowAgainProtocol() {
  SetInDefaults(kProtocolShowAgain, kProtocolShowAgain);
}
void CHNGDPRManage::DeleteShowAgainProtocol() { RemoveFromDefaults(kProtocolShowAgain); }
bool CHNGDPRManage::NeedShowAgainProtocol() { return InDefaults(kProtocolShowAgain); }

int CHNGDPRManage::CompareVersions(std::string_view a, std::string_view b) {
  while (!a.empty() || !b.empty()) {
    const auto aDot = a.find('.');
    const auto bDot = b.find('.');
    const uint64_t x = PartValue(a.substr(0, aDot));
    const uint64_t y = PartValue(b.substr(0, bDot));
    if (x != y) return x < y ? -1 : 1;
    a = aDot == std::string_view::npos ? std::string_view() : a.substr(aDot + 1);
    b = bDot == std::string_view::npos ? std::string_view() : b.substr(bDot + 1);
  }
  return 0;
}

std::string CHNGDPRManage::StaticBaseUrl() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config->staticUrl && !config->staticUrl->empty()) return *config->staticUrl;
  return SdkEndpoints::Get(SdkEndpoints::kStaticUrl);
}

void CHNGDPRManage::ApplySwitchFile(std::string_view json, const std::string& game,
                                    const std::string& appVersion) {
  const auto file = platform::phone::ParseJsonBounded(json, kMaxSwitchBytes);
  if (!file || !file->is_object()) {
    CHNGDPRManageLog()->warn("the switch file is no JSON object");
    return;
  }
  const auto it = file->find(game);
  if (it == file->end() || !it->is_object()) {
    CHNGDPRManageLog()->info("the switch file has no entry for game {}", game);
    return;
  }
  const auto privacy = FieldText(*it, "privacy");
  const auto license = FieldText(*it, "license");
  if (!privacy || !license) return;
  const auto versions = FieldText(*it, "iGameVersion");
  const bool applies = versions && !appVersion.empty() &&
                       versions->find("," + appVersion + ",") != std::string::npos;
  UpdateVersion(kPrivacyVersion, *privacy, applies, &AddShowAgainPrivacy, "需要重弹隐私协议");
  UpdateVersion(kLicenseVersion, *license, applies, &AddShowAgainProtocol, "需要重弹用户协议");
}

void CHNGDPRManage::UpdateProtocolVersion() {
  platform::phone::UrlRequest request;
  request.url = StaticBaseUrl() + kSwitchPath;
  request.timeout = kSwitchTimeoutSeconds;
  request.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
  const std::string appVersion =
      platform::phone::Bundle::Main().InfoString("CFBundleShortVersionString").value_or("");
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(request), [game, appVersion](auto data, auto response, auto error) {
        if (error || !response || response->status != 200 || !data) {
          CHNGDPRManageLog()->warn(
              "{}---{}", "updateProtocolVersion",
              error ? error->description
                    : "status " + std::to_string(response ? response->status : 0));
          return;
        }
        ApplySwitchFile(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                        game, appVersion);
      });
  task->Resume();
}

}  // namespace accountsdk
