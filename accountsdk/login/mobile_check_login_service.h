#pragma once

// The check of the login stored on the device: asks the account service whether the stored
// mainland record's token is still good and turns the answer into a login result with a fresh
// token (stored back into the record) and the account's post-login flags. The automatic login
// (LoginService::AutoLogin) is its one caller.
//
//   MobileCheckLoginBean bean{.username = record.username, .sid = record.userid, ...};
//   CheckOutcome outcome;
//   LoginCallBackBean result = MobileCheckLoginService().CheckLogin(bean, &outcome);
//   if (!result.checkBool && outcome == CheckOutcome::kRefused) SqlUtil::ClearChnLoginData();
//
// Synchronous: blocks the caller for the exchange (at most its 5-second time-out). Neither the
// request body nor the reply is logged: both carry the token.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct MobileCheckLoginBean {
  std::optional<std::string> username;
  std::optional<std::string> sid;
  std::optional<std::string> game;
  std::optional<std::string> cookie;
  std::optional<platform::phone::Secret> userpwd;
  std::optional<std::string> channelNo;
  std::optional<platform::phone::Secret> token;
  std::optional<std::string> timestamp;

  // The request body: username, sid, token, game, channelNo, serial, os, zunid, versionCode,
  // versionName, checkAuth (absent values left out).
  platform::phone::Value CreateCheckLoginParamsNew() const;
};

// How a check ended, beyond its result: only an explicit refusal means the stored login is no
// longer good; a failed exchange or an unreadable answer says nothing about it.
enum class CheckOutcome { kAccepted, kRefused, kNoAnswer };

class MobileCheckLoginService {
 public:
  static constexpr const char* kCheckPath = "sdk/check_login.do";
  static constexpr const char* kGuestCheckPath = "sdk/guest_check_login.do";

  LoginCallBackBean CheckLogin(const MobileCheckLoginBean& bean, CheckOutcome* outcome = nullptr);
  LoginCallBackBean CheckGuestLogin(const MobileCheckLoginBean& bean,
                                    CheckOutcome* outcome = nullptr);

 private:
  LoginCallBackBean Check(const MobileCheckLoginBean& bean, bool guest, CheckOutcome* outcome);
};

}  // namespace accountsdk
