#pragma once

// The mainland identity binding with an SMS code: the bound phone (shown masked, types 0 and 2)
// or one typed (types 1 and 3), the code sent to it, the real name and the identity number.
// A binding that succeeds closes every SDK panel, gives the delegate bindIdCardCallBack: and,
// in types 2 and 3, the held login result marked as verified ("realNameAuth" "1", "adult" from
// the binding's result, else "0").
//
//   auto panel = QVBaseView::Create<BindIdentityView1>();
//   panel->SetDelegateCallback(&facade);
//   panel->SetType(2);
//   panel->HintLable()->SetText("当前账号绑定手机号：138****5678");
//   panel->ShowBoundPhone(true);          // the hint, not the phone row
//   panel->SetPhoneNum("13812345678");
//   panel->SetLoginBackStr(loginJson);
//
// Elements: BindIdentityView1.hint, .phone, .code, .codeBtn, .name, .idCard, .tips, .bind.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/real_name_panel.h"

namespace accountsdk {

class BindIdentityView1 : public RealNamePanel {
 public:
  static constexpr const char* kTips =
      "账号的身份信息一经认证将无法进行修改。为了您的账号安全，请务必填写自身真实有效的身份证件信息"
      "。";

  const char* ClassName() const override { return "BindIdentityView1"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegateCallback_; }
  void SetType(uint64_t t) { type_ = t; }
  uint64_t Type() const { return type_; }
  void SetPhoneNum(std::string p) { phoneNum_ = std::move(p); }
  const std::string& PhoneNum() const { return phoneNum_; }
  void SetLoginBackStr(std::string s) { loginBackStr_ = std::move(s); }
  const std::string& LoginBackStr() const { return loginBackStr_; }
  void SetSid(std::string s) { sid_ = std::move(s); }
  // Shows the hint with the bound phone and hides the phone row, or the other way round.
  void ShowBoundPhone(bool shown);

  platform::phone::Label* HintLable() const { return hintLable_.get(); }
  QVTextField* PhoneTextField() const { return phoneTextField_.get(); }
  platform::phone::ImageView* PhoneImageView() const { return phoneImageView_.get(); }
  platform::phone::Label* Line1() const { return line1_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  QVTextField* RealNameText() const { return realNameText_.get(); }
  QVTextField* IdCardText() const { return idCardText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }

  void CodeBtnClick();
  void RegisterBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Bound(const BindIdCardCallBackBean& result);

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  uint64_t type_ = 0;
  std::string phoneNum_;
  std::string loginBackStr_;
  std::string sid_;
  std::shared_ptr<platform::phone::Label> hintLable_;
  std::shared_ptr<QVTextField> phoneTextField_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<QVTextField> realNameText_;
  std::shared_ptr<QVTextField> idCardText_;
  std::shared_ptr<platform::phone::ImageView> phoneImageView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<platform::phone::ImageView> nameImageView_;
  std::shared_ptr<platform::phone::ImageView> idcardImageView_;
  std::shared_ptr<platform::phone::Label> line1_;
  std::shared_ptr<platform::phone::Label> line2_;
  std::shared_ptr<platform::phone::Label> line3_;
  std::shared_ptr<platform::phone::Label> line4_;
  std::shared_ptr<platform::phone::Label> labelTips_;
  std::shared_ptr<platform::phone::Button> bindBtn_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
};

}  // namespace accountsdk
