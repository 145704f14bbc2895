#pragma once

// The account SDK's login result, read from the "LoginCallBack" message's JSON text: one text
// field per key of the SDK's login message (a key the text lacks stays empty).
//
//   LoginResult r = LoginResult::FromJson(text);      // throws std::invalid_argument if not JSON
//   if (r.status == LoginResult::kSuccessStatus) { ... }
//   std::string reportKey = r.AccountKey() + r.AccountId();
//
// The bridge reads three fields by their place in the record: the first (the status), the fourth
// (the account type key that picks the login-key views) and the tenth (the user id within that
// account type, appended to the account key for reports).
//
// The record carries the session token and the pay token: never log it or any field of it.

#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/core/json_utility.h"

namespace frontend {

struct LoginResult {
  // The status of a successful login (also the mode literal of the device-information query).
  static constexpr std::string_view kSuccessStatus = "1";

  std::string status;        // 1
  std::string token;         // 2
  std::string game;          // 3
  std::string type;          // 4: the account type key
  std::string userName;      // 5
  std::string age;           // 6
  std::string statusCode;    // 7
  std::string realNameAuth;  // 8
  std::string adult;         // 9
  std::string userId;        // 10: the user id within the account type
  std::string isGuest;
  std::string isSetPwd;
  std::string isCodeLogin;
  std::string guestUpgrade;
  std::string openKey;
  std::string payToken;
  std::string userKey;
  std::string pf;
  std::string pfKey;
  std::string memo;
  std::string sessionId;
  std::string sessionType;
  std::string bind;
  std::string nickName;
  std::string channelNo;
  std::string serverId;
  std::string warnEndDate;
  std::string usableTime;
  std::string destroyTip;
  std::string tip;
  std::string mmid;

  const std::string& Status() const { return status; }
  const std::string& AccountKey() const { return type; }
  const std::string& AccountId() const { return userId; }

  // Throws std::invalid_argument (the engine's ArgumentException) for a text that is not a JSON
  // object. A message of that text never reaches a log.
  static LoginResult FromJson(std::string_view text);

  friend bool operator==(const LoginResult&, const LoginResult&) = default;

  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    using R = LoginResult;
    return std::make_tuple(
        JsonField("status", &R::status), JsonField("token", &R::token), JsonField("game", &R::game),
        JsonField("type", &R::type), JsonField("userName", &R::userName), JsonField("age", &R::age),
        JsonField("statusCode", &R::statusCode), JsonField("realNameAuth", &R::realNameAuth),
        JsonField("adult", &R::adult), JsonField("userId", &R::userId),
        JsonField("isGuest", &R::isGuest), JsonField("isSetPwd", &R::isSetPwd),
        JsonField("isCodeLogin", &R::isCodeLogin), JsonField("guestUpgrade", &R::guestUpgrade),
        JsonField("openKey", &R::openKey), JsonField("payToken", &R::payToken),
        JsonField("userKey", &R::userKey), JsonField("pf", &R::pf), JsonField("pfKey", &R::pfKey),
        JsonField("memo", &R::memo), JsonField("sessionId", &R::sessionId),
        JsonField("sessionType", &R::sessionType), JsonField("bind", &R::bind),
        JsonField("nickName", &R::nickName), JsonField("channelNo", &R::channelNo),
        JsonField("serverId", &R::serverId), JsonField("warnEndDate", &R::warnEndDate),
        JsonField("usableTime", &R::usableTime), JsonField("destroyTip", &R::destroyTip),
        JsonField("tip", &R::tip), JsonField("mmid", &R::mmid));
  }
};

// The SDK's device information, read from its JSON text the same way.
struct DeviceInfoRecord {
  std::string imei;
  std::string idfa;
  std::string mac;
  std::string terminInfo;  // 4
  std::string battery;
  std::string osVer;  // 6
  std::string ip;     // 7
  std::string oaid;
  std::string new_version;
  std::string new_caid;
  std::string last_version;
  std::string last_caid;

  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    using R = DeviceInfoRecord;
    return std::make_tuple(
        JsonField("imei", &R::imei), JsonField("idfa", &R::idfa), JsonField("mac", &R::mac),
        JsonField("terminInfo", &R::terminInfo), JsonField("battery", &R::battery),
        JsonField("osVer", &R::osVer), JsonField("ip", &R::ip), JsonField("oaid", &R::oaid),
        JsonField("new_version", &R::new_version), JsonField("new_caid", &R::new_caid),
        JsonField("last_version", &R::last_version), JsonField("last_caid", &R::last_caid));
  }
};

}  // namespace frontend
