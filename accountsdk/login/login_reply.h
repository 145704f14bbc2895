#pragma once

// What the login and check services read of an account-service reply, and the post-login
// flags they leave in the user defaults for the facade's post-login steps.
//
//   LoginReply reply = LoginReply::Read(http.result);
//   if (reply.status == "0" && reply.Opened()) Use(reply.Text("sid"));
//
// A reply is {"status", "message", "data"}, "data" the Base64 of AES-encrypted JSON. Texts are
// rendered as the platform renders a value (ReplyText): a missing member reads "(null)", which
// the facade tests for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace accountsdk {

struct LoginReply {
  // The parsed reply (null when it is no JSON object), its status and message as texts.
  platform::phone::Value json;
  std::string status;
  std::string message;
  // The opened "data": {} when it does not open.
  platform::phone::Value data = platform::phone::Value::object();

  static LoginReply Read(const std::optional<std::string>& text);

  // Whether "data" opened into an object with members. An accepted reply always carries some;
  // one that does not open is no login (never an account "(null)").
  bool Opened() const { return data.is_object() && !data.empty(); }
  // A data member as text ("(null)" when missing).
  std::string Text(std::string_view member) const;
  // A data member as received; nothing when missing.
  std::optional<platform::phone::Value> Raw(std::string_view member) const;
  // A data member as received when it is a non-empty text.
  std::optional<std::string> NonEmptyText(std::string_view member) const;
  // The integer value of a data member (a number, or a text of digits); 0 otherwise.
  int64_t Integer(std::string_view member) const;
  // "age": unchanged for the game the setting names, else as text.
  platform::phone::Value Age(const std::optional<std::string>& game) const;
};

// The post-login flags (user-defaults keys) the login and check services write.
struct LoginFlags {
  static constexpr const char* kUserName = "userName";
  static constexpr const char* kBind = "bind";
  static constexpr const char* kIsSetPwd = "ISSETPWD";
  static constexpr const char* kNoticeCid = "NOTICECID";
  static constexpr const char* kShowProtocol = "SHOWPROTOCOL";
  static constexpr const char* kReAuthTip = "REAUTHTIP";
  static constexpr const char* kArea = "AREA";
  static constexpr const char* kIsRegister = "ISREGISTER";
  static constexpr const char* kGuestTip = "GUESTTIP";
  static constexpr const char* kCode = "CODE";
  static constexpr const char* kDestroyTip = "DESTROYTIP";
  static constexpr const char* kNoticeContent = "NOTICECONTENT";

  static void Set(const char* key, const platform::phone::Value& value);
  // Sets the user name's member number in the "ZUNID" table when it is a non-empty text;
  // returns it then.
  static std::optional<std::string> RememberZunid(const std::optional<std::string>& username,
                                                  const LoginReply& reply);
  static void Synchronize();
};

// The analytics "login" event (2 account switch, 3 guest, 4 number valid, 5 accepted, 6 refused
// with the reason), through the analytics bridge.
void ReportLoginEvent(int action, const std::string& reason);
// After an accepted login or check: the analytics user, then the event 5.
void ReportLoginAccepted(const std::optional<std::string>& userId,
                         const std::optional<std::string>& userName);

}  // namespace accountsdk
