#pragma once

// The overseas road's login exchanges without a panel: the login with the device's quick
// account, the token check of a stored login record, and the region flag ("area") that a new
// account's requests carry. Its twin QuicklyRegisterService registers quick accounts.
//
//   QuicklyLoginService::MobileCheckLogin(SqlUtil::GetForeignDataFromDb(),
//       [](const QVUserInfoModel& r) { if (r.checkBool) ... });   // on the main queue
//
// Every exchange is an asynchronous signed form POST (with the loading indicator) to the
// region's login base, "login/" and the configured endpoint name (the built-in name when the
// online configuration has none). Each reply, or its absence (status "0"), is turned into a
// QVUserInfoModel and the accepted account stored; both happen on the main queue, one reply
// after the other, so the account store is never written from two threads at once. Without a
// result block nothing is converted or stored. Nothing here shows a message: the callers word
// refusals. Tokens and passwords are kept only in the keychain records and never logged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "platform/phone/types.h"

namespace accountsdk {

using UserInfoResult = std::function<void(const QVUserInfoModel&)>;

class QuicklyLoginService {
 public:
  // Keychain keys of the remembered external account (the "_temp" pair is what the last flow
  // wrote, moved to the other pair by the facade's login pipeline).
  static constexpr const char* kThirdNameKey = "qv_third_acountName_key";
  static constexpr const char* kThirdTypeKey = "qv_third_acountType_key";
  static constexpr const char* kThirdNameTempKey = "qv_third_acountName_key_temp";
  static constexpr const char* kThirdTypeTempKey = "qv_third_acountType_key_temp";

  // The login with the stored quick-account record: through the registration request while
  // the record carries a timestamp (it signs the same account in again), else the quick login.
  static void LoginInAuto(const LoginBean& quickRecord, UserInfoResult result);
  // The quick account's password login.
  static void MobileLogin(const LoginBean& record, UserInfoResult result);
  // The token check of a stored record (with a timestamp: the new check, with the region flag).
  static void MobileCheckLogin(LoginBean record, UserInfoResult result);
  static void SdkCheckLoginWithURL(const std::string& url, const LoginBean& record,
                                   UserInfoResult result);

  // The region flag: "1" with the SIM check off (checkSim absent, empty or "0"), else the SIM's
  // country ("0" the mainland), else the outside page's probe ("1" for HTTP 200 within 6 s).
  // `done` runs at once, or on the probe's queue.
  static void RegionFlag(std::function<void(const std::string&)> done);
  // The probe alone.
  static void HandleNoSimCard(std::function<void(const std::string&)> done);

  // A login or check reply read without storing anything: the account of a reply whose
  // "status" is "1" (its "message" a JSON text, the bind list turned into the mask), else a
  // model with the reply's status ("0" for no reply or an empty one).
  static QVUserInfoModel ReadReply(const std::optional<platform::phone::Value>& reply,
                                   bool* accepted);
  // Reply conversions (no reply: status "0"); they store the accepted account.
  static QVUserInfoModel GetBeanByDict(const std::optional<platform::phone::Value>& reply,
                                       LoginBean record);
  static QVUserInfoModel GetCheckBeanByDict(const std::optional<platform::phone::Value>& reply,
                                            const LoginBean& record);

  // The online configuration's endpoint name of that field, else its built-in name.
  static std::string EndpointName(std::string_view field);
  // The region's login base (loginUrl in the mainland, else fLoginUrl), "login/" and the name.
  static std::string LoginAddress(std::string_view field);
  // Empties the remembered external account (both pairs).
  static void ForgetThirdAccount();
  // Posts a form (with the loading indicator) and hands the parsed reply, or nothing after a
  // failure, to `onMain` on the main queue. Nothing is sent without a form (a missing salt).
  using ReplyHandler = std::function<void(const std::optional<platform::phone::Value>&)>;
  static void PostForm(const std::string& url, const std::optional<std::string>& form,
                       ReplyHandler onMain);
  // PostForm whose reply is converted and handed to `result`; without a result nothing is
  // converted (and so nothing stored).
  using Convert = std::function<QVUserInfoModel(const std::optional<platform::phone::Value>&)>;
  static void Send(const std::string& url, const std::optional<std::string>& form, Convert convert,
                   UserInfoResult result);
};

}  // namespace accountsdk
