#pragma once

// The --threads N option of the checks under tools/: N is a whole number from 1 to
// kMaxThreads, written in decimal digits alone; anything else is a usage error.

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace tools {

inline constexpr int kMaxThreads = 64;

inline std::optional<int> ParseThreadCount(std::string_view text) {
  int value = 0;
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() == '-' || error != std::errc() || rest != end || value < 1 ||
      value > kMaxThreads) {
    return std::nullopt;
  }
  return value;
}

}  // namespace tools
