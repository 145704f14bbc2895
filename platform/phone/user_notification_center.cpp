/*
 * Keeps a delegate pointer and a log of requested options under one mutex, and answers
 * authorization requests from Settings. The answer is worked out later on a global queue, in a
 * block that uses none of the object's state.
 */
#include "platform/phone/user_notification_center.h"

#include <utility>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"

namespace platform::phone {

UserNotificationCenter& UserNotificationCenter::Current() {
  static UserNotificationCenter* center = new UserNotificationCenter();
  return *center;
}

void UserNotificationCenter::SetDelegate(const void* delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
}

const void* UserNotificationCenter::Delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

void UserNotificationCenter::RequestAuthorization(uint32_t options, Completion completion) {
  {
    // The lock ends with this scope, so it is not held while the block is queued.
    std::lock_guard lock(mutex_);
    requests_.push_back(options);
  }
  DispatchQueue::Global().Async([completion = std::move(completion)] {
    const bool granted = Settings::Get().Bool("notifications.granted", true);
    std::optional<std::string> error;
    if (const auto e = Settings::Get().Find("notifications.error"); e && e->is_string()) {
      error = e->get<std::string>();
    }
    // An error overrides the grant: granted true with an error text reports false plus that text.
    if (completion) completion(granted && !error, error);
  });
}

std::vector<uint32_t> UserNotificationCenter::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void UserNotificationCenter::ResetForTesting() {
  std::lock_guard lock(mutex_);
  delegate_ = nullptr;
  requests_.clear();
}

}  // namespace platform::phone
