#pragma once

// The outcome of one external-account sign-in (Facebook, Game Center, Twitter, Sign in with
// Apple), the same record whatever the platform: the account's id, name and token and its
// platform's proof values, or why there is none.
//
//   if (account.netCode == QVThirdAccount::kObtained) Bind(account);
//   else if (account.netCode == QVThirdAccount::kCancelled) ...;   // else: errorCode
//
// The token, the authorization code and the proof values (a Twitter token secret, a Game
// Center signature and salt) are secrets: they go only into the request that needs them and
// are never logged or stored.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct QVThirdAccount {
  static constexpr uint64_t kObtained = 1;
  static constexpr uint64_t kFailed = 2;
  // The platform reported an error (Facebook, Game Center).
  static constexpr uint64_t kPlatformError = 3;
  static constexpr uint64_t kCancelled = 4;

  std::optional<std::string> userID;
  std::optional<std::string> userName;
  // No adapter fills it.
  std::optional<std::string> userAccount;
  std::optional<platform::phone::Secret> token;
  // Every attempt starts failed.
  uint64_t netCode = kFailed;
  // Twitter: "authTokenSecret"; Game Center: "signature", "salt" (Base64), "publicKeyUrl",
  // "timestamp" (a number). Null: none.
  platform::phone::Value otherDict;
  int64_t errorCode = 0;
  std::optional<std::string> email;
  std::optional<std::string> givenName;
  std::optional<std::string> familyName;
  std::optional<platform::phone::Secret> authorizationCode;
};

}  // namespace accountsdk
