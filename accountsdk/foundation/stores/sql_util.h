#pragma once

// The SDK's account store (no database, despite the name): login records, the temporary
// account's name, remembered passwords, the device identifier and other values as keychain
// items through KeychainUtil; the remembered user names and phones as lists in the user
// defaults. Any thread.
//
//   LoginBean bean = SqlUtil::GetChnDataFromDb();      // a LoginBean::Init with the stored fields
//   SqlUtil::SaveChnLoginData(bean);                   // false when the keychain refused it
//   SqlUtil::SaveUserName("player1");                  // the list keeps the last 8, oldest first
//
// Remembered passwords live only in the keychain item "userPwdDict", never in the user defaults
// or a log; a copy that earlier versions left in the user defaults is moved (or, when the
// keychain already holds the dictionary, deleted) on first use.
//
// The mainland login record ("ChnUserInfo") is read by many (the post-login counters, the
// request headers, the panels), so it keeps no password: its "userpwd" is kPasswordMarker when
// the login used a password and empty after a code or one-tap login. A save moves any other
// password text (a caller's, or an earlier version's record read back) into "userPwdDict" under
// the record's user name; the guest account's password stays in its own record
// ("ChnFastUserInfo"), which the guest login reads. The token stays in the record: the
// automatic login needs it, and logout deletes the record.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accountsdk/foundation/stores/login_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

class SqlUtil {
 public:
  static constexpr const char* kChnUserInfo = "ChnUserInfo";
  static constexpr const char* kChnFastUserInfo = "ChnFastUserInfo";
  static constexpr const char* kForeignUserInfo = "ForeignUserInfo";
  static constexpr const char* kForinFastUserInfo = "ForinFastUserInfo";
  static constexpr const char* kUserInfo = "userInfo";
  static constexpr const char* kFastUserInfo = "FastUserInfo";
  static constexpr const char* kTempUserName = "templetUsername";
  static constexpr const char* kUuid = "QVSDKUUID";
  static constexpr const char* kThirdAccountName = "qv_third_acountName_key";
  static constexpr const char* kThirdAccountType = "qv_third_acountType_key";
  static constexpr const char* kUserPwdDict = "userPwdDict";
  static constexpr const char* kUserNameArr = "userNameArr";
  static constexpr const char* kPhoneArr = "phoneArr";
  static constexpr std::size_t kMaxRemembered = 8;
  // The mainland record's "userpwd" after a login with a password; no password text.
  static constexpr const char* kPasswordMarker = "keychain:userPwdDict";

  // Mainland regular account; the save sets the bean's absent age to "0" and stores it, with
  // the password replaced by the marker (above).
  static LoginBean GetChnDataFromDb();
  static bool SaveChnLoginData(LoginBean& bean);
  static bool ClearChnLoginData();
  // Mainland guest account.
  static LoginBean GetChnFastUserDataFromDb();
  static bool SaveChnFastUserData(const LoginBean& bean);
  // Deletes both current guest records (not the earlier-version one).
  static bool ClearFastUserData();
  // Overseas regular account; a save with bind "0" forgets the remembered external account.
  static LoginBean GetForeignDataFromDb();
  static bool SaveForeignLoginData(const LoginBean& bean);
  static bool ClearForeignLoginData();
  // Overseas guest account.
  static LoginBean GetForeignFastUserDataFromDb();
  static bool SaveForeignFastUserData(const LoginBean& bean);
  // The records of earlier SDK versions.
  static LoginBean GetDataFromDb();
  static bool SaveLoginData(const LoginBean& bean);
  static bool ClearLoginData();
  static LoginBean GetFastUserDataFromDb();
  static bool SaveFastUserData(const LoginBean& bean);

  // False, storing nothing, for the mainland guest's own name.
  static bool SaveUserName(std::string_view name);
  static bool SavePhone(std::string_view phone);
  static bool DeleteUserName(std::string_view name);
  static bool DeletePhone(std::string_view phone);
  static std::optional<std::vector<std::string>> GetUserNameFromDb();
  static std::optional<std::vector<std::string>> GetPhoneFromDb();

  // False, storing nothing, for the earlier-version guest's name or when the keychain fails.
  static bool SaveUserPwd(const platform::phone::Secret& password, std::string_view name);
  static std::optional<std::map<std::string, platform::phone::Secret>> GetUserPwdFromDb();
  static bool DeleteUserPwd(std::string_view name);

  static bool SaveTempUserName(std::string_view name);
  static std::optional<std::string> GetTempUserName();
  static bool SetUUID(std::string_view identifier);
  static std::optional<std::string> GetUUID();
  static bool SetSQLValue(const platform::phone::Value& value, std::string_view key);
  static std::optional<platform::phone::Value> GetSQLValueForKey(std::string_view key);
};

}  // namespace accountsdk
