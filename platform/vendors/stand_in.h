#pragma once

// What every vendor stand-in shares: the calls it received, in order, with their arguments and
// whether they ran on the main thread; and its scripted answers, per operation a queue that
// the test fills, else the setting "vendors.<service>.<operation>", else nothing; and the queue
// its completions are delivered on, which the test chooses (a vendor library answers on any
// thread). Thread-safe.
//
//   client.Script("makePurchaseEvent", nullptr);      // the next answer: none
//   EXPECT_EQ(client.Calls()[0].operation, "start");
//   client.SetCompletionQueue(StandIn::CompletionQueue::Held);
//   ... start two attempts ...
//   client.ReleaseHeld();                              // both answers, in order, here

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace platform::vendors {

struct VendorCall {
  std::string operation;
  platform::phone::Value arguments;
  bool onMainThread = false;
};

class StandIn {
 public:
  // Where completions run: the main queue, a background queue, at once on the calling thread,
  // or held until ReleaseHeld (so a test can start a second attempt before the first answers).
  enum class CompletionQueue { Main, Background, Inline, Held };

  // The calls kept; older ones are dropped, so a long run stays bounded.
  static constexpr std::size_t kMaxCalls = 1000;

  // Completions go to a background queue until the test chooses another.
  explicit StandIn(std::string service, CompletionQueue queue = CompletionQueue::Background)
      : service_(std::move(service)), queue_(queue) {}

  std::vector<VendorCall> Calls() const;
  // The calls of one operation.
  std::vector<VendorCall> Calls(const std::string& operation) const;
  void ClearCalls();
  void Script(const std::string& operation, platform::phone::Value answer);

  void SetCompletionQueue(CompletionQueue queue);
  CompletionQueue CurrentCompletionQueue() const;
  // Runs the held completions on the calling thread, in order (also those they hold in turn);
  // how many ran.
  std::size_t ReleaseHeld();
  std::size_t HeldCount() const;

 protected:
  void Record(std::string operation, platform::phone::Value arguments = nullptr);
  // The next scripted answer of the operation, else its setting; nothing without either.
  std::optional<platform::phone::Value> Answer(const std::string& operation);
  // Runs fn on the chosen completion queue.
  void Deliver(std::function<void()> fn);
  static void DeliverOn(CompletionQueue queue, std::function<void()> fn);

 private:
  const std::string service_;
  mutable std::mutex mutex_;
  std::deque<VendorCall> calls_;
  std::map<std::string, std::deque<platform::phone::Value>> scripts_;
  CompletionQueue queue_;
  std::deque<std::function<void()>> held_;
};

}  // namespace platform::vendors
