#pragma once

// The first step of turning a mainland guest into a registered, verified account: the real
// name and the identity number, tested here and handed to the guest-upgrade panel (the phone,
// the SMS code, the agreement), which stays above this one. A link binds an existing account
// instead. The panel sends no request and no result of its own.
//
//   auto panel = QVBaseView::Create<RegisterAndRealNameView>();
//   panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
//   panel->SetCallBackStr(loginJson);
//
// Elements: RegisterAndRealNameView.help, .name, .idCard, .next, .haveAccount.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/compliance/real_name_panel.h"

namespace accountsdk {

class RegisterAndRealNameView : public RealNamePanel {
 public:
  static constexpr const char* kNoName = "请输入您的姓名";
  static constexpr const char* kNoIdCard = "请输入您的身份证号";

  RegisterAndRealNameView() = default;
  explicit RegisterAndRealNameView(uint64_t type) : type_(type) {}
  const char* ClassName() const override { return "RegisterAndRealNameView"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegateCallback_; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  const std::string& CallBackStr() const { return callBackStr_; }
  void SetType(uint64_t t) { type_ = t; }
  void SetSid(std::string s) { sid_ = std::move(s); }

  QVTextField* RealNameText() const { return realNameText_.get(); }
  QVTextField* IdCardText() const { return idCardText_.get(); }
  platform::phone::View* NameBackView() const { return nameBackView_.get(); }
  platform::phone::View* IdcardBackView() const { return idcardBackView_.get(); }

  void NextBtnClick();
  void HaveAccountBtnClick();
  void HelpBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }
  void FieldBeganEditing() override;

 private:
  void Layout(bool landscape);

  uint64_t type_ = 0;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackStr_;
  std::string sid_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::ImageView> nameImageView_;
  std::shared_ptr<platform::phone::ImageView> idcardImageView_;
  std::shared_ptr<platform::phone::View> nameBackView_;
  std::shared_ptr<platform::phone::View> idcardBackView_;
  std::shared_ptr<QVTextField> realNameText_;
  std::shared_ptr<QVTextField> idCardText_;
  std::shared_ptr<platform::phone::Button> haveAccountBtn_;
  std::shared_ptr<platform::phone::Button> sureBtn_;
};

}  // namespace accountsdk
