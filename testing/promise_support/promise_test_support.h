#pragma once

// Helpers of the promise tests: exceptions by message, and what a promise settled with.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/util/promise.h"

namespace frontend::testing_support {

inline std::exception_ptr Error(const std::string& message) {
  return std::make_exception_ptr(std::runtime_error(message));
}

// The message of the exception (what() of a std::exception), or "?".
inline std::string Message(const std::exception_ptr& error) {
  if (!error) return "(none)";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "?";
  }
}

// The value of a resolved promise; nothing while it is pending or when it rejected.
template <typename T>
std::optional<T> ValueOf(const Promise<T>& promise) {
  std::optional<T> value;
  if (promise.CurState() == PromiseStatus::Resolved) {
    promise.Then([&value](const T& v) { value = v; });
  }
  return value;
}

// The message of a rejected promise's exception; empty otherwise.
template <typename P>
std::string RejectionOf(const P& promise) {
  if (promise.Status() != PromiseStatus::Rejected) return "";
  return Message(promise.RejectionError());
}

// Records the unhandled errors raised while it lives.
class UnhandledErrors {
 public:
  UnhandledErrors()
      : subscription_(PromiseCore::UnhandledError().Subscribe(
            [this](const PromiseSender& sender, const UnhandledErrorArgs& args) {
              senders.push_back(sender);
              messages.push_back(Message(args.Exception));
            })) {}
  std::vector<PromiseSender> senders;
  std::vector<std::string> messages;

 private:
  base::Subscription subscription_;
};

}  // namespace frontend::testing_support
