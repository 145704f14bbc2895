#pragma once

// Text measured as the original platforms measured it: in UTF-16 code units. Our strings are
// UTF-8; every rule that counts characters, cuts a text or indexes into it means UTF-16 units,
// so it goes through these helpers, never through size() on the bytes.
//
// Malformed UTF-8 (a stray continuation byte, a truncated or overlong sequence, an encoded
// surrogate) counts as one U+FFFD per bad byte, the way decoders on those platforms replace it.
// Cuts never split a surrogate pair: a boundary that falls between the two halves of a pair
// moves before the pair.
//
//   base::Utf16Length("a\xF0\x9F\x98\x80")   // 3: 'a' and the two halves of U+1F600
//   base::Utf16Truncate("abc", 2)             // "ab"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Decodes one code point at `pos`, advancing it; malformed input gives U+FFFD and advances one
// byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `cp` (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

bool IsValidUtf8(std::string_view text);

// The number of UTF-16 code units of the text.
std::size_t Utf16Length(std::string_view utf8);

// The UTF-16 length of one code point: 2 above U+FFFF, else 1.
constexpr std::size_t Utf16UnitsOf(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

// The byte offset in `utf8` of UTF-16 unit `unit`, moved back to the start of a pair when it
// would fall inside one; the text's size when `unit` is at or past the end.
std::size_t Utf16OffsetToByte(std::string_view utf8, std::size_t unit);

// The text of units [start, start + length), clamped to the text; both ends move off the inside
// of a surrogate pair (to the pair's start). Malformed bytes come out as U+FFFD.
std::string Utf16Substr(std::string_view utf8, std::size_t start,
                        std::size_t length = std::string_view::npos);

// The longest prefix of at most `maxUnits` units that does not split a pair.
std::string Utf16Truncate(std::string_view utf8, std::size_t maxUnits);

// Conversions to and from UTF-16 code units. Unpaired surrogates become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

}  // namespace base
