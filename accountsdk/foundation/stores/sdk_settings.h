#pragma once

// The SDK's cipher keys, read from the settings that the deployment provides (never from the
// code): "sdk.aes_key" and "sdk.aes_iv" (16-character texts), "sdk.des_key" (the DES key text).
// A missing key gives nothing, with one clear error in the log per read; the operation that
// needs it then fails.
//
//   std::optional<AesKeyBytes> key = SdkSettings::AesKey();

#include <array>
#include <cstdint>
#include <optional>

#include "platform/phone/secret.h"

namespace accountsdk {

using AesKeyBytes = std::array<uint8_t, 16>;

class SdkSettings {
 public:
  static constexpr const char* kAesKeySetting = "sdk.aes_key";
  static constexpr const char* kAesIvSetting = "sdk.aes_iv";
  static constexpr const char* kDesKeySetting = "sdk.des_key";

  // The key text as UTF-8 bytes, zero-padded (or cut) to 16 bytes.
  static std::optional<AesKeyBytes> AesKey();
  static std::optional<AesKeyBytes> AesIv();
  static constexpr const char* kConfigTokenSuffixSetting = "sdk.config_token_suffix";
  static constexpr const char* kSkanHmacKeySetting = "sdk.skan_hmac_key";
  static constexpr const char* kLogmonitorSaltSetting = "sdk.logmonitor_salt";

  static std::optional<platform::phone::Secret> DesKey();
  static std::optional<platform::phone::Secret> ConfigTokenSuffix();
  static std::optional<platform::phone::Secret> SkanHmacKey();
  static std::optional<platform::phone::Secret> LogmonitorSalt();
};

}  // namespace accountsdk
