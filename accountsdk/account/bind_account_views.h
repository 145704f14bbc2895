#pragma once

// Binding the signed-in temporary account to an existing pass account, in two steps: the
// account's name and password, checked here and then by the service (which answers the phone
// bound to that account); then the code sent to that phone, consent to the agreement texts and
// the binding, after which the password login panel stands alone on the stack. Under the bind
// button of the second step a link opens the pass account's terms of service (ProtocolView),
// the account the binding joins.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<BindAccountView>());
//
// The checks test what is sent: the trimmed name and password. The services run off the main
// thread behind the loading layer. Elements: BindAccountView.userName, .password, .showPwd,
// .next, .register; BindAccount2View.phone, .code, .codeButton, .check, .protocol, .privacy,
// .bind, .terms. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "accountsdk/ui/check_box_button.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/secret.h"
#include "platform/phone/text_field.h"

namespace accountsdk {

class BindAccountView : public QVFormView {
 public:
  static constexpr const char* kTitle = "绑定Quorvel通行证账号";
  static constexpr const char* kNoAccount = "请输入账号";
  static constexpr const char* kNoPassword = "请输入密码";
  static constexpr const char* kShortPassword = "密码长度至少6位，请重新输入";
  static constexpr const char* kBadPassword = "输入的密码格式有误，请重新输入";

  ~BindAccountView() override;
  const char* ClassName() const override { return "BindAccountView"; }

  // The first problem of a name and password as they are sent (trimmed), or nullptr.
  static const char* Problem(const std::string& username, const std::string& password);
  // The phone with the 4 characters after its first 3 masked; a shorter one by the name mask.
  static std::string MaskPhone(const std::string& phone);

  void ShowPwdClick();
  void NextStepBtnClick();
  void RegisterBtnClick();
  bool CheckAccountAndPwd();

  QVTextField* UserNameText() const { return userNameText_.get(); }
  QVTextField* UserPwdText() const { return userPwdText_.get(); }
  bool IsShowPwd() const { return isShowPwd_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);

  std::shared_ptr<platform::phone::ImageView> userImageView_;
  std::shared_ptr<QVTextField> userNameText_;
  std::shared_ptr<platform::phone::Label> line1_;
  std::shared_ptr<platform::phone::ImageView> pwdImageView_;
  std::shared_ptr<QVTextField> userPwdText_;
  std::shared_ptr<platform::phone::Label> line2_;
  std::shared_ptr<platform::phone::Button> showPwd_;
  std::shared_ptr<platform::phone::Button> nextStepBtn_;
  std::shared_ptr<platform::phone::Label> tintLable_;
  std::shared_ptr<platform::phone::Button> registerBtn_;
  bool isShowPwd_ = false;
};

class BindAccount2View : public QVFormView {
 public:
  static constexpr int kCountdownSeconds = 120;
  static constexpr const char* kFirstCodeTitle = "发送验证码";
  static constexpr const char* kAgainCodeTitle = "获取验证码";
  static constexpr const char* kBadCode = "请输入正确的验证码";
  static constexpr const char* kAgree = "请同意勾选：阅读并同意接受《用户协议》与《隐私政策》";

  ~BindAccount2View() override;
  const char* ClassName() const override { return "BindAccount2View"; }

  void SetUsername(std::string v) { username_ = std::move(v); }
  const std::string& Username() const { return username_; }
  // The password as the service takes it (DES, hexadecimal); never the plain one.
  void SetNewpwd(platform::phone::Secret v) { newpwd_ = std::move(v); }
  void SetPhone(std::string v) { phone_ = std::move(v); }
  const std::string& Phone() const { return phone_; }

  void CodeBtnClick();
  void StartTimer();
  void RegisterBtnClick();
  void CheckBtnClick();
  void ProtocolBtnClick();
  void PrivacyBtnClick();
  void ServiceTermsBtnClick();

  platform::phone::Label* PhoneLable() const { return phoneLable_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }
  platform::phone::Button* CheckBtn() const { return checkBtn_.get(); }
  int KeyCount() const { return keyCount_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(); }
  void InterfacePortraitLandscape() override { Layout(); }

 private:
  void Layout();
  void OpenText(int32_t type, const char* name);

  std::shared_ptr<platform::phone::Label> phoneLable_;
  std::string username_;
  platform::phone::Secret newpwd_;
  std::string phone_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::shared_ptr<platform::phone::Button> bindBtn_;
  // The box with its sentence, then the links and "和" beside it.
  std::shared_ptr<CheckBoxButton> checkBtn_;
  std::shared_ptr<platform::phone::Label> andLabel_;
  std::shared_ptr<platform::phone::Button> protocolBtn_;
  std::shared_ptr<platform::phone::Button> privacyBtn_;
  std::shared_ptr<platform::phone::Button> termsBtn_;
  std::shared_ptr<platform::phone::Label> line1_;
  int keyCount_ = 0;
};

}  // namespace accountsdk
