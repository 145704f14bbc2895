#pragma once

// The bind mask of an overseas account: the account service lists the external kinds bound to
// it as channel numbers separated by "," (2 Facebook, 3 Game Center, 4 Twitter, 12 Apple); the
// records, the user defaults and the game carry instead the decimal text of a 32-bit mask with
// bit (n mod 32) set for each channel n, read back as a signed number.
//
//   ChangeBindTool::ChangeBindType("2,3");    // "12"
//   ChangeBindTool::ChangeBindType("31");     // "-2147483648"
//   ChangeBindTool::WithChannel("20", 3);     // "28"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace accountsdk {

class ChangeBindTool {
 public:
  // "0" for nothing or the empty text.
  static std::string ChangeBindType(const std::optional<std::string>& channels);
  // The number at the start of a text (after blanks, with an optional sign), 0 when there is
  // none; clamped to the 32-bit range, as the platform's integer reading does.
  static int32_t IntegerValue(std::string_view text);
  // The stored mask with the channel's bit added.
  static std::string WithChannel(std::string_view storedMask, uint32_t channel);
  // The login-type bit of a channel: 1 << (channel mod 32).
  static uint32_t Bit(uint32_t channel) { return uint32_t{1} << (channel & 31U); }
};

}  // namespace accountsdk
