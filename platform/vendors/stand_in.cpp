#include "platform/vendors/stand_in.h"

#include <utility>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"

namespace platform::vendors {

std::vector<VendorCall> StandIn::Calls() const {
  std::lock_guard lock(mutex_);
  return {calls_.begin(), calls_.end()};
}

std::vector<VendorCall> StandIn::Calls(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  std::vector<VendorCall> out;
  for (const auto& c : calls_) {
    if (c.operation == operation) out.push_back(c);
  }
  return out;
}

void StandIn::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void StandIn::Script(const std::string& operation, platform::phone::Value answer) {
  std::lock_guard lock(mutex_);
  scripts_[operation].push_back(std::move(answer));
}

void StandIn::Record(std::string operation, platform::phone::Value arguments) {
  const bool main = platform::phone::DispatchQueue::IsMainThread();
  std::lock_guard lock(mutex_);
  if (calls_.size() >= kMaxCalls) calls_.pop_front();
  calls_.push_back(VendorCall{std::move(operation), std::move(arguments), main});
}

std::optional<platform::phone::Value> StandIn::Answer(const std::string& operation) {
  {
    std::lock_guard lock(mutex_);
    auto it = scripts_.find(operation);
    if (it != scripts_.end() && !it->second.empty()) {
      platform::phone::Value v = std::move(it->second.front());
      it->second.pop_front();
      return v;
    }
  }
  return platform::phone::Settings::Get().Find("vendors." + service_ + "." + operation);
}

void StandIn::SetCompletionQueue(CompletionQueue queue) {
  std::lock_guard lock(mutex_);
  queue_ = queue;
}

StandIn::CompletionQueue StandIn::CurrentCompletionQueue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

std::size_t StandIn::HeldCount() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

std::size_t StandIn::ReleaseHeld() {
  std::size_t ran = 0;
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      if (held_.empty()) return ran;
      fn = std::move(held_.front());
      held_.pop_front();
    }
    fn();
    ++ran;
  }
}

void StandIn::Deliver(std::function<void()> fn) {
  CompletionQueue queue;
  {
    std::lock_guard lock(mutex_);
    queue = queue_;
    if (queue == CompletionQueue::Held) {
      held_.push_back(std::move(fn));
      return;
    }
  }
  DeliverOn(queue, std::move(fn));
}

void StandIn::DeliverOn(CompletionQueue queue, std::function<void()> fn) {
  switch (queue) {
    case CompletionQueue::Inline:
    case CompletionQueue::Held:
      fn();
      break;
    case CompletionQueue::Main:
      platform::phone::DispatchQueue::Main().Async(std::move(fn));
      break;
    case CompletionQueue::Background:
      platform::phone::DispatchQueue::Global().Async(std::move(fn));
      break;
  }
}

}  // namespace platform::vendors
