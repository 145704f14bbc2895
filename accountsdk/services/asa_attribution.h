#pragma once

// Search-ads attribution, once per installation, one class per region.
//
// ASAAttribution (mainland) finds whether the installation came from a search ad: from system
// 14.3 on the platform's attribution token (up to eight attempts at once), exchanged at the ads
// API for the campaign data; below 14.3 the legacy attribution details. The campaign fields
// become the attribution text {"extend": "<JSON of the campaign fields>"} (both pretty-printed,
// every field a text, a missing one ""), which goes out as the value of the activation log: the
// CAID query first, then the facade's event report ("EncodeLogMonitor", key "1"). Every failure
// (the online isCloseASAAttribution "1", no token, a failed or unsuccessful exchange, no
// details, tracking refused below 14.3) still sends the activation log, with "". A token error
// goes to the attribution error log once, the latest one any attempt reported.
//
//   ASAAttribution::Run();   // a new instance, alive until its activation step has run
//
// ADClientManage (overseas): the legacy attribution details with the game and device fields and
// a signature (MD5 of game code, the setting "sdk.adclient_salt" and the date), posted as one
// form field "params" to the log-monitor service; a failed post is tried three times more on a
// serial queue, and when all fail the parameters are kept in the keychain
// (QUORVEL_ADCLIENT_PARAMS), which a later successful first post deletes. An error in the
// details ends the flow silently.
//
//   ADClientManage::ShareInstance().RequestAttributionDetails();
//
// Tokens, device identifiers and the parameters are never logged, only their lengths.

#include <memory>
#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class ASAAttribution : public std::enable_shared_from_this<ASAAttribution> {
 public:
  // Token attempts after the first, without waiting in between.
  static constexpr int kMoreTokenAttempts = 7;
  static constexpr double kExchangeTimeoutSeconds = 20;
  static constexpr const char* kReportChannel = "EncodeLogMonitor";
  static constexpr const char* kActivateKey = "1";

  // Runs the mainland flow on a new instance.
  static void Run();
  static std::shared_ptr<ASAAttribution> Make();

  void AsaAttribution();
  void RequestServerWithToken(const std::string& token);
  void GetCaidAndPostActivate(const std::string& attribution);

  // The attribution text of the ads API's "data" (token path) and of the legacy details.
  static std::string TokenAttributionText(const platform::phone::Value& data);
  static std::string LegacyAttributionText(const platform::phone::Value& details);
  static platform::phone::Value GetNilValue(const platform::phone::Value& object, const char* name);

 private:
  ASAAttribution() = default;
};

class ADClientManage {
 public:
  static constexpr const char* kParamsKey = "QUORVEL_ADCLIENT_PARAMS";
  // The path when the online configuration has no iLogADClient.
  static constexpr const char* kDefaultPath = "sdk_log!mdSearchAdData.action";
  static constexpr int kRetries = 3;
  // A retry waits for its exchange at most this long.
  static constexpr double kAttemptWaitSeconds = 30;

  static ADClientManage& ShareInstance();

  void RequestAttributionDetails();
  void PostADClientLogWithAttributionDetails(const platform::phone::Value& details);
  // The parameters' JSON text; nothing without the signing salt.
  static std::optional<std::string> GetParams(const platform::phone::Value& details);
  static std::string JsonFromDic(const platform::phone::Value& dictionary);
  void PostADClientLogWithParams(const std::string& params);
  void PostFailADLogThreeTimes(const std::string& params);
  static void DealSuccessResponse();
  static void DealFailResponse(const std::string& params);
  // "2021-03-04T05:06:07Z" → "2021-03-04 05:06:07".
  static std::string ConvertDate(std::string date);
  static std::string Url();

 private:
  ADClientManage() = default;
};

}  // namespace accountsdk
