#pragma once

// The mainland "温馨提示" panel in front of a login that may not simply go on: a guest out of
// play time or not verified (type 2 and 0), or an account the service asks to verify again
// (type 2 with "REAUTHTIP"). It states the rule, offers the way forward (register and verify,
// verify now, another account, change account) and, when the player postpones, hands the held
// login result on.
//
//   auto guide = QVBaseView::Create<RealNameGuideView>(2);
//   guide->SetTips(tip);                      // the login result's "tip", if any
//   guide->SetDelegateCallback(gameDelegate);
//   guide->SetCallBackStr(loginJson);
//   guide->SetRealNameType(3);
//
// The phone-binding query of "立即认证" runs off the main thread behind the loading indicator.
//
// Elements: RealNameGuideView.tips1, .tips2, .register, .next, .change.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/compliance/real_name_panel.h"
#include "accountsdk/foundation/stores/phone_bean.h"

namespace accountsdk {

class RealNameGuideView : public RealNamePanel {
 public:
  static constexpr const char* kTitle = "温馨提示";
  static constexpr const char* kGuestOutOfTime =
      "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，每15天只有1个小时的游戏体验"
      "时长，"
      "您下一次游戏体验时间为15天以后，建议立即升级账号，解除限制。";
  static constexpr const char* kGuestUnverified =
      "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，非正式账号每15天只有1小时的"
      "体验"
      "时长，建议尽快注册并完成实名认证";
  static constexpr const char* kReAuthRule =
      "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》要求实名认证。";
  static constexpr const char* kUnverified =
      "根据国家新闻出版署发布的《关于防止未成年人沉迷网络游戏的通知》，您的账号还未进行实名认证，将"
      "无法"
      "登录游戏";
  static constexpr const char* kUnverifiedReminder = "【温馨提示】还请尽快完成实名认证。";
  static constexpr const char* kCancelled = "用户取消实名认证";
  static constexpr const char* kLoggedOut = "退出账号成功,请重新登录";
  static constexpr const char* kOldSystem = "当前系统版本过低";

  explicit RealNameGuideView(uint64_t type = 0) : type_(type) {}
  const char* ClassName() const override { return "RealNameGuideView"; }

  void SetTips(std::string tips);
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  const std::string& CallBackStr() const { return callBackStr_; }
  void SetRealNameType(uint64_t t) { realNameType_ = t; }
  uint64_t Type() const { return type_; }
  bool IsGuest() const { return isGuest_; }

  platform::phone::Label* TipsLabel1() const { return tipsLabel1_.get(); }
  platform::phone::Label* TipsLabel2() const { return tipsLabel2_.get(); }
  platform::phone::Button* RegisterBtn() const { return registerBtn_.get(); }
  platform::phone::Button* NextBtn() const { return nextBtn_.get(); }
  platform::phone::Button* ChangeAccoutBtn() const { return changeAccoutBtn_.get(); }

  void RegisterBtnClick();
  void NextBtnClick();
  void ChangeAccount();
  void BackButtonClick() override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { Layout(false); }
  void InterfacePortraitLandscape() override { Layout(true); }

 private:
  void Layout(bool landscape);
  void FillTips();
  void OpenVerification(const PhoneBean& bound);

  uint64_t type_;
  uint64_t realNameType_ = 0;
  bool isGuest_ = false;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackStr_;
  std::string tips_;
  std::string reAuthTip_;
  std::shared_ptr<platform::phone::Label> tipsLabel1_;
  std::shared_ptr<platform::phone::Label> tipsLabel2_;
  std::shared_ptr<platform::phone::Button> nextBtn_;
  std::shared_ptr<platform::phone::Button> registerBtn_;
  std::shared_ptr<platform::phone::Button> changeAccoutBtn_;
};

}  // namespace accountsdk
