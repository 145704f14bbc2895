// The word filter's character rules: conversions, half width, replace-all and the two classes.

#include "accountsdk/services/wordfilter/char_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accountsdk {
namespace {

const CharUtil& Chars() { return CharUtil::Instance(); }

// The four characters take one, two, three and four bytes in UTF-8, so every sequence length is
// converted both ways, and each gives a single wide element.
TEST(CharUtilTest, ConvertsUtf8AndRefusesWhatIsNotUtf8) {
  const std::string text = "aé敏😀";
  const std::u32string wide = Chars().Utf8ToWide(text);
  EXPECT_EQ(wide, (std::u32string{U'a', 0xE9, 0x654F, 0x1F600}));
  EXPECT_EQ(Chars().WideToUtf8(wide), text);
  EXPECT_EQ(Chars().Utf8ToWide(""), U"");

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Overlong forms spell a value in more bytes than it needs: C0 AF would decode to 2F, a plain
  // slash. ED A0 80 would give D800, and F4 90 80 80 would give 110000, one past the last code
  // point.
  const std::vector<Case> bad = {
      {"stray continuation", "a\x80"},          {"cut short", "\xE6\x95"},
      {"missing continuation", "\xE6\x41\x41"}, {"overlong slash", "\xC0\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF"}, {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},  {"five-byte lead", "\xF8\x88\x80\x80\x80"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Chars().Utf8ToWide(c.bytes), CharConversionError);
  }
  EXPECT_THROW(Chars().WideToUtf8(std::u32string{0xD800}), CharConversionError);
  EXPECT_THROW(Chars().WideToUtf8(std::u32string{0x110000}), CharConversionError);
  EXPECT_EQ(Chars().Utf8ToWide("\xF4\x8F\xBF\xBF"), std::u32string{0x10FFFF});
}

TEST(CharUtilTest, FullWidthFormsBecomeHalfWidth) {
  // Values from FF01 to FF5E move down by FEE0, so FF21 becomes 41, while FF00 and FF5F lie just
  // outside and stay. The wide space 3000 does not fit that shift and becomes 20.
  const std::u32string in = {0xFF21, 0xFF5E, 0xFF00, 0xFF5F, 0x3000, 0xFF01, U'a', 0x654F};
  const std::u32string out = {0x41, 0x7E, 0xFF00, 0xFF5F, 0x20, 0x21, U'a', 0x654F};
  EXPECT_EQ(Chars().ToHalfWidth(in), out);
}

TEST(CharUtilTest, ReplaceAllGoesOnAfterEachReplacement) {
  std::u32string banana = U"banana";
  EXPECT_EQ(Chars().ReplaceAll(banana, U"a", U"*"), 3);
  EXPECT_EQ(banana, U"b*n*n*");
  std::u32string as = U"aaaa";
  EXPECT_EQ(Chars().ReplaceAll(as, U"aa", U"a"), 2);
  EXPECT_EQ(as, U"aa");
  std::u32string same = U"abc";
  EXPECT_EQ(Chars().ReplaceAll(same, U"", U"x"), 0);
  EXPECT_EQ(same, U"abc");
  // The search resumes behind the inserted text. If it looked at its own output again, replacing
  // "a" by "aa" would never end.
  std::u32string grow = U"aa";
  EXPECT_EQ(Chars().ReplaceAll(grow, U"a", U"aa"), 2);
  EXPECT_EQ(grow, U"aaaa");
}

TEST(CharUtilTest, ClassesFollowTheirRanges) {
  struct Case {
    char32_t c;
    bool meaningless;
    bool chinese;
  };
  // A character may belong to neither class, as the digit, the letters and the emoji do.
  // Neighbours such as 9FCB and 9FCC pin the edge of a range.
  const std::vector<Case> cases = {
      {0x20, true, false},    {0x21, true, false},    {0x2A, true, false},
      {0x5F, true, false},    {0x3002, true, false},  {U'0', false, false},
      {U'Z', false, false},   {U'z', false, false},   {0xE9, false, false},
      {0xB2, false, false},   {0x2460, false, false}, {0x1F600, false, false},
      {0x9FCC, true, false},  {0x4DB6, true, false},  {0xE700, true, false},
      {0xE500, false, true},  {0x4E00, false, true},  {0x9FCB, false, true},
      {0x2A6DF, false, true}, {0x2A6E0, true, false}, {0x3200, false, false},
      {0xE600, false, false}, {0x2FA1D, false, true}, {0x2FA1E, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.c));
    EXPECT_EQ(CharUtil::IsMeaninglessChar(c.c), c.meaningless);
    EXPECT_EQ(CharUtil::IsChineseChar(c.c), c.chinese);
  }
  // Every Chinese character is meaningful.
  for (char32_t c = 0; c < 0x30000; ++c) {
    // The word loader drops meaningless characters before it asks whether one is Chinese, so a
    // character in both classes would vanish from listed words.
    if (CharUtil::IsChineseChar(c)) {
      ASSERT_FALSE(CharUtil::IsMeaninglessChar(c)) << static_cast<uint32_t>(c);
    }
  }
}

}  // namespace
}  // namespace accountsdk
