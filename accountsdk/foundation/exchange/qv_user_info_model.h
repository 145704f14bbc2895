#pragma once

// The result of an overseas login: the login services fill it from the account service's reply
// (each field from the member of the same name), and its login message (MjJSONString) is the
// JSON text the game receives. Texts are absent until set; checkBool starts false.
//
//   auto user = QVUserInfoModel::MjObjectWithKeyValues(replyMessage);
//   if (user.status == "1") delegate.LoginCallBack(user.MjJSONString());
//
// Tokens and the password member are never logged.

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

struct QVUserInfoModel {
  // "1" success, "0" no reply, else the service's code.
  std::optional<std::string> status;
  bool checkBool = false;
  std::optional<std::string> bind;
  std::optional<std::string> sid;
  std::optional<std::string> username;
  std::optional<std::string> userpwd;
  std::optional<std::string> token;
  std::optional<std::string> cookie;
  std::optional<std::string> timestamp;
  std::optional<std::string> openKey;
  std::optional<std::string> payToken;
  std::optional<std::string> userKey;
  std::optional<std::string> pf;
  std::optional<std::string> pfKey;
  std::optional<std::string> type;
  std::optional<std::string> memo;
  std::optional<std::string> sessionId;
  std::optional<std::string> sessionType;
  std::optional<std::string> statusCode;
  std::optional<std::string> nickName;
  std::optional<std::string> game;
  std::optional<std::string> channelNo;
  std::optional<std::string> serverId;
  // "yyyy-MM-dd".
  std::optional<std::string> warnEndDate;
  std::optional<std::string> priority;

  // A record filled from a dictionary's members of the same names (texts; a number is taken as
  // its text; checkBool from a boolean, a number or a text "1"/"true"/"YES"). A value that is
  // no object gives an empty record.
  static QVUserInfoModel MjObjectWithKeyValues(const platform::phone::Value& keyValues);
  // The same from JSON text; an empty record when it does not parse as an object (bounded).
  static QVUserInfoModel MjObjectWithKeyValues(std::string_view jsonText);

  // The value, or the empty text when absent.
  static std::string GetNilValue(const std::optional<std::string>& value);
  // The login message: exactly the 21 members of the overseas login result, every value a text
  // ("" for absent), "userId" from sid, "userName" from username, "game" and "channelNo" the
  // facade's current game code and channel number. Compact UTF-8 JSON.
  std::string MjJSONString() const;
};

}  // namespace accountsdk
