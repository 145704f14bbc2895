#pragma once

// The mainland privacy prompt at start: the privacy notice (online, cached or delivered), the
// permissions the game uses (the bundle's "permissions.json" for this game; the tracking row
// only where it will be asked), Agree and Disagree. Agree records the consent, asks for
// notifications and, where configured, for tracking, then completes the game's start (its
// agreePrivacy and the init completion, on the main queue); a confirmed refusal asks the game
// (willExitAppCallBack) and ends through the host's exit path unless the game declines.
//
//   auto prompt = QVBaseView::Create<ProtocolPrivacyPopView>();
//   prompt->SetDelegateCallback(&facade);
//   prompt->SetOnAgree([&] { facade.AllViews().clear(); });
//   ViewManage::ShareInstance().PushView(prompt);
//
// The notice is loaded at each layout and each reachability change, one request at a time.
// Elements: ProtocolPrivacyPopView.text, .permissions, .agree, .reject. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/activity_indicator.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/table_view.h"
#include "platform/phone/text_view.h"
#include "platform/phone/types.h"

namespace accountsdk {

class QuorvelCallBackDelegate;

class ProtocolPrivacyPopView : public QVBaseView,
                               public platform::phone::TextViewDelegate,
                               public platform::phone::TableViewDataSource,
                               public platform::phone::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "隐私政策更新提示";
  static constexpr const char* kRejectTip =
      "取消《用户协议》和《隐私政策》的授权，您将无法继续进行游戏，请确认是否取消授权并退出游戏。";
  static constexpr const char* kDefaultTrackingVersion = "14.0";

  ProtocolPrivacyPopView() = default;
  ~ProtocolPrivacyPopView() override;
  const char* ClassName() const override { return "ProtocolPrivacyPopView"; }

  void SetDelegateCallback(QuorvelCallBackDelegate* d) { delegateCallback_ = d; }
  // Run once on Agree, before the game hears of it (the facade empties its start-up list).
  void SetOnAgree(std::function<void()> fn) { onAgree_ = std::move(fn); }

  void NetworkStateChange();
  void LoadTips();
  void AgreeBtnClick();
  void RejectBtnClick();
  void LicenseBtnClick();
  void PrivacyBtnClick();

  // The permission keys shown, in the file's order.
  const std::vector<std::string>& PermissionKeys() const { return keys_; }
  platform::phone::TextView* TextView() const { return textView_.get(); }
  platform::phone::TableView* Table() const { return tableView_.get(); }

  bool ShouldInteractWithUrl(platform::phone::TextView&, const std::string& url,
                             platform::phone::Utf16Range range) override;
  int32_t NumberOfRows(platform::phone::TableView&, int32_t section) override;
  std::shared_ptr<platform::phone::TableViewCell> CellForRow(
      platform::phone::TableView& table, platform::phone::IndexPath path) override;
  double HeightForRow(platform::phone::TableView&, platform::phone::IndexPath) override;

 protected:
  void CreateViews() override;
  void InterfacePortraitUpsideDown() override { InterfaceChange(); }
  void InterfacePortraitLandscape() override { InterfaceChange(); }

 private:
  std::weak_ptr<ProtocolPrivacyPopView> Weak();
  void InterfaceChange();
  void ShowOnline(const std::string& file);
  void ShowLocal();
  void Show(const std::optional<std::string>& html);
  // Completes the game's start: agreePrivacy, then the init completion with 1.
  static void CallBackToGame();
  void Refused();

  QuorvelCallBackDelegate* delegateCallback_ = nullptr;
  std::function<void()> onAgree_;
  std::shared_ptr<platform::phone::TextView> textView_;
  std::shared_ptr<platform::phone::TableView> tableView_;
  platform::phone::Value permissions_ = platform::phone::Value::object();
  std::vector<std::string> keys_;
  std::shared_ptr<platform::phone::Button> agreeBtn_;
  std::shared_ptr<platform::phone::Button> rejectBtn_;
  std::shared_ptr<platform::phone::ActivityIndicator> indicator_;
  bool loading_ = false;
  bool reloadWanted_ = false;
  platform::phone::ObserverToken reachability_;
};

}  // namespace accountsdk
