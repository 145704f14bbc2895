#pragma once

// A promise-like value a coroutine can wait for: one side calls Set once, the waiting coroutine
// resumes in the coroutine pass after that (never inside Set) and receives the value.
//
//   Completion<int> answer;
//   ... co_await answer ...         // in a coroutine: int v = co_await answer;
//   answer.Set(42);                 // elsewhere, later
//
// Copies share one state.

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace platform::engine {

template <class T>
class Completion {
 public:
  Completion() : state_(std::make_shared<std::optional<T>>()) {}

  // Settles the completion; a second Set is a logic error.
  void Set(T value) {
    if (state_->has_value()) throw std::logic_error("Completion: Set called twice");
    state_->emplace(std::move(value));
  }
  bool IsDone() const { return state_->has_value(); }
  // The value; a logic error before Set.
  const T& value() const {
    if (!state_->has_value()) throw std::logic_error("Completion: no value yet");
    return **state_;
  }

 private:
  std::shared_ptr<std::optional<T>> state_;
};

}  // namespace platform::engine
