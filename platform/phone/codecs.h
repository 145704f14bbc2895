#pragma once

// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks).
//
//   Base64Encode(bytes)          // "AAEC/w=="
//   Base64DecodeStrict("AAEC/w==")
//
// The strict decoder accepts only canonical text: a length that is a multiple of 4, padding
// only at the end, no white space, and zero bits after the last byte. (The SDK's own, lenient
// decoder lives with the SDK.)

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace platform::phone {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view text);
std::optional<Bytes> Base64DecodeStrict(std::string_view text);

// The 6-bit value of a Base64 alphabet character, or -1.
int Base64Value(char c);

}  // namespace platform::phone
