#pragma once

// Named notifications between parts of the SDK that do not know each other.
//
//   ObserverToken t = NotificationCenter::Default().AddObserver(
//       "qvReachabilityChangedNotification", nullptr, [](const Notification& n) { ... });
//   NotificationCenter::Default().Post("qvReachabilityChangedNotification", this, {{"status", 1}});
//
// Observers run synchronously on the posting thread, in registration order, over a snapshot
// taken when the post starts; an observer given a queue runs asynchronously on that queue. An
// empty name observes every name; a null object every sender. Dropping the token removes the
// observer; once its removal returns, the observer runs no more (a delivery running on another
// thread is waited for). Thread-safe.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

class DispatchQueue;

struct Notification {
  std::string name;
  const void* object = nullptr;
  Value userInfo;
};

class ObserverToken {
 public:
  struct Entry;
  ObserverToken() = default;
  explicit ObserverToken(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  ObserverToken(ObserverToken&&) noexcept = default;
  ObserverToken& operator=(ObserverToken&& other) noexcept;
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;
  ~ObserverToken() { Reset(); }

  void Reset();
  bool IsActive() const;

 private:
  std::shared_ptr<Entry> entry_;
};

class NotificationCenter {
 public:
  using Observer = std::function<void(const Notification&)>;

  static NotificationCenter& Default();

  [[nodiscard]] ObserverToken AddObserver(std::string name, const void* object, Observer fn,
                                          DispatchQueue* queue = nullptr);
  void Post(std::string name, const void* object = nullptr, Value userInfo = nullptr);

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<ObserverToken::Entry>> entries_;
};

}  // namespace platform::phone
