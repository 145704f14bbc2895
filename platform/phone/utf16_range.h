#pragma once

// A range of UTF-16 code units in a text, the way the phone's text APIs count: the text
// field's change delegate and attributed strings use it. `Fits` checks a range against a
// text's length without overflowing.
//
//   Utf16Range r{2, 3};
//   r.Fits(base::Utf16Length(text));

#include <cstddef>

namespace platform::phone {

struct Utf16Range {
  std::size_t location = 0;
  std::size_t length = 0;

  constexpr std::size_t End() const { return location + length; }
  constexpr bool Fits(std::size_t textLength) const {
    return location <= textLength && length <= textLength - location;
  }
  friend bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

}  // namespace platform::phone
