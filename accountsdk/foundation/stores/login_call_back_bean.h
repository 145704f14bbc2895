#pragma once

// The result of every login, check and logout: the services return it to their panels, the
// panels and the facade decide on `status` and `checkBool`, and CreateJson is the one login
// result the game receives (it reads the members by name). Texts are absent until set; the
// password, token and cookie are secrets and print as "***" (the JSON carries the token: the
// game needs it).
//
//   LoginCallBackBean result;                  // every text absent, checkBool false
//   result.status = "0";                       // the services start each request so
//   result.usableTime = ReplyText::Format(data, "usableTime");   // "(null)" when missing
//   result.SetZunid("test_123");               // "123"
//   delegate.LoginCallBack(result.CreateJson());
//
// Texts taken from a service reply are the reply's value as text, a missing member the text
// "(null)" (ReplyText), which readers of the record test for.

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

// A reply member as the platform renders a value as text: a text unchanged, a number in
// decimal, a boolean "1" or "0", null "<null>", a missing member (or a reply that is no object)
// "(null)", an array or object as its JSON text.
class ReplyText {
 public:
  static constexpr const char* kMissing = "(null)";
  static std::string Format(const platform::phone::Value& reply, std::string_view member);
};

struct LoginCallBackBean {
  // Members of the JSON: 31, every one a text, "age" excepted for the games whose reply age
  // keeps its type.
  static constexpr int kJsonMembers = 31;

  std::optional<std::string> openKey;
  std::optional<std::string> payToken;
  // The account id (the reply's "sid").
  std::optional<std::string> userId;
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> userKey;
  std::optional<std::string> pf;
  std::optional<std::string> pfKey;
  // "1" success, "0" not done, "2" nothing stored to check or a cancelled login, else the
  // service's code.
  std::optional<std::string> status;
  std::optional<std::string> type;
  std::optional<std::string> memo;
  std::optional<std::string> sessionId;
  std::optional<std::string> sessionType;
  std::optional<std::string> statusCode;
  std::optional<platform::phone::Secret> token;
  std::optional<std::string> bind;
  // Read by the panels; the JSON's "userName" is always the empty text.
  std::optional<std::string> userName;
  // The member number without "test_" (SetZunid).
  std::optional<std::string> zunid;
  std::optional<std::string> nickName;
  std::optional<std::string> game;
  std::optional<std::string> channelNo;
  std::optional<std::string> serverId;
  std::optional<std::string> warnEndDate;
  // The operation logged an account in (or confirmed the stored one) and stored its record.
  bool checkBool = false;
  std::optional<std::string> adult;
  // The real-name state ("1" verified); the JSON's "realNameAuth".
  std::optional<std::string> realAuthType;
  std::optional<std::string> isGuest;
  // A text, or the reply's value unchanged for the games that keep its type.
  std::optional<platform::phone::Value> age;
  std::optional<std::string> destroyTip;
  std::optional<std::string> usableTime;
  std::optional<std::string> isSetPwd;
  std::optional<std::string> tip;
  std::optional<std::string> isCodeLogin;
  std::optional<std::string> guestUpgrade;
  std::optional<platform::phone::Secret> cookie;

  // The member number with every "test_" removed in one pass from left to right, as a
  // replace-all does (the stored member-number table keeps the full text): "testest_t_x" gives
  // "test_x".
  void SetZunid(std::string_view memberNumber);

  // A record filled from a service dictionary: `userId` from "sid", `userName` from
  // "username", every other field from the member of its own name (a number as its decimal
  // text; missing members stay absent); checkBool from a boolean, a non-zero number or the
  // texts "1"/"true"/"YES". "age" keeps its type when `keepAgeType`, else it is taken as text.
  // A value that is no object gives a fresh record.
  static LoginCallBackBean MjObjectWithKeyValues(const platform::phone::Value& keyValues,
                                                 bool keepAgeType = false);
  // The same from JSON text (bounded); a fresh record when it does not parse as an object.
  static LoginCallBackBean MjObjectWithKeyValues(std::string_view jsonText,
                                                 bool keepAgeType = false);

  // The value, or the empty text when absent.
  static std::string GetNilValue(const std::optional<std::string>& value);

  // The compact UTF-8 JSON object of the 31 members; absent values are empty texts.
  std::string CreateJson() const;
  platform::phone::Value CreateJsonValue() const;
};

}  // namespace accountsdk
