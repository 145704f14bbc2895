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
#include <string>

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

  // Game codes of the maker's other games that some reports treat apart (absent: none): the
  // system name before the version in "osVer"; the channel number, or "quorvel_", before the
  // user id in a registration log's "accountName"; purchases always in US dollars.
  static constexpr const char* kSystemNameGameSetting = "sdk.system_name_game";
  static constexpr const char* kChannelAccountGameSetting = "sdk.channel_account_game";
  static constexpr const char* kPrefixedAccountGameSetting = "sdk.prefixed_account_game";
  static constexpr const char* kUsdPurchaseGameSetting = "sdk.usd_purchase_game";
  // The login results' "age" keeps the type the account service sent (else it is a text).
  static constexpr const char* kTypedAgeGameSetting = "sdk.typed_age_game";
  // Whether the game code is the one the setting names.
  static bool IsGameOf(const char* setting, const std::optional<std::string>& game);

  // The reports' and services' salts and keys: the consent log's 13-character salt, the word
  // filter's 8-character signing salt and 16-character list key, the analytics app id (32 hex
  // digits) and its 12-character user-name salt.
  static constexpr const char* kGdprSaltSetting = "sdk.gdpr_salt";
  static constexpr const char* kWordFilterSaltSetting = "sdk.wordfilter_salt";
  static constexpr const char* kWordListKeySetting = "sdk.wordlist_key";
  static constexpr const char* kAnalyticsAppIdSetting = "sdk.analytics_app_id";
  static constexpr const char* kAnalyticsUserSaltSetting = "sdk.analytics_username_salt";
  // The overseas search-ads log's 9-character signing salt.
  static constexpr const char* kAdClientSaltSetting = "sdk.adclient_salt";
  // The 7-character salt of the login and phone requests' signatures (shared with the account
  // service), and the customer-service VIP lookup's 7-character signing salt.
  static constexpr const char* kSignSaltSetting = "sdk.sign_salt";
  static constexpr const char* kVipSaltSetting = "sdk.vip_salt";
  // Any of the key settings above; nothing (with the error line) when it is missing.
  static std::optional<platform::phone::Secret> Key(const char* setting);

  static std::optional<platform::phone::Secret> DesKey();
  static std::optional<platform::phone::Secret> ConfigTokenSuffix();
  static std::optional<platform::phone::Secret> SkanHmacKey();
  static std::optional<platform::phone::Secret> LogmonitorSalt();
  static std::optional<platform::phone::Secret> SignSalt();
};

}  // namespace accountsdk
