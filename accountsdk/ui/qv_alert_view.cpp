/*
 * Puts the SDK's toasts, alerts and loading layer on screen. Toasts and alerts are queued on the
 * main queue and meet in AlertControllerShowTitle, which picks the pop-up panel or the system
 * alert by region and by whether a closing time was given. The notice outlet's toasts take the
 * same path, while its loading calls go straight to QVLoadingView.
 */
#include "accountsdk/ui/qv_alert_view.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/qv_loading_view.h"
#include "base/logging.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/timer.h"

namespace accountsdk {

using namespace platform::phone;

QVAlertView& QVAlertView::ShareInstance() {
  static QVAlertView instance;
  return instance;
}

void QVAlertView::InstallAsNotice() { SdkNotice::Install(&ShareInstance()); }

void QVAlertView::ShowAlter(const std::optional<std::string>& text, float seconds) {
  std::string title = text.value_or("");
  // The title is captured by value, since the caller's string may be gone when the block runs.
  DispatchQueue::Main().Async([title, seconds] {
    ShareInstance().AlertControllerShowTitle(title, std::nullopt, {}, seconds, true);
  });
}

void QVAlertView::ShowAlertTitle(const std::optional<std::string>& title,
                                 const std::optional<std::string>& message,
                                 std::vector<QVAlerActionContent> actions, bool isQuit) {
  DispatchQueue::Main().Async([this, title, message, actions = std::move(actions), isQuit] {
    AlertControllerShowTitle(title, message, actions, kNoTime, isQuit);
  });
}

void QVAlertView::AlertControllerShowTitle(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message,
                                           const std::vector<QVAlerActionContent>& actions,
                                           double time, bool isQuit) {
  // The region is read when the block runs, not when the alert was asked for.
  if (!UserLocationManger::ShareInstance().IsCHN() && time == kNoTime) {
    auto popUp = FBasePopUpView::Make(title.value_or(""), message.value_or(""), actions);
    popUp->SetIsQuit(isQuit);
    // The flag is read only now, so a change made after ShowAlertTitle but before this block runs
    // still counts. It and isQuit affect the pop-up alone; the system alert ignores both.
    popUp->SetIsShowBackBtn(IsShowBackBtn());
    popUp->Show();
    return;
  }
  auto alert = AlertController::Make(title, message, AlertController::Style::Alert);
  for (const QVAlerActionContent& a : actions) {
    auto action = a.alertAction;
    std::string text = a.title;
    // The action and the title are copied, because the alert outlives the actions argument.
    alert->AddAction({text, AlertAction::Style::Default, [action, text](const AlertAction&) {
                        if (action) action(text);
                      }});
  }
  ViewController* top = GameViewUtil::ActivityViewController();
  if (top == nullptr || !top->Present(alert, false)) {
    base::GetLogger("QVAlertView")->warn("alert not shown: nothing to present it on");
  }
  if (time != kNoTime) {
    // The timer must not keep the alert alive. If the alert is already gone when the time is up,
    // the lock fails and nothing happens.
    std::weak_ptr<AlertController> weak = alert;
    Timer::Schedule(time, false, [weak](Timer&) {
      if (auto a = weak.lock()) a->Dismiss(false);
    });
  }
}

void QVAlertView::ShowToast(const std::string& text, double seconds) {
  ShowAlter(text, static_cast<float>(seconds));
}

void QVAlertView::StartLoading(const std::string& text) { QVLoadingView::ShowLoadingView(text); }

void QVAlertView::StopLoading() { QVLoadingView::HiddenLoadingView(); }

}  // namespace accountsdk
