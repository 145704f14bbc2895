#pragma once

// LevelNotice: one notice of the level's relay (LevelRelay), an event whose handlers run each on
// its own. The relay raises it from inside the simulation's tick and commands, so a view's
// handler that throws must not stop them half done: the notice catches what a handler throws,
// logs the first failure (logger "LevelRelay", naming the notice), counts the others, and the
// remaining handlers and the simulation go on.
//
//   base::Subscription s = relay.LoanTaken.Subscribe(
//       [this](simulation::EventSender, const simulation::LoanTakenEventArgs& e) { Show(e); });
//   relay.LoanTaken.Raise(sender, args);  // the relay's part; tests raise notices too

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

#include "simulation/model/event.h"

namespace frontend {

// Logs the first failure of a notice's handlers (logger "LevelRelay").
void LogLevelNoticeFailure(const char* notice, const char* what);

template <typename Args>
class LevelNotice {
 public:
  using Handler = std::function<void(simulation::EventSender, const Args&)>;

  explicit LevelNotice(const char* name) : name_(name) {}
  LevelNotice(const LevelNotice&) = delete;
  LevelNotice& operator=(const LevelNotice&) = delete;

  [[nodiscard]] base::Subscription Subscribe(Handler handler) {
    // The wrapper lives in the notice's own event: it never outlives `this`.
    return event_.Subscribe(
        [this, handler = std::move(handler)](simulation::EventSender sender, const Args& args) {
          try {
            handler(sender, args);
          } catch (const std::exception& e) {
            Report(e.what());
          } catch (...) {
            Report("an exception of no standard type");
          }
        });
  }
  bool HasSubscribers() const { return event_.HasSubscribers(); }
  void Raise(simulation::EventSender sender, const Args& args) const { event_.Raise(sender, args); }
  // The handler failures so far.
  int32_t Failures() const { return failures_; }

 private:
  void Report(const char* what) {
    if (failures_ == 0) LogLevelNoticeFailure(name_, what);
    if (failures_ < std::numeric_limits<int32_t>::max()) ++failures_;
  }

  const char* name_;
  simulation::Event<Args> event_;
  int32_t failures_ = 0;
};

}  // namespace frontend
