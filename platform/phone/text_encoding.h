#pragma once

// Text encodings and UTF-16 measures. The UTF-16 helpers forward to base/utf16.h (one
// implementation for every layer); lengths, indices and ranges are UTF-16 code units, as the
// SDK's rules count them.
//
//   Utf16Length("a😀")                        // 3
//   Utf16Substr("abcdef", Utf16Range{1, 3})   // "bcd"
//   DecodeGb18030(pageBytes)                  // UTF-8, or nothing for bytes that are not GB18030

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/phone/utf16_range.h"

namespace platform::phone {

bool IsValidUtf8(std::string_view text);
std::size_t Utf16Length(std::string_view utf8);
std::string Utf16Substr(std::string_view utf8, std::size_t start,
                        std::size_t length = std::string_view::npos);
std::string Utf16Substr(std::string_view utf8, Utf16Range range);

// GB18030 (a superset of GBK and GB2312) to UTF-8, through iconv.
std::optional<std::string> DecodeGb18030(std::span<const uint8_t> bytes);

}  // namespace platform::phone
