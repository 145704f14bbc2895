/*
 * Carries either a value or an error text, so that a function can report a failure without
 * throwing. Success comes from converting a value, failure from the named Failure function.
 * Callers test the object before they read it, since reading a missing value throws.
 */
#pragma once

// A result or the reason it could not be had.
//
//   Expected<Bytes> bytes = ReadFile(path, 1 << 20);
//   if (!bytes) log->warn("{}", bytes.error());
//
// `Expected<void>` carries only success or a reason.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::phone {

template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose
  static Expected Failure(std::string error) {
    // Uses the private default constructor, which holds no value, so T itself needs no default
    // constructor.
    Expected e;
    e.error_ = std::move(error);
    return e;
  }

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }
  T& value() {
    // The * and -> operators come through here too, so unlike those of std::optional they are
    // checked and throw with the stored reason.
    if (!value_) throw std::logic_error("Expected has no value: " + error_);
    return *value_;
  }
  const T& value() const {
    if (!value_) throw std::logic_error("Expected has no value: " + error_);
    return *value_;
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // Empty after a success. Failure is told by the missing value and not by this text, so a failure
  // with an empty reason is still a failure.
  const std::string& error() const { return error_; }

 private:
  Expected() = default;
  std::optional<T> value_;
  std::string error_;
};

// With no value to test, a flag marks the failure. Default construction is public here and means
// success, so `return {};` reports that all went well.
template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  static Expected Failure(std::string error) {
    Expected e;
    e.failed_ = true;
    e.error_ = std::move(error);
    return e;
  }
  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace platform::phone
