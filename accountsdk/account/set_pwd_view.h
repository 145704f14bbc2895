#pragma once

// The first password of a mainland account that has none, authorised by the code the last login
// handed out ("CODE"; no SMS). After the password is set, "ISSETPWD" becomes "1", every panel
// closes ("设置密码成功") and the account signs in again with it; the fresh login result goes to
// the delegate (with the welcome banner when it is a login).
//
//   auto panel = QVBaseView::Create<SetPwdView>();
//   panel->SetDelegateCallback(game);
//   ViewManage::ShareInstance().PushView(panel);
//
// The set request and the login run on LoginActionQueue behind the loading indicator.
//
// Elements: SetPwdView.password, .confirm, .eye, .confirmEye, .check, .protocol, .privacy,
// .submit.

#include <memory>
#include <string>

#include "accountsdk/account/new_password_rows.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/check_box_button.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"

namespace accountsdk {

class SetPwdView : public QVFormView {
 public:
  static constexpr const char* kTitle = "设置密码";
  static constexpr const char* kRule = "请设置6-16位新密码，至少包含数字、字母或标点符号中的2种";
  static constexpr const char* kAgree = "请同意勾选：阅读并同意接受《用户协议》与《隐私政策》";
  static constexpr const char* kDone = "设置密码成功";

  ~SetPwdView() override;
  const char* ClassName() const override { return "SetPwdView"; }

  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void SubmitBtnClick();
  void CheckBtnClick();
  void ProtocolBtnClick();
  void PrivacyBtnClick();
  bool CheckPwd() { return rows_.Check(); }
  bool Ticked() const { return checkBtn_ && checkBtn_->Tag() == 2; }

  QVTextField* NPwdText() const { return rows_.Field(); }
  QVTextField* NPwdSureText() const { return rows_.Confirmation(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Report(const LoginCallBackBean& result);

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::shared_ptr<platform::phone::Label> tipLabel_;
  NewPasswordRows rows_;
  // The box with its sentence, then the links and "和" beside it.
  std::shared_ptr<CheckBoxButton> checkBtn_;
  std::shared_ptr<platform::phone::Label> andLabel_;
  std::shared_ptr<platform::phone::Button> protocolBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
