#pragma once

// The errors of the promise library: misuse of a promise's state, and the rejection of a
// cancelled wait. Both promise kinds throw PromiseNotPendingException when they are resolved,
// rejected or given progress after they settled; the message names the state found.

#include <exception>
#include <stdexcept>
#include <string>

namespace frontend {

class PromiseBaseException : public std::logic_error {
 public:
  PromiseBaseException() : std::logic_error("promise error") {}
  explicit PromiseBaseException(const std::string& message) : std::logic_error(message) {}
  PromiseBaseException(const std::string& message, std::exception_ptr inner)
      : std::logic_error(message), inner_(std::move(inner)) {}

  // The exception this one was raised for, or empty.
  const std::exception_ptr& InnerException() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

class PromiseNotPendingException : public PromiseBaseException {
 public:
  using PromiseBaseException::PromiseBaseException;
};

// The names the front end's older code uses for the same types.
using PromiseException = PromiseBaseException;
using PromiseStateException = PromiseNotPendingException;

}  // namespace frontend
