#pragma once

// The one place where the SDK keeps its configuration:
// - the local configuration: the application's property list "quorvel_Config.plist", read once
//   when the manager is made;
// - the online configuration: base URLs, paths, switches and keys, downloaded as a signed and
//   enciphered file from the publisher's configuration host (over HTTPS only), else the cached
//   copy of the last verified reply, else the table built into the SDK;
// - the SKAdNetwork details, from the advertising API;
// - the captcha mode, from the captcha service.
//
//   auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();   // never null
//   if (config->catchAllRequest) ...
//
// The online file is {"token": 32 lower-case hex digits, "config": hex text}: the token is the
// MD5 of the "config" text followed by the suffix the SDK and the host share (the setting
// "sdk.config_token_suffix"); "config" is the record's JSON text enciphered with single DES
// (ECB, PKCS#7) under the setting "sdk.des_key". The cache, "SDKCONFIG/config.json" in the
// documents, is a property list of the whole reply as it arrived, and only a reply that passed
// the token check is written there, so a bad reply never replaces a good cache. Neither the
// deciphered text nor the record is ever logged.
//
// Result codes of one download attempt: 0 verified with a loginUrl, -1 failed verification (or
// no JSON object, or nothing deciphered), -3 verified without loginUrl, a platform error's code
// + 256 (a time-out, -1001, gives -745; a refused non-HTTPS address is the bad-URL code -1000
// + 256), an HTTP status other than 200 + 512 (404 gives 916).
//
// The records are replaced as a whole under a lock, so readers on any thread see either the old
// or the new one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "accountsdk/foundation/config/qv_local_config_model.h"
#include "accountsdk/foundation/config/qv_sdk_config_model.h"
#include "accountsdk/foundation/config/sk_ad_network_model.h"
#include "platform/phone/types.h"

namespace accountsdk {

class QVSDKConfigManager {
 public:
  static constexpr int32_t kVerified = 0;
  static constexpr int32_t kVerificationFailed = -1;
  static constexpr int32_t kNoLoginUrl = -3;
  static constexpr int32_t kErrorOffset = 256;
  static constexpr int32_t kStatusOffset = 512;
  static constexpr int kAttempts = 3;
  static constexpr double kRequestTimeoutSeconds = 2;
  // The advertising configuration's post (longer on the login hosts) and the SKAdNetwork query.
  static constexpr double kAdConfigTimeoutSeconds = 10;
  static constexpr double kAdConfigLoginHostTimeoutSeconds = 25;
  static constexpr double kSkanTimeoutSeconds = 2;
  static constexpr const char* kFirstInstallSkan = "QV_FIRST_INSTALL_SKADNETWORK";
  static constexpr const char* kFirstInstallSkanTime = "QV_FIRST_INSTALL_SKADNETWORK_TIME";

  static QVSDKConfigManager& ShareInstance();

  const QVLocalConfigModel& LocalConfig() const { return localConfig_; }
  // The local configuration's game code and channel number for the decided region: the
  // mainland's values in the mainland, the overseas ones elsewhere (QuorvelSDK's class getters,
  // for the bands below the facade's faces).
  std::optional<std::string> QuorvelGame() const;
  std::optional<std::string> ChannelNo() const;

  // The online configuration; an empty record stands for an absent one. Never null.
  std::shared_ptr<const QVSDKConfigModel> SdkOnlineConfig() const;
  void SetSdkOnlineConfig(QVSDKConfigModel record);
  // Changes one copy and puts it in place (setOpenOversea:, setTrackingVersion: and the like).
  void UpdateSdkOnlineConfig(const std::function<void(QVSDKConfigModel&)>& change);
  // Null until the advertising API answers.
  std::shared_ptr<const SKAdNetworkModel> SdkAdNetworkConfig() const;
  void SetSdkAdNetworkConfig(std::optional<SKAdNetworkModel> model);
  // Absent until the captcha service answers, then "1" or the service's value.
  std::optional<std::string> CaptchaMode() const;
  void SetCaptchaMode(std::optional<std::string> mode);

  // Asks for the captcha mode, downloads the online file (up to three attempts of two seconds,
  // blocking the calling thread), else falls back to the cache and the built-in table. The last
  // attempt's code.
  int32_t LoadALLSDKConfig();
  // The file's address for the current region (HTTPS hosts of the settings).
  std::string ConfigFileUrl() const;
  // Queries the captcha mode (asynchronous): "1", then the service's value when it says "1".
  void LoadCaptchaMode();
  // Posts the advertising-configuration query (asynchronous; the answer is only logged).
  void GetAdConfig();
  // Queries the SKAdNetwork details (asynchronous) unless isCloseSKAdNetwork says otherwise;
  // the first answer of the installation may register the application for attribution.
  void GetSkanDetail();

  // Verifies the reply's token; when it matches and "config" deciphers into a JSON object, that
  // record replaces the online configuration. Whether it did.
  bool DecryptionConfig(const platform::phone::Value& reply);
  // DealWithConfigMode of the record, and when that is 0 the settings step.
  int32_t SetConfigValue(const QVSDKConfigModel& record);
  // -3 when the record has no loginUrl, else 0.
  static int32_t DealWithConfigMode(const QVSDKConfigModel& record);
  // Deciphers the online record's kochavaKey (files carry it enciphered).
  void ConfigSetting();
  // DES hex text deciphered with the setting "sdk.des_key"; nothing on failure.
  static std::optional<std::string> DecryptDes(const std::optional<std::string>& hex);

  // The verified cache, else the built-in table.
  void LoadFromFile();
  // Writes the reply as the cache file (the caller has verified it).
  bool SaveConfigFile(const platform::phone::Value& reply);
  // Deletes the folder "SDKCONFIG" with the cache file.
  void RemoveLocalConfigFile();
  // Writes the built-in table into the online configuration.
  void ConfigFromCode();

  static std::filesystem::path ConfigDirectory();
  static std::filesystem::path ConfigFilePath();

  // Back to a new process's manager, reading the local configuration from `propertyList`
  // (nullopt: the main bundle's). Not while other threads use the manager.
  static void ResetForTesting(std::optional<std::filesystem::path> propertyList = std::nullopt);

 private:
  explicit QVSDKConfigManager(const std::optional<std::filesystem::path>& propertyList);

  const QVLocalConfigModel localConfig_;
  mutable std::mutex mutex_;
  std::shared_ptr<const QVSDKConfigModel> sdkOnlineConfig_;
  std::shared_ptr<const SKAdNetworkModel> sdkAdNetworkConfig_;
  std::optional<std::string> captchaMode_;
};

}  // namespace accountsdk
