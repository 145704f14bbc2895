#pragma once

// The mainland "温馨提示" asking the player to verify the account's real name: optional (type
// 0: "下次再说" hands the held login result on, "开始认证" verifies) or forced (type 2: only
// "强制认证"). Verifying opens the identity binding for a formal account (after the phone-binding
// query, off the main thread), or the temporary account centre for a guest.
//
//   auto tips = QVBaseView::Create<RealNameTipsView>(0);
//   tips->SetTips("为了您的账号安全，请尽快完成实名认证");
//   tips->SetUserName(record.username);
//   tips->SetDelegateCallback(gameDelegate);
//   tips->SetCallBackStr(loginJson);
//   ViewManage::ShareInstance().PushView(tips);
//
// Elements: RealNameTipsView.tips, .say, .auth, .force.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "accountsdk/compliance/real_name_panel.h"
#include "accountsdk/foundation/stores/phone_bean.h"

namespace accountsdk {

class RealNameTipsView : public RealNamePanel {
 public:
  explicit RealNameTipsView(uint64_t type = 0) : type_(type) {}
  const char* ClassName() const override { return "RealNameTipsView"; }

  void SetTips(const std::string& tips);
  void SetUserName(std::optional<std::string> name) { userName_ = std::move(name); }
  void SetIsFastGuest(bool v) { isFastGuest_ = v; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  uint64_t Type() const { return type_; }

  platform::phone::Label* TipsLabel() const { return tipsLabel_.get(); }
  platform::phone::Button* SayBtn() const { return sayBtn_.get(); }
  platform::phone::Button* AuthBtn() const { return authBtn_.get(); }
  platform::phone::Button* ForceBtn() const { return forceBtn_.get(); }

  void SayBtnClick();
  void AuthBtnClick();

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void OpenBinding(const PhoneBean& bound);

  uint64_t type_;
  bool isFastGuest_ = false;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::optional<std::string> userName_;
  std::string callBackStr_;
  std::optional<platform::phone::Rect> baseTitle_;
  std::optional<platform::phone::Rect> baseTitleImg_;
  std::shared_ptr<platform::phone::Label> tipsLabel_;
  std::shared_ptr<platform::phone::Button> sayBtn_;
  std::shared_ptr<platform::phone::Button> authBtn_;
  std::shared_ptr<platform::phone::Button> forceBtn_;
};

}  // namespace accountsdk
