#pragma once

// The event of UI controls and inspector wiring (a button's onClick, a toggle's onValueChanged).
//
//   button->onClick.AddListener([this] { Close(); });              // returns a ListenerId
//   toggle->onValueChanged.AddListener(Ref<SettingsPanel>(this), &SettingsPanel::OnFrameRate30);
//   button->onClick.RemoveAllListeners();                           // the builder's ones too
//
// A (Ref<T>, &T::Method) listener is skipped once its target is destroyed, so a destroyed panel
// never runs. Invoke runs the listeners present when it starts, in the order they were added;
// one removed meanwhile is skipped, one added meanwhile waits for the next Invoke. An exception
// leaves Invoke and stops the remaining listeners: the engine call that raised the event (a
// click, a toggle) logs it.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"

namespace platform::engine {

using ListenerId = uint64_t;

template <class... A>
class EngineEvent {
 public:
  using Function = std::function<void(A...)>;

  EngineEvent() = default;
  // Copies carry no listeners: an event belongs to its component. A move keeps them (an event
  // held in a growing vector, as a trigger's entries are).
  EngineEvent(const EngineEvent&) {}
  EngineEvent& operator=(const EngineEvent&) { return *this; }
  EngineEvent(EngineEvent&&) noexcept = default;
  EngineEvent& operator=(EngineEvent&&) noexcept = default;

  ListenerId AddListener(Function f) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++nextId_;
    entry->call = std::move(f);
    entries_.push_back(std::move(entry));
    return nextId_;
  }

  // A method of a component or asset, skipped once the target is destroyed.
  template <class T, class M>
  requires std::is_member_function_pointer_v<M> ListenerId AddListener(Ref<T> target, M method) {
    auto entry = std::make_shared<Entry>();
    entry->id = ++nextId_;
    entry->target = target;
    entry->methodKey = MethodKey(method);
    entry->call = [target, method](A... args) {
      if (T* t = target.get()) std::invoke(method, *t, args...);
    };
    entries_.push_back(std::move(entry));
    return nextId_;
  }

  void RemoveListener(ListenerId id) {
    for (auto& e : entries_) {
      if (e->id == id) e->removed = true;
    }
    Prune();
  }
  template <class T, class M>
  requires std::is_member_function_pointer_v<M>
  void RemoveListener(const Ref<T>& target, M method) {
    const auto key = MethodKey(method);
    for (auto& e : entries_) {
      if (e->target.lifeBlock() != nullptr && e->target.lifeBlock() == target.lifeBlock() &&
          e->methodKey == key) {
        e->removed = true;
      }
    }
    Prune();
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  // Listeners that would run now (a dead target's do not count).
  int32_t listenerCount() const {
    int32_t n = 0;
    for (const auto& e : entries_) {
      if (!e->removed && (e->target.IsEmptyReference() || e->target)) ++n;
    }
    return n;
  }

  void Invoke(A... args) const {
    if (entries_.empty()) return;
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      if (!e->target.IsEmptyReference() && !e->target) continue;
      e->call(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Function call;
    Ref<Object> target;
    std::vector<unsigned char> methodKey;
    bool removed = false;
  };

  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    std::vector<unsigned char> key(sizeof(M));
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  void Prune() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace platform::engine
