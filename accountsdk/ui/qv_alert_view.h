#pragma once

// Toasts and alerts, and the foundation's notice outlet (toasts and the loading layer).
//
//   QVAlertView::ShowAlter("网络问题，请重新尝试！", 2);          // any thread
//   QVAlertView::ShareInstance().ShowAlertTitle("提示", "确定退出？",
//       {{"取消", nullptr}, {"确定", [](const std::string& title) { Quit(); }}}, true);
//   QVAlertView::InstallAsNotice();                              // at start-up
//
// A toast is an alert whose title is the text, with no buttons, closed unanimated by a timer.
// In the mainland alerts are the system alert controller, presented unanimated on
// GameViewUtil::ActivityViewController; a button calls its action with its title and closes
// the alert. Overseas an alert with buttons is the SDK's pop-up panel (FBasePopUpView) on the
// panel stack; toasts stay system alerts. Every call returns at once and does its work on the
// main queue, so any thread may call.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sdk_notice.h"

namespace accountsdk {

// One button of an alert.
struct QVAlerActionContent {
  std::string title;
  // May be empty: the button only closes the alert.
  std::function<void(const std::string&)> alertAction;
};

class QVAlertView : public SdkNotice {
 public:
  // No timer.
  static constexpr double kNoTime = -1;

  static QVAlertView& ShareInstance();
  static void InstallAsNotice();

  static void ShowAlter(const std::optional<std::string>& text, float seconds);
  void ShowAlertTitle(const std::optional<std::string>& title,
                      const std::optional<std::string>& message,
                      std::vector<QVAlerActionContent> actions, bool isQuit);
  // Main thread: the builder both of them use.
  void AlertControllerShowTitle(const std::optional<std::string>& title,
                                const std::optional<std::string>& message,
                                const std::vector<QVAlerActionContent>& actions, double time,
                                bool isQuit);

  // Whether the next overseas pop-up shows its back button; that button resets it.
  bool IsShowBackBtn() const { return isShowBackBtn_.load(); }
  void SetIsShowBackBtn(bool show) { isShowBackBtn_.store(show); }

  // The notice outlet.
  void ShowToast(const std::string& text, double seconds) override;
  void StartLoading(const std::string& text) override;
  void StopLoading() override;

 private:
  QVAlertView() = default;
  std::atomic<bool> isShowBackBtn_{false};
};

}  // namespace accountsdk
