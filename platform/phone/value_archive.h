#pragma once

// The stored form of a value in a keychain item: "PKA1" followed by the value's JSON text.
// Reading checks the mark, the size (at most 1 MiB) and the nesting before parsing.
//
//   Bytes stored = ArchiveValue(Value{{"username", "u1"}});
//   std::optional<Value> back = UnarchiveValue(stored);

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/phone/types.h"

namespace platform::phone {

inline constexpr std::size_t kMaxArchiveBytes = 1 << 20;

Bytes ArchiveValue(const Value& value);
// Nothing for bytes without the mark, too large, too deep or not JSON.
std::optional<Value> UnarchiveValue(std::span<const uint8_t> bytes);

}  // namespace platform::phone
