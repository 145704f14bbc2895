#pragma once

// The mainland centre of a guest account: its name, the trial-time notice (the last login's
// "GUESTTIP", else the built-in one, its part after the first "，" coloured), and registration
// with real-name verification, the agreement texts, customer service and switching account.
//
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<GuestAccountCenterView>());
//
// Elements: GuestAccountCenterView.help, .tips, .next, .privacy, .switch. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/font.h"

namespace accountsdk {

class GuestAccountCenterView : public QVBaseView {
 public:
  static constexpr const char* kBuiltInNotice =
      "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，非正式账号每15天只有1小时的"
      "体验时长，建议尽快注册并完成实名认证";
  static constexpr const char* kSystemTooOld = "当前系统版本过低";
  // The smallest font a long guest name brings the title down to, so that it keeps to one line;
  // a name longer still wraps, and at this size two lines still end above the notice.
  static constexpr double kTitleMinFont = 16;

  GuestAccountCenterView() = default;
  const char* ClassName() const override { return "GuestAccountCenterView"; }

  // The notice shown: "GUESTTIP" unless absent, empty or "(null)".
  static std::string NoticeText();

  void HelpBtnClick();
  void NextButtonClick();
  void PrivacyBtnClick();
  void SwitchBtnClick();

  void SetRegisterRealNameType(uint64_t t) { registerRealNameType_ = t; }
  uint64_t RegisterRealNameType() const { return registerRealNameType_; }
  platform::phone::Label* TipsLabel1() const { return tipsLabel1_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void FitTitle();

  std::shared_ptr<platform::phone::Button> helpBtn_;
  std::shared_ptr<platform::phone::Label> tipsLabel1_;
  std::shared_ptr<platform::phone::Button> nextBtn_;
  std::shared_ptr<platform::phone::Button> showPrivacyButton_;
  std::shared_ptr<platform::phone::Button> switchButton_;
  uint64_t registerRealNameType_ = 0;
  platform::phone::Font titleFont_;  // the base panel's, which FitTitle shrinks from
};

}  // namespace accountsdk
