#pragma once

// Ties the signed-in guest to an account the player already has: the account (its phone, with
// an area line when overseas areas are open), the SMS code sent to it (120-second countdown) and
// the binding, which signs in to that account. A binding that signs in closes every panel,
// greets and hands the login to the delegate; one that asks for a new login opens the main
// login panel ("账号绑定成功，请使用新账号登录").
//
//   auto panel = QVBaseView::Create<UseAccountBindView>();
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// The code request and the binding run on LoginActionQueue behind the loading indicator. The
// account goes trimmed and lower-cased to both (one name for the code and the binding).
//
// Elements: UseAccountBindView.account, .code, .codeButton, .sure, .forget.

#include <memory>
#include <string>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/area_name_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"

namespace accountsdk {

class UseAccountBindView : public QVFormView, public AreaNameDelegate {
 public:
  static constexpr const char* kTitle = "绑定已有Quorvel账号";
  static constexpr int kCountdownSeconds = 120;
  static constexpr const char* kEmptyAccount = "请输入账号";
  static constexpr const char* kEmptyCode = "请输入验证码";
  static constexpr const char* kBadCode = "请输入正确的验证码";
  static constexpr const char* kLogInAgain = "账号绑定成功，请使用新账号登录";

  ~UseAccountBindView() override;
  const char* ClassName() const override { return "UseAccountBindView"; }

  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void CodeBtnClick();
  void NextBtnClick();
  void ForgetBtnClick();
  bool CheckAccount();
  bool CheckCode();
  // The account as sent: trimmed, lower case, "(area digits)" before it outside "+86".
  std::string Account() const;

  QVTextField* AccountText() const { return accountText_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }
  bool ShowsArea() const { return showsArea_; }

  void DidSelectAreaCallBack(const std::string&, const std::string&) override {}
  void HideAccountView() override {}

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::shared_ptr<AreaNameView> areaNameView_;
  std::shared_ptr<platform::phone::View> accountBackView_;
  std::shared_ptr<platform::phone::ImageView> accountImageView_;
  std::shared_ptr<QVTextField> accountText_;
  std::shared_ptr<platform::phone::View> codeBackView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::shared_ptr<platform::phone::Button> sureBtn_;
  std::shared_ptr<platform::phone::Button> forgetBtn_;
  bool showsArea_ = false;
};

}  // namespace accountsdk
