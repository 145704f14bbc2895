/*
 * Connects posts to observers through entries shared by the center, the observer's token and any
 * delivery under way. Post picks the matching entries under the center's lock and delivers after
 * releasing it, so an observer may add observers or post again. Removal touches the entry alone:
 * Reset marks it inactive, and a later AddObserver sweeps it out of the center's list.
 */
#include "platform/phone/notification_center.h"

#include <algorithm>
#include <atomic>

#include "platform/phone/dispatch_queue.h"

namespace platform::phone {

struct ObserverToken::Entry {
  std::string name;
  const void* object = nullptr;
  NotificationCenter::Observer fn;
  DispatchQueue* queue = nullptr;
  // Held while the observer runs, so that removal waits for a delivery on another thread; an
  // observer may remove itself (or post again) from inside.
  std::recursive_mutex running;
  std::atomic<bool> active{true};

  void Deliver(const Notification& n) {
    std::lock_guard lock(running);
    // Checked at delivery time, so a block queued before the removal does nothing when it runs.
    if (active) fn(n);
  }
};

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
  if (this != &other) {
    // The old observer is removed first; merely replacing the pointer would leave it active in the
    // center with no token to stop it.
    Reset();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

void ObserverToken::Reset() {
  if (!entry_) return;
  {
    std::lock_guard lock(entry_->running);
    entry_->active = false;
  }
  // Dropped only after the lock guard is gone, because this may be the last reference and would
  // destroy the mutex while it is held.
  entry_.reset();
}

bool ObserverToken::IsActive() const { return entry_ && entry_->active.load(); }

NotificationCenter& NotificationCenter::Default() {
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

ObserverToken NotificationCenter::AddObserver(std::string name, const void* object, Observer fn,
                                              DispatchQueue* queue) {
  auto entry = std::make_shared<ObserverToken::Entry>();
  entry->name = std::move(name);
  entry->object = object;
  entry->fn = std::move(fn);
  entry->queue = queue;
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [](const auto& e) { return !e->active.load(); });
  entries_.push_back(entry);
  return ObserverToken(std::move(entry));
}

void NotificationCenter::Post(std::string name, const void* object, Value userInfo) {
  std::vector<std::shared_ptr<ObserverToken::Entry>> snapshot;
  {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
      if ((e->name.empty() || e->name == name) && (!e->object || e->object == object)) {
        snapshot.push_back(e);
      }
    }
  }
  // Built after the matching, which still needs the name moved here. Queued blocks share it, since
  // they may run after Post has returned.
  auto note = std::make_shared<const Notification>(
      Notification{std::move(name), object, std::move(userInfo)});
  for (const auto& e : snapshot) {
    if (e->queue) {
      e->queue->Async([e, note] { e->Deliver(*note); });
    } else {
      e->Deliver(*note);
    }
  }
}

}  // namespace platform::phone
