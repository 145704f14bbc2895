#pragma once

// Turns the signed-in guest or temporary account into a phone account: the phone with its area,
// the SMS code sent to it (behind the captcha when the number is flagged today; 30-second
// countdown), the ticked agreement, and the upgrade, optionally carrying the real name and
// identity number the register-and-verify panel checked. An upgrade that signs in closes every
// panel, greets and hands the login to the delegate; "10024" opens the main login panel with
// "注册成功，请使用新账号登录".
//
//   auto panel = QVBaseView::Create<UpgradeView>();
//   panel->SetName(name);                 // none from the temporary centre
//   panel->SetIdCard(idCard);
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// It lives with the real-name panels: the captcha page is theirs, and the register-and-verify
// panel opens it; the temporary centre reaches it through PanelFactory::MakeUpgradeView. The
// code request and the upgrade run on LoginActionQueue behind the loading indicator; the number
// goes to both in one form, so the code proves the phone that is upgraded to.
//
// Elements: UpgradeView.help, .code, .codeButton, .check, .protocol, .privacy, .next.

#include <memory>
#include <optional>
#include <string>

#include "accountsdk/account/agreement_row.h"
#include "accountsdk/compliance/captcha_gate.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/ui/area_phone_view.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/image_view.h"

namespace accountsdk {

class UpgradeView : public QVFormView, public AreaPhoneDelegate {
 public:
  static constexpr const char* kTitle = "注册并认证";
  static constexpr int kCountdownSeconds = 30;
  static constexpr const char* kEmptyPhone = "请输入手机号码";
  static constexpr const char* kBadPhone = "请输入正确的手机号";
  static constexpr const char* kBadOverseasPhone = "请输入正确的海外手机号";
  static constexpr const char* kEmptyCode = "请输入验证码";
  static constexpr const char* kBadCode = "请输入正确的验证码";
  static constexpr const char* kLogInAgain = "注册成功，请使用新账号登录";

  ~UpgradeView() override;
  const char* ClassName() const override { return "UpgradeView"; }

  void SetName(std::optional<std::string> name) { name_ = std::move(name); }
  void SetIdCard(std::optional<std::string> idCard) { idCard_ = std::move(idCard); }
  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void HelpBtnClick();
  void CodeBtnClick();
  void RequestCode();
  void NextBtnClick();
  bool CheckPhone();
  // The number as both requests send it: trimmed, lower case, "(area digits)" before it outside
  // "+86", every "+" removed.
  std::string Phone() const;

  AreaPhoneView* PhoneEntry() const { return areaPhoneView_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }
  AgreementRow& Agreement() { return agreement_; }
  const CaptchaGate& Captcha() const { return captcha_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  std::string Number() const;

  std::optional<std::string> name_;
  std::optional<std::string> idCard_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<AreaPhoneView> areaPhoneView_;
  std::shared_ptr<platform::phone::View> codeBackView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  AgreementRow agreement_;
  std::shared_ptr<platform::phone::Button> nextBtn_;
  CaptchaGate captcha_;
};

}  // namespace accountsdk
