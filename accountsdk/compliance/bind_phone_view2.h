#pragma once

// The phone step of a real-name verification: the bind-phone panel's look, a code sent to the
// number through the identity service (behind the captcha when the number is flagged today;
// 30-second countdown), and the binding of the name, identity number, phone and code. A binding
// closes every panel, shows "恭喜您，绑定身份证成功！" and logs the player in again, so the game
// hears of it through the new login.
//
//   auto panel = QVBaseView::Create<BindPhoneView2>();
//   panel->SetName(name);
//   panel->SetIdcard(idCard);
//   ViewManage::ShareInstance().PushView(panel);
//
// It lives with the real-name panels: its only opener is the real-name entry panel, and it needs
// their identity service and the captcha page. The code request and the binding run on
// LoginActionQueue behind the loading indicator.
//
// Elements: BindPhoneView2.code, .codeButton, .sure, .help.

#include <string>

#include "accountsdk/account/bind_phone_view.h"
#include "accountsdk/compliance/captcha_gate.h"

namespace accountsdk {

class BindPhoneView2 : public BindPhoneView {
 public:
  static constexpr int kCountdownSeconds = 30;
  static constexpr const char* kEmptyPhone = "请输入手机号码";
  static constexpr const char* kBadPhone = "请输入正确的手机号";
  static constexpr const char* kBadOverseasPhone = "请输入正确的海外手机号";

  BindPhoneView2() : BindPhoneView(4, 40) {}
  const char* ClassName() const override { return "BindPhoneView2"; }

  void SetName(std::string name) { name_ = std::move(name); }
  void SetIdcard(std::string idcard) { idcard_ = std::move(idcard); }

  void CodeBtnClick() override;
  void RequestCode();
  // The confirm button.
  void BindBtnClick() override;
  void HelpBtnClick() override;
  bool CheckPhone() override;

  const CaptchaGate& Captcha() const { return captcha_; }

 private:
  std::string name_;
  std::string idcard_;
  CaptchaGate captcha_;
};

}  // namespace accountsdk
