#include "accountsdk/foundation/stores/sdk_settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/logging.h"
#include "platform/phone/settings.h"

namespace accountsdk {
namespace {

std::optional<platform::phone::Secret> Required(const char* name) {
  auto secret = platform::phone::Settings::Get().FindSecret(name);
  if (!secret) {
    base::GetLogger("SdkSettings")
        ->error("the setting {} is missing: the SDK cannot encrypt, decrypt or sign without it",
                name);
  }
  return secret;
}

std::optional<AesKeyBytes> Padded(const char* name) {
  const auto secret = Required(name);
  if (!secret) return std::nullopt;
  AesKeyBytes bytes{};
  const auto text = secret->RevealBytes();
  std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
  return bytes;
}

}  // namespace

std::optional<platform::phone::Secret> SdkSettings::Key(const char* setting) {
  return Required(setting);
}

bool SdkSettings::IsGameOf(const char* setting, const std::optional<std::string>& game) {
  const std::string named = platform::phone::Settings::Get().String(setting);
  return game && !named.empty() && *game == named;
}

std::optional<AesKeyBytes> SdkSettings::AesKey() { return Padded(kAesKeySetting); }
std::optional<AesKeyBytes> SdkSettings::AesIv() { return Padded(kAesIvSetting); }
std::optional<platform::phone::Secret> SdkSettings::DesKey() { return Required(kDesKeySetting); }
std::optional<platform::phone::Secret> SdkSettings::ConfigTokenSuffix() {
  return Required(kConfigTokenSuffixSetting);
}
std::optional<platform::phone::Secret> SdkSettings::SkanHmacKey() {
  return Required(kSkanHmacKeySetting);
}
std::optional<platform::phone::Secret> SdkSettings::LogmonitorSalt() {
  return Required(kLogmonitorSaltSetting);
}

std::optional<platform::phone::Secret> SdkSettings::SignSalt() {
  return Required(kSignSaltSetting);
}

}  // namespace accountsdk
