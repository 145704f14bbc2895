#pragma once

// The mainland real-name entry panel: a real name and an 18-character identity number. With a
// bound phone and no re-verification pending (types 0 and 2) it binds them at once, without an
// SMS code, and logs the player in again; otherwise (types 1 and 3, or "REAUTHTIP" pending) it
// hands them to the bind-phone step, staying beneath it.
//
//   auto panel = QVBaseView::Create<RealNameViewV24>(2);
//   panel->HintLable()->SetText("实名认证账号：138****5678");
//   panel->SetPhoneNum("13812345678");
//   panel->SetAuthType(0);                 // back: the held login result goes to the game
//   panel->SetDelegateCallback(gameDelegate);
//   panel->SetCallBackStr(loginJson);
//   ViewManage::ShareInstance().SetViews({..., panel});
//
// Back (when not opened from a tips or guidance panel): authType 0 hands the held login result
// on when no panel is left beneath (the panels beneath hand it on otherwise), 2 logs the player
// out to the main login panel, any other value only closes.
//
// Elements: RealNameViewV24.help, .hint, .tips, .name, .idCard, .bind.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/compliance/bind_identity_service.h"
#include "accountsdk/compliance/real_name_panel.h"

namespace accountsdk {

class RealNameViewV24 : public RealNamePanel {
 public:
  static constexpr const char* kNoName = "请输入您的姓名";
  static constexpr const char* kNoIdCard = "请输入您的身份证号";
  static constexpr const char* kLoggedOut = "退出账号成功,请重新登录";
  static constexpr const char* kNotice =
      "注意:根据《关于防止未成年人沉迷网络游戏的通知》，网络游戏用户需进行实名认证。";

  explicit RealNameViewV24(uint64_t type = 0) : type_(type) {}
  const char* ClassName() const override { return "RealNameViewV24"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  QuorvelCallBackDelegate* DelegateCallback() const { return delegateCallback_; }
  void SetAuthType(uint64_t t) { authType_ = t; }
  uint64_t AuthType() const { return authType_; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  const std::string& CallBackStr() const { return callBackStr_; }
  void SetPhoneNum(std::string p) { phoneNum_ = std::move(p); }
  const std::string& PhoneNum() const { return phoneNum_; }
  void SetIsFromTips(bool v) { isFromTips_ = v; }
  bool IsFromTips() const { return isFromTips_; }
  void SetSid(std::string s) { sid_ = std::move(s); }
  uint64_t Type() const { return type_; }

  platform::phone::Label* HintLable() const { return hintLable_.get(); }
  QVTextField* RealNameText() const { return realNameText_.get(); }
  QVTextField* IdCardText() const { return idCardText_.get(); }
  platform::phone::Button* BindBtn() const { return bindBtn_.get(); }
  platform::phone::View* NameBackView() const { return nameBackView_.get(); }
  platform::phone::View* IdcardBackView() const { return idcardBackView_.get(); }

  void RegisterBtnClick();
  void HelpBtnClick();
  void BackButtonClick() override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }
  void FieldBeganEditing() override;

 private:
  void Layout(bool landscape);
  void Bound(const BindIdCardCallBackBean& result);

  uint64_t type_;
  uint64_t authType_ = 0;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackStr_;
  std::string phoneNum_;
  std::string sid_;
  bool isFromTips_ = false;
  std::shared_ptr<platform::phone::Label> hintLable_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<QVTextField> realNameText_;
  std::shared_ptr<QVTextField> idCardText_;
  std::shared_ptr<platform::phone::Button> bindBtn_;
  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::ImageView> nameImageView_;
  std::shared_ptr<platform::phone::ImageView> idcardImageView_;
  std::shared_ptr<platform::phone::View> nameBackView_;
  std::shared_ptr<platform::phone::View> idcardBackView_;
};

}  // namespace accountsdk
