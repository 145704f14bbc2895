#pragma once

// The mainland real-name panel of the older layout: the real name, the identity number, the
// account's phone (shown masked in types 0 and 2, typed in 1 and 3) and the SMS code sent to it.
// A binding that succeeds closes every SDK panel and logs the player in again; the game learns
// of it from that login. A guest also gets a link to bind an existing account.
//
//   auto panel = QVBaseView::Create<RealNameView>(1);
//   panel->HintLable()->SetHidden(true);
//   ViewManage::ShareInstance().PushView(panel);
//
// Elements: RealNameView.help, .hint, .phone, .haveAccount, .code, .codeBtn, .name, .idCard,
// .bind.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/real_name_panel.h"

namespace accountsdk {

class RealNameView : public RealNamePanel {
 public:
  explicit RealNameView(uint64_t type = 0) : type_(type) {}
  const char* ClassName() const override { return "RealNameView"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void SetType(uint64_t t) { type_ = t; }
  uint64_t Type() const { return type_; }
  void SetPhoneNum(std::string p) { phoneNum_ = std::move(p); }
  const std::string& PhoneNum() const { return phoneNum_; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  void SetSid(std::string s) { sid_ = std::move(s); }

  platform::phone::Label* HintLable() const { return hintLable_.get(); }
  QVTextField* PhoneTextField() const { return phoneTextField_.get(); }
  QVTextField* CodeText() const { return codeText_.get(); }
  QVTextField* RealNameText() const { return realNameText_.get(); }
  QVTextField* IdCardText() const { return idCardText_.get(); }
  platform::phone::Button* CodeBtn() const { return codeBtn_.get(); }
  platform::phone::Button* HaveAccountBtn() const { return haveAccountBtn_.get(); }

  void CodeBtnClick();
  void RegisterBtnClick();
  void HelpBtnClick();
  void HaveAccountBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void Bound(const BindIdCardCallBackBean& result);

  uint64_t type_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string phoneNum_;
  std::string callBackStr_;
  std::string sid_;
  std::shared_ptr<platform::phone::Label> hintLable_;
  std::shared_ptr<QVTextField> phoneTextField_;
  std::shared_ptr<QVTextField> codeText_;
  std::shared_ptr<QVTextField> realNameText_;
  std::shared_ptr<QVTextField> idCardText_;
  std::shared_ptr<platform::phone::Button> haveAccountBtn_;
  std::shared_ptr<platform::phone::Button> codeBtn_;
  std::shared_ptr<platform::phone::Button> bindBtn_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::ImageView> phoneImageView_;
  std::shared_ptr<platform::phone::ImageView> codeImageView_;
  std::shared_ptr<platform::phone::ImageView> nameImageView_;
  std::shared_ptr<platform::phone::ImageView> idcardImageView_;
  std::shared_ptr<platform::phone::Label> line1_;
  std::shared_ptr<platform::phone::Label> line2_;
  std::shared_ptr<platform::phone::Label> line3_;
  std::shared_ptr<platform::phone::Label> line4_;
};

}  // namespace accountsdk
