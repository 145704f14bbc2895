#pragma once

// The user-notification centre: the request for permission to show notifications (badge,
// sound, alert). The answer comes from the settings "notifications.granted" (true) and
// "notifications.error" (null, or the error's text), on a background queue as the system
// delivers it. Requests and the delegate are recorded for tests. Thread-safe.
//
//   UserNotificationCenter::Current().SetDelegate(this);
//   UserNotificationCenter::Current().RequestAuthorization(7, [](bool granted, auto error) {});

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::phone {

class UserNotificationCenter {
 public:
  // Options as the platform numbers them: badge 1, sound 2, alert 4.
  static constexpr uint32_t kBadgeSoundAlert = 7;
  using Completion = std::function<void(bool granted, const std::optional<std::string>& error)>;

  static UserNotificationCenter& Current();

  // Not owned; only recorded (nothing is delivered to it here).
  void SetDelegate(const void* delegate);
  const void* Delegate() const;
  void RequestAuthorization(uint32_t options, Completion completion);
  // The options of every request so far.
  std::vector<uint32_t> Requests() const;
  void ResetForTesting();

 private:
  UserNotificationCenter() = default;
  mutable std::mutex mutex_;
  const void* delegate_ = nullptr;
  std::vector<uint32_t> requests_;
};

}  // namespace platform::phone
