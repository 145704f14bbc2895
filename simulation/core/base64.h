#pragma once

// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks). The decoder is strict: it
// refuses any character outside the alphabet (whitespace included), a length that is not a
// multiple of four, padding anywhere but in the last one or two places, and non-zero bits
// under the padding, so every accepted text is exactly what Encode would write.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simulation {

class Base64Exception : public std::runtime_error {
 public:
  explicit Base64Exception(const std::string& message) : std::runtime_error(message) {}
};

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Throws Base64Exception for a text that is not canonical Base64.
  static std::vector<uint8_t> Decode(std::string_view text);

  // The length of the text that Encode writes for byteCount bytes.
  static constexpr std::size_t EncodedLength(std::size_t byteCount) {
    return (byteCount / 3 + (byteCount % 3 != 0 ? 1 : 0)) * 4;
  }
};

}  // namespace simulation
