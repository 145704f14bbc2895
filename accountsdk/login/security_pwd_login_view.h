#pragma once

// The security-password panel: asks for the password of the stored mainland account again
// ("为确保您的账户安全，请输入您的密码进行安全登录。") and logs that account in with it. No flow
// opens it by itself; a flow pushes it with the facade as its delegate. A successful login pops it,
// shows the welcome-back banner (status "1") and hands the result to the delegate; back
// returns to the main login panel.
//
//   auto panel = QVBaseView::Create<SecurityPwdLoginView>();
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// The login runs on LoginActionQueue behind the loading indicator.
//
// Elements: SecurityPwdLoginView.tips, .password, .eye, .forget, .login.

#include <memory>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"
#include "platform/phone/label.h"

namespace accountsdk {

class SecurityPwdLoginView : public QVFormView {
 public:
  static constexpr const char* kTips = "为确保您的账户安全，请输入您的密码进行安全登录。";
  static constexpr const char* kShortPasswordToast = "密码长度至少6位,请重新输入";
  static constexpr const char* kBadPasswordToast = "输入的密码格式有误，请重新输入";
  static constexpr int kMinLength = 6;

  ~SecurityPwdLoginView() override;
  const char* ClassName() const override { return "SecurityPwdLoginView"; }

  // Not owned (the facade); receives the login result.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void ShowPwdClick();
  void ForgetPwdBtnClick();
  void LoginBtnClick();
  void BackButtonClick() override;
  bool CheckPwd();

  QVTextField* PwdText() const { return pwdText_.get(); }
  bool IsShowPwd() const { return isShowPwd_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { InterfaceChange(); }
  void InterfacePortraitLandscape() override { InterfaceChange(); }

 private:
  void InterfaceChange();
  void FinishLogin(const LoginCallBackBean& result);

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::ImageView> pwdImageView_;
  std::shared_ptr<QVTextField> pwdText_;
  std::shared_ptr<platform::phone::Button> showPwd_;
  std::shared_ptr<platform::phone::View> line1_;
  std::shared_ptr<platform::phone::Button> forgetPwdBtn_;
  std::shared_ptr<platform::phone::Button> loginBtn_;
  bool isShowPwd_ = false;
};

}  // namespace accountsdk
