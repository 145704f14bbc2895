#include "accountsdk/login/change_bind_tool.h"

#include <algorithm>
#include <limits>

namespace accountsdk {

int32_t ChangeBindTool::IntegerValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Counted in 64 bits and clamped, so no text can overflow.
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

std::string ChangeBindTool::ChangeBindType(const std::optional<std::string>& channels) {
  if (!channels || channels->empty()) return "0";
  uint32_t mask = 0;
  std::string_view rest = *channels;
  for (;;) {
    const auto comma = rest.find(',');
    // Wrapping on the unsigned value: a negative number keeps its low five bits.
    mask |= Bit(static_cast<uint32_t>(IntegerValue(rest.substr(0, comma))));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return std::to_string(static_cast<int32_t>(mask));
}

std::string ChangeBindTool::WithChannel(std::string_view storedMask, uint32_t channel) {
  const uint32_t mask = static_cast<uint32_t>(IntegerValue(storedMask)) | Bit(channel);
  return std::to_string(static_cast<int32_t>(mask));
}

}  // namespace accountsdk
