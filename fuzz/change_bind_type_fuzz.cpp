// The bind mask of a channel list over arbitrary text: always the decimal text of a 32-bit
// number with every piece's bit set (adding a piece's channel again changes nothing); "0" only
// for the empty text, since every piece, even one without a number, sets a bit.

#include <cstddef>
#include <cstdint>
#include <string>

#include "accountsdk/login/change_bind_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string mask = accountsdk::ChangeBindTool::ChangeBindType(text);
  const int32_t value = accountsdk::ChangeBindTool::IntegerValue(mask);
  if (std::to_string(value) != mask) __builtin_trap();
  if (text.empty() != (mask == "0")) __builtin_trap();
  // The empty text has no pieces.
  if (text.empty()) return 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto channel = static_cast<uint32_t>(accountsdk::ChangeBindTool::IntegerValue(piece));
    if (accountsdk::ChangeBindTool::WithChannel(mask, channel) != mask) __builtin_trap();
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return 0;
}
