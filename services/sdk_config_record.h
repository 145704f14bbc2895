#pragma once

// The account SDK's online configuration as these services publish it: the record the SDK
// fetches from the configuration host at every start, and the signed, enciphered file it
// arrives in. The record names this machine's hosts (taken from the deployment's SDK settings,
// the same addresses the SDK's built-in table would use), the request paths the account
// service answers, turns guest login on, since the account service registers and signs in
// guests, and the heartbeat on, by which the account service counts a guest's play time. The
// file is {"token", "config"}: "config" is the record's JSON text under DES (ECB,
// PKCS#7) with the deployment's "des_key", as lower-case hex; "token" the MD5 (lower-case hex)
// of "config" followed by the deployment's "config_token_suffix". No key is built in: both
// are made with the deployment and kept in its file.
//
//   const Json record = SdkConfigRecord::FromDeployment(deployment["sdk"]);
//   const std::string file = SdkConfigRecord::Seal(record, desKey, suffix);
//   if (SdkConfigRecord::IsFilePath(request.path)) ...

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services {

class SdkConfigRecord {
 public:
  // The file's name under the game code: mainland, then overseas (the overseas host's base
  // ends in "oversea/").
  static constexpr const char* kMainlandFile = "210009_config_20200415.json";
  static constexpr const char* kOverseasFile = "410001_config_20200415.json";

  // The record for a deployment whose SDK settings are `sdk` ("login_host" and the other
  // "*_host" addresses). An address the settings lack is left out of the record.
  static nlohmann::json FromDeployment(const nlohmann::json& sdk);
  // The file's JSON text; empty when the record cannot be enciphered.
  static std::string Seal(const nlohmann::json& record, const std::string& desKey,
                          const std::string& tokenSuffix);
  // Whether a path on the configuration host (without its leading "/") asks for the file:
  // "<game>/210009_config_20200415.json" or "oversea/<game>/410001_config_20200415.json".
  static bool IsFilePath(std::string_view path);
};

}  // namespace services
