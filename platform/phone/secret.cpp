/*
 * Copies, moves, compares and wipes a secret's text, clearing a buffer before it is reused or left
 * behind.
 */
#include "platform/phone/secret.h"

#include <string.h>

namespace platform::phone {

Secret& Secret::operator=(const Secret& other) {
  if (this != &other) {
    // Wiped first because the assignment may free the old buffer; the self check keeps this from
    // erasing the source.
    Wipe();
    value_ = other.value_;
  }
  return *this;
}

// Copied, then wiped: a moved-from short string can keep its bytes inline.
Secret::Secret(Secret&& other) noexcept : value_(other.value_) { other.Wipe(); }

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    Wipe();
    value_ = other.value_;
    other.Wipe();
  }
  return *this;
}

bool operator==(const Secret& a, const Secret& b) {
  if (a.value_.size() != b.value_.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.value_.size(); ++i) {
    // Gathers differing bits without an early exit: 'a' ^ 'c' leaves 2.
    diff = static_cast<unsigned char>(
        diff | (static_cast<unsigned char>(a.value_[i]) ^ static_cast<unsigned char>(b.value_[i])));
  }
  return diff == 0;
}

void Secret::Wipe() noexcept {
  // The whole buffer, not only the current length: a shorter value may have replaced a longer.
  if (value_.capacity() > 0) explicit_bzero(value_.data(), value_.capacity());
  value_.clear();
}

}  // namespace platform::phone
