#pragma once

// The legal-text panel: the user agreement ("license"), the privacy policy ("privacy") or the
// pass-account terms ("protocol") as rich text, online, cached or delivered; its images follow
// the text as attachments. Reading mode (from 1) has a back button; consent mode (from 2) has
// Agree and Reject instead, holds the login result until the player agrees, and a confirmed
// refusal logs out and asks the game (willExitAppCallBack) before the application ends through
// the host's exit path.
//
//   auto panel = QVBaseView::Create<ShowProtocolView>(2, 3);
//   panel->SetDelegateCallback(&facade);
//   panel->SetLoginCallBackString(loginJson);
//   ViewManage::ShareInstance().PushView(panel);
//   panel->LoadProtocol("license");
//
// Links to "switchToLicense" and "switchToPrivacy" switch texts; other https links open
// outside. Elements: ShowProtocolView.text, .agree, .reject, .indicator. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/activity_indicator.h"
#include "platform/phone/text_view.h"

namespace accountsdk {

class QuorvelCallBackDelegate;

class ShowProtocolView : public QVBaseView, public platform::phone::TextViewDelegate {
 public:
  static constexpr const char* kProtocolTitle = "Quorvel通行证服务条款";
  static constexpr const char* kPrivacyTitle = "Quorvel游戏用户隐私协议";
  static constexpr const char* kRejectTip =
      "取消《Quorvel游戏使用许可及用户协议》的授权，您将无法继续进行游戏，请确认是否取消授权并退出"
      "游戏。";

  ShowProtocolView(int32_t from, int32_t type);
  ~ShowProtocolView() override;
  const char* ClassName() const override { return "ShowProtocolView"; }

  void LoadProtocol(const std::string& name);
  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  void SetLoginCallBackString(std::string s) { loginCallBackString_ = std::move(s); }

  void AgreeBtnClick();
  void RejectBtnClick();
  void BackButtonClick() override;
  bool ShouldInteractWithUrl(platform::phone::TextView&, const std::string& url,
                             platform::phone::Utf16Range range) override;

  int32_t From() const { return from_; }
  int32_t Type() const { return type_; }
  bool IsJump() const { return isJump_; }
  platform::phone::TextView* TextView() const { return textView_.get(); }
  platform::phone::Button* AgreeBtn() const { return agreeBtn_.get(); }
  platform::phone::Button* RejectBtn() const { return rejectBtn_.get(); }
  platform::phone::ActivityIndicator* Indicator() const { return indicator_.get(); }

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { InterfaceChange(); }
  void InterfacePortraitLandscape() override { InterfaceChange(); }

 private:
  std::weak_ptr<ShowProtocolView> Weak();
  void InterfaceChange();
  void ShowOnline(const std::string& name, const std::string& file);
  void ShowLocal(const std::string& name);
  void Render(const std::string& html);
  void StopIndicator();
  void SwitchTo(int32_t type, const std::string& name);
  void Refused();

  int32_t from_;
  int32_t type_;
  bool isJump_ = false;
  bool isLogin_ = false;
  bool handedOn_ = false;
  uint64_t load_ = 0;
  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::string loginCallBackString_;
  std::shared_ptr<platform::phone::TextView> textView_;
  std::shared_ptr<platform::phone::Button> agreeBtn_;
  std::shared_ptr<platform::phone::Button> rejectBtn_;
  std::shared_ptr<platform::phone::ActivityIndicator> indicator_;
};

}  // namespace accountsdk
