#pragma once

// The weak-password reminder: when a login, upgrade or binding reply carries a warn-end date,
// a system alert asks the player to change the password and complete the account's security
// information, with "确定" (counted) and, from the fifth reminder on, "不再提醒" (silences it for
// that date). The bookkeeping is CheckSecret's.
//
//   CheckAlertSecret::ShareInstance().LoadOnlineDate(
//       DateUtil::DateByString(warnEndDate, "yyyy-MM-dd"), GameViewUtil::ActivityViewController(),
//       sid);
//
// Any thread: the decision is taken at once; the alert is presented without animation at once
// on the main thread, else on the main queue (while the controller still lives).

#include <mutex>
#include <optional>
#include <string>

#include "accountsdk/ui/check_secret.h"
#include "platform/phone/clock.h"

namespace platform::phone {
class ViewController;
}

namespace accountsdk {

class CheckAlertSecret {
 public:
  static constexpr const char* kTitle = "温馨提醒";
  static constexpr const char* kMessage =
      "您的账号存在安全隐患，为避免您遭受不必要的损失，尽快登录Quorvel平台修改账号密码并完善账号"
      "安全信息，谢谢";
  static constexpr const char* kConfirm = "确定";
  static constexpr const char* kSilence = "不再提醒";

  static CheckAlertSecret& ShareInstance();

  // Decides for the account and, when due, presents the alert on the controller.
  void LoadOnlineDate(const std::optional<platform::phone::WallTime>& warnEndDate,
                      platform::phone::ViewController* controller, const std::string& sid);
  // The warn-end date of the latest call.
  std::optional<platform::phone::WallTime> CheckDate() const;

 private:
  CheckAlertSecret() = default;
  void Confirmed(const std::string& sid);
  void Silenced(const std::string& sid, const std::optional<platform::phone::WallTime>& date);

  mutable std::mutex mutex_;
  CheckSecret checkSecret_;
  std::optional<platform::phone::WallTime> checkDate_;
};

}  // namespace accountsdk
