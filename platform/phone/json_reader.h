#pragma once

// The one JSON reader of the layer for bytes from outside (settings files, user defaults, the
// keychain file, archives): it refuses texts larger than the caller's cap and nesting deeper
// than `kMaxJsonDepth` before parsing, so a hostile file can neither exhaust memory nor the
// stack, and it never throws.
//
//   std::optional<Value> v = ParseJsonBounded(text, 1 << 20);

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/phone/types.h"

namespace platform::phone {

inline constexpr int kMaxJsonDepth = 64;

// Nothing when the text is larger than `maxBytes`, nests deeper than `kMaxJsonDepth` or is not
// JSON. Top-level scalars are accepted.
std::optional<Value> ParseJsonBounded(std::string_view text, std::size_t maxBytes);

// Whether the text's arrays and objects nest no deeper than `maxDepth` (strings are skipped).
bool JsonDepthWithin(std::string_view text, int maxDepth);

}  // namespace platform::phone
