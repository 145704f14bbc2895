#pragma once

// The SDK's general message card. Its type, fixed at construction, picks the layout and what
// the buttons do:
//   1 a binding message over a backdrop the caller put beneath (back pops twice);
//   3 the account-destruction notice and 4 the play-time reminder, which hold a login result
//     and hand it to the delegate's LoginCallBack on confirm;
//   5 and 6 the "Tips" action with one or two buttons (clickCallBack "1" or "0");
//   7 the login notice (content, "了解详情" opens the link and keeps the panel, "我知道了" hands
//     the held result on);
//   8 a number that should sign in with its password (confirm opens that panel);
//   9 the binding conflict ("绑定新号" back, "前往登录" to the main login panel).
//
//   auto tips = TipsView::Make(4, "您今日的剩余游戏时长还有30分钟");
//   tips->SetDelegateCallback(&facade);
//   tips->SetCallBackStr(loginJson);
//   ViewManage::ShareInstance().PushView(tips);
//
// Elements: TipsView.text, TipsView.second, TipsView.sure, TipsView.cancel, TipsView.content.
// The notice content is shown as its text in TipsView.content: the toolkit has no web view.
// The accent colour is violet unless the setting "sdk.accent_colors" maps the game code to an
// [r, g, b] of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accountsdk/ui/notice_bean.h"
#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class TipsView : public QVBaseView {
 public:
  static constexpr const char* kAccentColorsSetting = "sdk.accent_colors";
  static constexpr const char* kDefaultTitle = "温馨提示";

  TipsView(int32_t type, std::string title, std::string tips);
  TipsView(int32_t type, NoticeBean bean);
  static std::shared_ptr<TipsView> Make(int32_t type, std::string tips);
  static std::shared_ptr<TipsView> Make(int32_t type, std::string title, std::string tips);
  static std::shared_ptr<TipsView> Make(int32_t type, NoticeBean bean);
  const char* ClassName() const override { return "TipsView"; }

  static platform::phone::Color AccentColor();

  int32_t Type() const { return type_; }
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void SetCallBackStr(std::string s) { callBackStr_ = std::move(s); }
  void SetClickCallBack(std::function<void(const std::string&)> fn) {
    clickCallBack_ = std::move(fn);
  }
  void SetArea(std::string area) { area_ = std::move(area); }
  void SetPhone(std::string phone) { phone_ = std::move(phone); }
  void SetIsNoCallCancelTips(bool v) { isNoCallCancelTips_ = v; }

  platform::phone::Label* TopTipsLabel() const { return topTipsLabel_.get(); }
  platform::phone::Label* BottomTipsLabel() const { return bottomTipsLabel_.get(); }
  platform::phone::Label* Content() const { return content_.get(); }
  platform::phone::Button* SureBtn() const { return sureBtn_.get(); }
  platform::phone::Button* CancelBtn() const { return cancelBtn_.get(); }

  void SureBtnClick();
  void CancelBtnClick();
  void BackButtonClick() override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { InterfaceChange(false); }
  void InterfacePortraitLandscape() override { InterfaceChange(true); }
  void InterfaceChange(bool landscape);

 private:
  std::string TitleText() const;
  void ShowSecondButton();

  int32_t type_;
  std::string title_;
  std::string tips_;
  NoticeBean bean_;
  std::string destroyTip_;
  std::shared_ptr<platform::phone::Label> topTipsLabel_;
  std::shared_ptr<platform::phone::Label> bottomTipsLabel_;
  std::shared_ptr<platform::phone::Label> content_;
  std::shared_ptr<platform::phone::Button> sureBtn_;
  std::shared_ptr<platform::phone::Button> cancelBtn_;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string callBackStr_;
  std::function<void(const std::string&)> clickCallBack_;
  std::string area_;
  std::string phone_;
  bool isNoCallCancelTips_ = false;
};

}  // namespace accountsdk
