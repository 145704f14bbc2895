#pragma once

// The login record: the request record every login request takes its parameters from, and the
// stored login record the account store keeps in the keychain. Absent fields are nothing; the
// password (in its transport form, DES-encrypted hex) and the token are secrets and print as
// "***".
//
// The builders read the record and never change it. They take the request's surroundings (the
// device serial, the member number, the configuration version, the facade's game and channel,
// the signing salt and the Shanghai date) as one `LoginRequestFacts`, which the facade's band
// gathers (LoginFacts::For in accountsdk/foundation/faces):
//
//   LoginBean bean = LoginBean::Init();
//   bean.username = "13800000000";
//   Value body = bean.CreateSDKLoginParamsNew(LoginFacts::For(bean));   // encrypted JSON body
//   std::optional<std::string> form = bean.CreatePostParams(LoginFacts::For(bean));
//
// JSON sets leave absent values out. Signed forms write every element, an absent value as
// "(null)" (the account service expects that text), each name and value percent-encoded; the
// signatures are taken over the raw values. A signed builder gives nothing when the signing salt
// is missing from the settings.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

// What the login builders need beyond the record.
struct LoginRequestFacts {
  // The advertising identifier and the device identifier joined by "|"; "" when absent.
  std::string serial;
  // The member number the "ZUNID" table keeps for the record's user name; "" when none.
  std::string zunid;
  // The online configuration's version when present and non-empty, else 1.
  int64_t configVersion = 1;
  // The application's short version and bundle identifier.
  std::optional<std::string> appShortVersion;
  std::optional<std::string> packageName;
  // The record's user name is the device's guest account.
  bool isFast = false;
  // The facade's game code and channel number (the region's local configuration).
  std::optional<std::string> facadeGame;
  std::optional<std::string> facadeChannelNo;
  std::optional<platform::phone::Secret> signSalt;
  // Today as "yyyyMMdd" in Shanghai time.
  std::string date;
};

struct LoginBean {
  // The text a signed form carries for an absent value.
  static constexpr const char* kNullText = "(null)";

  // The account id (the service's "sid").
  std::optional<std::string> userid;
  std::optional<std::string> username;
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> channelNo;
  std::optional<std::string> game;
  std::optional<platform::phone::Secret> token;
  std::optional<std::string> bind;
  // The application's short version and build number, set by Init (the names are swapped on
  // purpose: the servers read them so).
  std::optional<std::string> versionCode;
  std::optional<std::string> versionName;
  std::optional<std::string> timestamp;
  std::optional<std::string> age;
  // "mt" (code sent to the phone) or "mo" (the player sent an upstream SMS).
  std::optional<std::string> type;
  // The calling code with its "+".
  std::optional<std::string> area;

  // A record with versionCode and versionName from the main bundle.
  static LoginBean Init();
  // Adds the values every login's and check's JSON set shares: game, channelNo, serial, os,
  // zunid, versionCode, versionName, checkAuth (absent game or channel left out).
  static void PutCommon(platform::phone::Value& set, const std::optional<std::string>& game,
                        const std::optional<std::string>& channelNo,
                        const LoginRequestFacts& facts);

  // The token, or the empty text while none is set; the same for the binding state.
  platform::phone::Secret Token() const;
  std::string Bind() const;

  // Encrypted JSON bodies: account-password ("sdk/login.do"), guest ("sdk/guest_login.do"),
  // SMS code ("sdk/code_login.do") and one-tap ("sdk/onclick_login.do") logins.
  platform::phone::Value CreateSDKLoginParamsNew(const LoginRequestFacts& facts) const;
  platform::phone::Value CreateSDKGuestLoginParams(const LoginRequestFacts& facts) const;
  platform::phone::Value CreateCaptchaLoginMoParamsNew(const std::string& code,
                                                       const LoginRequestFacts& facts) const;
  platform::phone::Value CreatOneKeyLoginParamsNew(const std::string& phoneToken,
                                                   const std::string& carrier,
                                                   const std::string& authCode,
                                                   const LoginRequestFacts& facts) const;

  // Signed forms: the account login and registration form, the check-login form, and the
  // signed variants of the four JSON requests and of the token check.
  std::optional<std::string> CreatePostParams(const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateNewForeignParams(const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateSDKLoginParams(const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateCaptchaLoginParams(const std::string& code,
                                                      const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateCaptchaLoginMoParams(const std::string& code,
                                                        const LoginRequestFacts& facts) const;
  std::optional<std::string> CreatOneKeyLoginParams(const std::string& phoneToken,
                                                    const std::string& carrier,
                                                    const std::string& authCode,
                                                    const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateForeignParams(const LoginRequestFacts& facts) const;

  // The user-id signature MD5("(" userid "%" salt "%" date ")"); both give the same value.
  std::optional<std::string> CreateKey(const LoginRequestFacts& facts) const;
  std::optional<std::string> CreateCookie(const LoginRequestFacts& facts) const;
};

}  // namespace accountsdk
