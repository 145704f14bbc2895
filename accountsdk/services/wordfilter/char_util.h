#pragma once

// The character rules of the sensitive-word filter: UTF-8 to wide texts (one code point per
// element) and back, the full-width to half-width mapping, replace-all on wide texts, and the
// two character classes the filter rests on: meaningless characters, which the matcher skips,
// and Chinese characters, which alone survive the filter's second pass.
//
//   const CharUtil& chars = CharUtil::Instance();
//   std::u32string word = chars.ToHalfWidth(chars.Utf8ToWide("ＡＢ"));   // U"AB"
//   CharUtil::IsMeaninglessChar(U'*');                                   // true
//
// The conversions throw CharConversionError on malformed UTF-8 and on code points UTF-8 cannot
// carry (surrogates, beyond U+10FFFF). The class tests are plain range comparisons. Any thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace accountsdk {

class CharConversionError : public std::range_error {
 public:
  using std::range_error::range_error;
};

class CharUtil {
 public:
  static const CharUtil& Instance();

  std::u32string Utf8ToWide(std::string_view utf8) const;
  std::string WideToUtf8(std::u32string_view wide) const;
  // U+FF01…U+FF5E become U+0021…U+007E, U+3000 becomes U+0020; the rest stays. Same length.
  std::u32string ToHalfWidth(std::u32string_view text) const;
  static constexpr char32_t HalfWidth(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFEE0;
    if (c == 0x3000) return 0x20;
    return c;
  }
  // Replaces every occurrence of `find` from the start, going on after each replacement; the
  // number replaced. An empty `find` changes nothing.
  int32_t ReplaceAll(std::u32string& text, std::u32string_view find,
                     std::u32string_view replacement) const;

  // Outside the meaningful ranges (digits, Latin letters, Latin-1, number forms, CJK and a few
  // private-use and emoticon ranges): every ASCII character but digits and letters, the mask
  // "*" among them.
  static constexpr bool IsMeaninglessChar(char32_t c) {
    constexpr Range kMeaningful[] = {
        {0x30, 0x39},       {0x41, 0x5A},       {0x61, 0x7A},       {0x80, 0xFF},
        {0x2070, 0x209F},   {0x2150, 0x218F},   {0x2460, 0x24FF},   {0x2E80, 0x2EF3},
        {0x2F00, 0x2FD5},   {0x2FF0, 0x2FFB},   {0x31C0, 0x31E3},   {0x3200, 0x32FF},
        {0x3400, 0x4DB5},   {0x4E00, 0x9FCB},   {0xE400, 0xE5E8},   {0xE600, 0xE6CF},
        {0xE815, 0xE86F},   {0xF900, 0xFAD9},   {0x1F600, 0x1F64F}, {0x20000, 0x2A6DF},
        {0x2A700, 0x2B734}, {0x2B740, 0x2B81D}, {0x2F800, 0x2FA1D},
    };
    return !InAny(c, kMeaningful);
  }
  // In the CJK ranges (radicals, strokes, ideographs and their extensions and compatibility
  // forms, and the private-use range U+E400…U+E5E8). Every Chinese character is meaningful.
  static constexpr bool IsChineseChar(char32_t c) {
    constexpr Range kChinese[] = {
        {0x2E80, 0x2EF3},   {0x2F00, 0x2FD5},   {0x2FF0, 0x2FFB},   {0x31C0, 0x31E3},
        {0x3400, 0x4DB5},   {0x4E00, 0x9FCB},   {0xE400, 0xE5E8},   {0xF900, 0xFAD9},
        {0x20000, 0x2A6DF}, {0x2A700, 0x2B734}, {0x2B740, 0x2B81D}, {0x2F800, 0x2FA1D},
    };
    return InAny(c, kChinese);
  }

 private:
  struct Range {
    char32_t from;
    char32_t to;
  };
  // The ranges are in ascending order: the walk stops at the first one above the character.
  template <std::size_t N>
  static constexpr bool InAny(char32_t c, const Range (&ranges)[N]) {
    for (const Range& r : ranges) {
      if (c < r.from) return false;
      if (c <= r.to) return true;
    }
    return false;
  }
  CharUtil() = default;
};

}  // namespace accountsdk
