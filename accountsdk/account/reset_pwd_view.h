#pragma once

// The last step of finding a password: the new password twice, checked by the password rule,
// sent with the SMS code (FindPwdService::ResetPwd). After a reset the player is logged out
// silently, with the facade's login call blocked, and the stack holds only the password login
// panel ("新密码设置成功，请重新登录"); the one-tap page, when up, closes first.
//
//   auto reset = QVBaseView::Create<ResetPwdView>();
//   reset->SetUsername(name); reset->SetCode(code); reset->SetArea(area);
//   reset->SetPhoneNum(phone);
//
// The reset runs on LoginActionQueue behind the loading indicator. Blanks typed into either
// field disappear at once.
//
// Elements: ResetPwdView.password, .confirm, .eye, .confirmEye, .submit, .help.

#include <memory>
#include <string>

#include "accountsdk/account/new_password_rows.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/label.h"
#include "platform/phone/secret.h"

namespace accountsdk {

class ResetPwdView : public QVFormView {
 public:
  static constexpr const char* kTitle = "设置新密码";
  static constexpr const char* kRule = "请设置6-16位新密码，至少包含数字、字母或标点符号中的2种";
  static constexpr const char* kMismatch = NewPasswordRows::kMismatch;
  static constexpr const char* kDone = "新密码设置成功，请重新登录";

  ResetPwdView() = default;
  ~ResetPwdView() override;
  const char* ClassName() const override { return "ResetPwdView"; }

  void SetUsername(std::string v) { username_ = std::move(v); }
  void SetPhoneNum(std::string v) { phoneNum_ = std::move(v); }
  // Not logged: the SMS code.
  void SetCode(std::string v) { code_ = platform::phone::Secret(std::move(v)); }
  void SetArea(std::string v) { area_ = std::move(v); }
  const std::string& Username() const { return username_; }
  const std::string& PhoneNum() const { return phoneNum_; }
  const std::string& Area() const { return area_; }

  void SubmitBtnClick();
  void ShowPwdClick();
  void ShowSurePwdClick();
  void HelpBtnClick();
  bool CheckPwd();

  QVTextField* NPwdText() const { return rows_.Field(); }
  QVTextField* NPwdSureText() const { return rows_.Confirmation(); }

 protected:
  // The change-password step (ChangePwdView): the signed-in account's own name, no one-tap page.
  struct ChangeFlavour {};
  explicit ResetPwdView(ChangeFlavour) : change_(true) {}
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Finish();
  // The account whose password is set: the opener's name, or on the change road the signed-in
  // account's.
  std::string AccountName() const;

  bool change_ = false;
  std::string username_;
  std::string phoneNum_;
  platform::phone::Secret code_;
  std::string area_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::Label> tipLabel_;
  NewPasswordRows rows_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
