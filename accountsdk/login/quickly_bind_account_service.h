#pragma once

// The login service's three requests about external accounts: is an external account bound to
// an account, bind one to an account, and sign in with one.
//
//   QuicklyBindAccountService::IsBindStatue(account, 2, game, [](bool ok, bool bound) { ... });
//   QuicklyBindAccountService::Login(account, game, channelNo, 3, /*save=*/true,
//                                    [](const QVUserInfoModel& r) { ... });
//
// Channels (the "type"): 2 Facebook, 3 Game Center, 4 Twitter, 12 Sign in with Apple. Each
// request is an asynchronous form POST (with the loading indicator) to the region's login base,
// "login/" and the configured path; the bind and login forms end with the region flag
// ("area", QuicklyLoginService::RegionFlag). Every value is percent-encoded (a token, a
// signature or a name may carry "&", "=" or "+"); cookies are MD5 of the raw values, the
// signing salt and today's Shanghai date. Replies are handled on the main queue, one after the
// other: the stored records, the keychain keys and the facade's userBindCallback are written
// from there, and the result blocks run there. Without a result block nothing is handled.
// Nothing here shows a message or logs a token, secret or signature.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "accountsdk/login/qv_third_account.h"
#include "platform/phone/types.h"

namespace accountsdk {

class QuicklyBindAccountService {
 public:
  using BindResult = std::function<void(const std::string& replyJson)>;
  using StatusResult = std::function<void(bool ok, bool bound)>;
  using LoginResult = std::function<void(const QVUserInfoModel&)>;

  static constexpr const char* kFirstFastNameKey = "qv_first_fast_third_acountName_key_temp";
  static constexpr const char* kFirstFastTypeKey = "qv_first_fast_third_acountType_key_temp";
  static constexpr const char* kUserInfoForCustomer = "USER_INFO_FOR_CUSTOMER";
  static constexpr const char* kIsFastLogin = "isFastLogin";
  // The reply text of a bind request that got no reply.
  static constexpr const char* kNoReply = "{\"status\":\"0\"}";

  // Binds the external account to the account of that user name; the block gets the reply as
  // JSON text. On "1" the stored records gain the channel's bit first.
  static void BindAccount(const std::string& userName, const std::string& game,
                          const QVThirdAccount& account, uint32_t channel, BindResult result);
  static void IsBindStatue(const QVThirdAccount& account, uint32_t channel, const std::string& game,
                           StatusResult result);
  // With `save` an accepted login becomes the stored login record.
  static void Login(const QVThirdAccount& account, const std::string& game,
                    const std::string& channelNo, uint32_t type, bool save, LoginResult result);

  // The forms, as sent (area given); nothing without the signing salt.
  static std::optional<std::string> BindForm(const std::string& userName, const std::string& game,
                                             const QVThirdAccount& account, uint32_t channel,
                                             const std::string& area);
  static std::optional<std::string> StatusForm(const QVThirdAccount& account, uint32_t channel,
                                               const std::string& game);
  static std::string LoginForm(const QVThirdAccount& account, const std::string& game,
                               const std::string& channelNo, uint32_t type,
                               const std::string& area);
  // The login path of a channel.
  static std::string LoginPath(uint32_t type);

  // A bind-status reply: (answered, bound); its "message" is itself a JSON text.
  static std::pair<bool, bool> ReadBindStatus(const std::optional<platform::phone::Value>& reply);
  // Reply handling (no reply: nothing).
  static std::string GetCheckBeanByDict(const std::optional<platform::phone::Value>& reply,
                                        const QVThirdAccount& account, uint32_t channel);
  static QVUserInfoModel GetBeanByDict(const std::optional<platform::phone::Value>& reply,
                                       bool save);
};

}  // namespace accountsdk
