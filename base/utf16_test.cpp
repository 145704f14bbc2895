#include "base/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

// "a", "é" (2 bytes), "中" (3 bytes), U+1F600 (4 bytes, a surrogate pair in UTF-16).
const std::string kMixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";

TEST(Utf16Test, LengthCountsUtf16Units) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t units;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "hello", 5},
      {"two-byte, three-byte and a pair", kMixed, 5},
      {"stray continuation byte",
       "a\x80"
       "b",
       3},
      {"truncated sequence", "\xE4\xB8", 2},
      {"overlong slash", "\xC0\xAF", 2},
      {"encoded surrogate", "\xED\xA0\x80", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16Length(c.text), c.units);
  }
}

TEST(Utf16Test, CutsNeverSplitASurrogatePair) {
  struct Case {
    std::size_t start;
    std::size_t length;
    std::string expected;
  };
  const Case cases[] = {
      {0, 1, "a"},
      {1, 2, "\xC3\xA9\xE4\xB8\xAD"},
      {3, 2, "\xF0\x9F\x98\x80"},
      {3, 1, ""},                  // the end falls inside the pair: it moves before it
      {4, 1, "\xF0\x9F\x98\x80"},  // the start falls inside the pair: it moves to its start
      {0, 100, kMixed},
      {9, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.length);
    EXPECT_EQ(Utf16Substr(kMixed, c.start, c.length), c.expected);
  }
  EXPECT_EQ(Utf16Truncate(kMixed, 4), "a\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(Utf16Truncate(kMixed, 5), kMixed);
  EXPECT_EQ(Utf16OffsetToByte(kMixed, 4), 6u);
}

TEST(Utf16Test, ConversionsRoundTripAndReplaceBrokenInput) {
  const std::u16string units = ToUtf16(kMixed);
  ASSERT_EQ(units.size(), 5u);
  EXPECT_EQ(units[3], 0xD83D);
  EXPECT_EQ(units[4], 0xDE00);
  EXPECT_EQ(FromUtf16(units), kMixed);
  EXPECT_EQ(FromUtf16(u"\xD83D"
                      u"x"),
            "\xEF\xBF\xBDx");  // a lone high surrogate
  EXPECT_TRUE(IsValidUtf8(kMixed));
  EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));  // a real U+FFFD
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace base
