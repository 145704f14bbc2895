#pragma once

// The requests that turn the signed-in guest into a full account or tie it to an existing one:
// the can-bind check of a member account, the register-and-upgrade to a phone account, the
// guest upgrade's SMS code and the upgrade itself, and the code and binding to an existing
// phone account.
//
//   UpgradePhoneBean bean;  ...                          // from the upgrade panel
//   LoginCallBackBean r = BindAccountService().QuickUpgrade(bean);
//   if (r.checkBool && r.status == "1") { /* pop all, greet, loginCallBack: */ }
//   else if (r.checkBool && r.status == "10024") { /* the main login panel, 1-s toast */ }
//
// Each operation is one synchronous exchange on the caller's thread (5 s encrypted, 10 s signed
// form): the panels call it from their background serial queue. A refusal's message is shown by
// the service (2 s); on every failure nothing is stored. A successful upgrade or binding stores
// the new mainland record (its token in the keychain item, no password), empties the guest
// record's user id and writes the post-login flags. An accepted status whose data does not open
// is a failure too, never a login as "(null)".

#include <string>

#include "accountsdk/account/binding_beans.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/foundation/stores/phone_bean.h"

namespace accountsdk {

class BindAccountService {
 public:
  static constexpr const char* kCanBindPath = "sdk/user/check_bind_account";
  static constexpr const char* kRegisterUpgradePath = "sdk/register/register_upgrade";
  static constexpr const char* kPhoneCodePath = "aes/message/send_phone_code";
  static constexpr const char* kOverseaCodePath = "aes/message/send_oversea_code";
  static constexpr const char* kQuickUpgradePath = "sdk/quick_upgrade.do";
  static constexpr const char* kBindAccountPath = "sdk/bind_account.do";
  static constexpr const char* kRegisterCaptchaMarks = "SHOWALICAPTCHA_REGISTER";
  static constexpr const char* kRegisteredToast = "账号绑定成功，请使用新账号登录";
  static constexpr const char* kUnreadableData = "数据解析失败！";

  // Never fails: `isBind` and `phoneNum` when the account can be bound.
  BindQuorvelAccountBean CanBindAccount(const BindQuorvelAccountBean& bean);
  // True when the new account exists; the mainland record is then gone (the player logs in
  // with the new account).
  bool RegisterUpgrade(const UpgradePhoneBean& bean);
  // The guest upgrade's code, behind the captcha proof of `captchaMode`. "limit" "1" in the
  // reply marks the phone for a captcha today (CaptchaMarks), whatever the status.
  bool GetRegisterAndRealCodeDynamic(const PhoneBean& bean);
  LoginCallBackBean QuickUpgrade(const UpgradePhoneBean& bean);
  // The code to the phone of the account the guest binds to; "10011" opens the
  // binding-conflict notice with the masked account.
  bool GetUseAccountBindCode(const PhoneBean& bean);
  LoginCallBackBean BindAccount(const BindQuorvelAccountBean& bean);
  // A plain tip over a dimmed backdrop, neither on the panel stack (main queue).
  void ShowTips(const std::string& message);

  // The account text of the binding-conflict notice: the masked name, or "+area masked".
  static std::string ConflictAccountText(const std::string& username);

 private:
  enum class Kind { kUpgrade, kBind };
  LoginCallBackBean Finish(Kind kind, const std::string& url, platform::phone::Value body,
                           const std::optional<std::string>& username,
                           const std::optional<std::string>& game);
};

}  // namespace accountsdk
