#pragma once

// The mainland login exchanges with the account service: account-password, guest, SMS-code and
// one-tap logins, the SMS login code, the automatic login from the stored record, the login
// notice and the two logouts. Each operation is one synchronous exchange on the caller's thread
// (at most the exchange's 5-second time-out); the panels call it from their background serial
// queue, never from the main thread.
//
//   LoginBean bean = LoginBean::Init();
//   bean.username = "player1";
//   bean.userpwd = Secret(*DESUtil::EncryptUseDES(typed, *SdkSettings::DesKey()));
//   bean.area = "+86";
//   LoginCallBackBean result = LoginService().SdkLogin(bean);
//   if (result.checkBool) QuorvelSDK::GetInstance().LoginCallBack(result.CreateJson());
//
// A successful login stores the record (SqlUtil: the mainland record keeps a password marker,
// the password itself is remembered in the keychain), writes the post-login flags of
// LoginFlags, and returns status "1" with checkBool. A refusal leaves everything stored as it
// was and toasts the service's message (the one-tap login shows nothing: the facade decides).
// An accepted status whose data does not open is a failure too, never a login as "(null)".
// Only URLs are logged, never bodies, codes, passwords or tokens.
//
// The automatic login ends the stored login only when the service refuses it explicitly (or
// nothing is left to check); a time-out or an unreadable reply keeps it for the next start.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/ui/notice_bean.h"
#include "platform/phone/types.h"

namespace accountsdk {

class LoginService {
 public:
  static constexpr const char* kLoginPath = "sdk/login.do";
  static constexpr const char* kGuestLoginPath = "sdk/guest_login.do";
  static constexpr const char* kCodeLoginPath = "sdk/code_login.do";
  static constexpr const char* kOneTapLoginPath = "sdk/onclick_login.do";
  static constexpr const char* kNoticePath = "sdk/get_notice.do";
  static constexpr const char* kPhoneCodePath = "aes/message/send_phone_code";
  static constexpr const char* kOverseaCodePath = "aes/message/send_oversea_code";
  static constexpr const char* kLogoutMemo = "账户退出成功！";
  static constexpr const char* kLogoutToast = "账号退出成功！";
  // The toast of an accepted status whose data does not open.
  static constexpr const char* kUnreadableReply = "数据异常，请重新登录";

  // Account-password login: `username`, `userpwd` (DES hex) and `area`.
  LoginCallBackBean SdkLogin(LoginBean& bean);
  // The device's guest account (`username`, `userpwd`).
  LoginCallBackBean SdkGuestLogin(LoginBean& bean);
  // The SMS login code: the reply for "0" and "70023" (upstream SMS); nothing otherwise, after
  // the tips panel (10004, on the main queue) or a toast.
  std::optional<platform::phone::Value> GetSMSLoginCode(PhoneBean& bean);
  // SMS-code login, which registers a new number: `username` the phone, `type` "mt" or "mo".
  LoginCallBackBean CaptchaLoginAndRegister(LoginBean& bean, const std::string& code);
  LoginCallBackBean OneKeyLoginAndRegister(const std::string& phoneToken,
                                           const std::string& carrier, const std::string& authCode);
  // The stored record's check: status "2" without a stored user name.
  LoginCallBackBean AutoLogin();
  NoticeBean& GetNotice(NoticeBean& bean);
  LoginCallBackBean Logout();
  LoginCallBackBean LogoutNoTip();

 private:
  enum class Kind { kPassword, kGuest, kCode, kOneTap };
  LoginCallBackBean Login(Kind kind, LoginBean& bean, const platform::phone::Value& params);
  LoginCallBackBean LogoutResult();
};

}  // namespace accountsdk
