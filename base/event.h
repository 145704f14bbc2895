#pragma once

// Synchronous multicast events: the one event type of every layer.
//
// An `Event<Args...>` holds handlers of the form handler(const Args&...). `Subscribe` returns a
// `Subscription` that removes the handler when it is destroyed (or on `Unsubscribe`), so a
// listener that goes away never leaves a dangling handler behind; a subscription that outlives
// its event is harmless. Handlers run synchronously in subscription order; a handler added
// while the event is being raised is not called by that raise, and one removed during the raise
// is not called any more. An exception in a handler propagates to the code that raised it.
//
// Raisers check `HasSubscribers()` (or use `RaiseWith`) so that no argument record is built
// when nobody listens. Copying an event (the simulation clones level objects member by member)
// copies its current handlers; a handler removed through its subscription is removed from the
// copies too. Events are not thread-safe: each belongs to one thread.
//
//   base::Event<int, std::string> changed;
//   base::Subscription s = changed.Subscribe([](int id, const std::string& why) { ... });
//   changed.Raise(7, "moved");

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace base {

// The part of a handler entry that a subscription sees.
struct EventEntryBase {
  bool active = true;
  virtual ~EventEntryBase() = default;
};

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<EventEntryBase> entry) : entry_(std::move(entry)) {}
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Unsubscribe();
      entry_ = std::move(other.entry_);
    }
    return *this;
  }
  ~Subscription() { Unsubscribe(); }

  void Unsubscribe() {
    if (auto entry = entry_.lock()) entry->active = false;
    entry_.reset();
  }
  // The same as Unsubscribe, under the name RAII handles usually give it.
  void Reset() { Unsubscribe(); }
  bool IsActive() const {
    const auto entry = entry_.lock();
    return entry && entry->active;
  }

 private:
  std::weak_ptr<EventEntryBase> entry_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(const Args&...)>;

  Event() = default;
  Event(const Event& other) : entries_(other.LiveEntries()) {}
  Event& operator=(const Event& other) {
    if (this != &other) entries_ = other.LiveEntries();
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    if (raising_ == 0) Prune();
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entries_.push_back(entry);
    return Subscription(std::weak_ptr<EventEntryBase>(entry));
  }

  bool HasSubscribers() const {
    for (const auto& entry : entries_) {
      if (entry->active) return true;
    }
    return false;
  }

  void Raise(const Args&... args) const {
    const std::size_t count = entries_.size();
    ++raising_;
    struct Guard {
      int& depth;
      ~Guard() { --depth; }
    } guard{raising_};
    for (std::size_t i = 0; i < count; ++i) {
      const std::shared_ptr<Entry> entry = entries_[i];
      if (entry->active) entry->handler(args...);
    }
  }

  // The common two-argument form (sender, record): the record is built only when someone
  // listens.
  template <typename First, typename Make>
  requires(sizeof...(Args) == 2) void RaiseWith(const First& first, Make&& make) const {
    if (HasSubscribers()) Raise(first, std::forward<Make>(make)());
  }

  // The one-argument form.
  template <typename Make>
  requires(sizeof...(Args) == 1) void RaiseWith(Make&& make) const {
    if (HasSubscribers()) Raise(std::forward<Make>(make)());
  }

 private:
  struct Entry : EventEntryBase {
    Handler handler;
  };

  std::vector<std::shared_ptr<Entry>> LiveEntries() const {
    std::vector<std::shared_ptr<Entry>> live;
    for (const auto& entry : entries_) {
      if (entry->active) live.push_back(entry);
    }
    return live;
  }
  void Prune() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->active; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  mutable int raising_ = 0;
};

}  // namespace base
