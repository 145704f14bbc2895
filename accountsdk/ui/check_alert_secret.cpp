#include "accountsdk/ui/check_alert_secret.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {

using platform::phone::AlertAction;
using platform::phone::AlertController;
using platform::phone::WallTime;

CheckAlertSecret& CheckAlertSecret::ShareInstance() {
  static CheckAlertSecret* instance = new CheckAlertSecret();
  return *instance;
}

std::optional<WallTime> CheckAlertSecret::CheckDate() const {
  std::lock_guard lock(mutex_);
  return checkDate_;
}

// A button counts for the account its alert was shown for, even when a reply for another
// account has loaded the shared bookkeeping since.
void CheckAlertSecret::Confirmed(const std::string& sid) {
  std::lock_guard lock(mutex_);
  checkSecret_.sid = sid;
  checkSecret_.ReGetLocalTimeDate();
  checkSecret_.AddClickTimes();
}

void CheckAlertSecret::Silenced(const std::string& sid, const std::optional<WallTime>& date) {
  std::lock_guard lock(mutex_);
  checkSecret_.sid = sid;
  checkSecret_.ReGetLocalTimeDate();
  checkSecret_.UpdateLocalTime(date);
}

void CheckAlertSecret::LoadOnlineDate(const std::optional<WallTime>& warnEndDate,
                                      platform::phone::ViewController* controller,
                                      const std::string& sid) {
  int32_t reminder = CheckSecret::kNone;
  {
    std::lock_guard lock(mutex_);
    checkDate_ = warnEndDate;
    reminder = checkSecret_.LoadDateFromOnline(warnEndDate, sid);
  }
  if (reminder == CheckSecret::kNone) return;
  auto present = [this, reminder, warnEndDate, sid](platform::phone::ViewController* controller) {
    if (!controller) {
      base::GetLogger("CheckAlertSecret")->warn("no view controller: the reminder is not shown");
      return;
    }
    auto alert = AlertController::Make(kTitle, kMessage, AlertController::Style::Alert);
    alert->AddAction({kConfirm, AlertAction::Style::Default,
                      [this, sid](const AlertAction&) { Confirmed(sid); }});
    if (reminder == CheckSecret::kConfirmOrSilence) {
      alert->AddAction(
          {kSilence, AlertAction::Style::Default,
           [this, sid, warnEndDate](const AlertAction&) { Silenced(sid, warnEndDate); }});
    }
    controller->Present(alert, false);
  };
  if (platform::phone::DispatchQueue::IsMainThread()) {
    present(controller);
    return;
  }
  std::weak_ptr<platform::phone::ViewController> weak =
      controller ? controller->weak_from_this() : std::weak_ptr<platform::phone::ViewController>();
  platform::phone::DispatchQueue::Main().Async(
      [present = std::move(present), weak] { present(weak.lock().get()); });
}

}  // namespace accountsdk
