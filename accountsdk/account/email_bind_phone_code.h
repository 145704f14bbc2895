#pragma once

// The last step of two phone-account flows: a new password and its confirmation, then either
// the signed-in account upgraded to the phone account (type 1; the password login panel
// follows, alone) or a new member account registered for the phone (type 2; the player is then
// signed in to it and the game hears of the login). Any other type does nothing after the
// checks.
//
//   auto panel = QVBaseView::Create<EmailBindPhoneCode>();
//   panel->SetType(2);
//   panel->SetUsername("player9"); panel->SetPhone("13800006666"); panel->SetCode(code);
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   ViewManage::ShareInstance().PushView(panel);
//
// The member service hands a registration no token, so after registering the panel logs in
// with the new name and password (the stored record then holds the token a later automatic
// login needs). The requests run on LoginActionQueue behind the loading indicator.
//
// Elements: EmailBindPhoneCode.password, .confirm, .eye, .confirmEye, .submit.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/account/new_password_rows.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/ui/keyboard_tool_bar.h"
#include "accountsdk/ui/qv_form_view.h"
#include "platform/phone/button.h"
#include "platform/phone/secret.h"

namespace accountsdk {

class EmailBindPhoneCode : public QVFormView {
 public:
  static constexpr const char* kTitle = "注册Quorvel通行证账号";

  ~EmailBindPhoneCode() override;
  const char* ClassName() const override { return "EmailBindPhoneCode"; }

  void SetType(uint32_t type);
  uint32_t Type() const { return type_; }
  void SetUsername(std::string username) { username_ = std::move(username); }
  void SetPhone(std::string phone) { phone_ = std::move(phone); }
  void SetCode(platform::phone::Secret code) { code_ = std::move(code); }
  // Not owned.
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }

  void SubmitBtnClick();
  NewPasswordRows& Rows() { return rows_; }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void UpGrade(const std::string& cipher);
  void RegisterAccount(const std::string& cipher);

  uint32_t type_ = 0;
  std::string username_;
  std::string phone_;
  platform::phone::Secret code_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  NewPasswordRows rows_;
  std::shared_ptr<platform::phone::Button> submitBtn_;
};

}  // namespace accountsdk
