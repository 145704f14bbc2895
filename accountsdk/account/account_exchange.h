#pragma once

// The one exchange of the binding, upgrade and password services with the account services:
// the member base address, one encrypted or signed-form request, and the reply read as the
// login services read theirs.
//
//   auto reply = AccountExchange::Encrypted(AccountExchange::MemberBase() + "aes/phone/bind",
//                                           bean.CreateBindPhoneParams(),
//                                           "QUORVEL_URL_BIND_PHONE");
//   if (!reply) return false;                    // the foundation has shown its network toast
//   if (reply->status != "0") AccountExchange::ShowRefusal(*reply, 2);
//
// Only the address is logged, never a query, a body, a code, a password or a token.

#include <optional>
#include <string>

#include "accountsdk/login/login_reply.h"
#include "platform/phone/types.h"

namespace accountsdk {

class AccountExchange {
 public:
  // The online "memberUrl", else the built-in member address; ends with "/".
  static std::string MemberBase();
  // The login service's base of the region ("loginUrl" in the mainland, else "fLoginUrl").
  static std::string LoginBase();

  // Nothing when the exchange failed (no answer, or an HTTP status other than 200).
  static std::optional<LoginReply> Encrypted(const std::string& url, platform::phone::Value body,
                                             const char* logName,
                                             const std::string& query = std::string());
  static std::optional<LoginReply> Form(const std::string& url, const std::string& form,
                                        const char* logName);

  // The reply's "message" as a text; "" when it has none.
  static std::string Message(const LoginReply& reply);
  // The refusal's message as a toast; a reply that is no JSON object, or has no message, shows
  // that it could not be read.
  static void ShowRefusal(const LoginReply& reply, double seconds);

  // Whether the reply's "data", when it has one, opens into a JSON object (an empty one too).
  static bool DataReadable(const LoginReply& reply);
  // A data flag: true, a non-zero number, or the text "1" or "true".
  static bool IsTrue(const std::optional<platform::phone::Value>& value);

  static constexpr const char* kUnreadable = "数据解析失败！";
};

}  // namespace accountsdk
