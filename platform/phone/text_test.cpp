// Base64, percent-encoding, UTF-16 measures, GB18030 and dates.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/phone/calendar.h"
#include "platform/phone/codecs.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/text_encoding.h"

namespace platform::phone {
namespace {

Bytes TextB(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Base64Test, EncodesAndDecodesStrictly) {
  struct Case {
    std::string plain;
    std::string text;
  };
  // The cases cover two, one and no padding characters. The last one is not valid UTF-8, so it
  // shows that the encoder works on raw bytes.
  const std::vector<Case> rfc4648 = {{"", ""},
                                     {"f", "Zg=="},
                                     {"fo", "Zm8="},
                                     {"foo", "Zm9v"},
                                     {"foob", "Zm9vYg=="},
                                     {"fooba", "Zm9vYmE="},
                                     {"foobar", "Zm9vYmFy"},
                                     {std::string("\xff\xfe", 2), "//4="}};
  for (const auto& c : rfc4648) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Base64Encode(c.plain), c.text);
    EXPECT_EQ(Base64DecodeStrict(c.text), TextB(c.plain));
  }
  // Besides wrong padding, whitespace and foreign characters, two cases carry stray bits: in
  // "Zh==" the `h` is 33, binary 100001, and its low four bits belong to no byte, so they must be
  // zero as in "Zg==".
  for (const char* bad :
       {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm 9v", "Zh==", "Zm9=", "Zm*v", "=Zm9"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Base64DecodeStrict(bad));
  }
}

TEST(PercentEncodingTest, EncodesOutsideTheSet) {
  struct Case {
    std::string in;
    CharacterSet set;
    std::string out;
  };
  // The first two cases differ only in the set: `&` and `=` may stand in a query, but inside a
  // single value they have to be escaped. The last case shows that `%` is escaped too, so encoding
  // a text twice changes it.
  const std::vector<Case> cases = {
      {"a b&c=d", CharacterSet::UrlQueryAllowed(), "a%20b&c=d"},
      {"a b&c=d", CharacterSet::UrlQueryAllowed().AllowedExcept("&="), "a%20b%26c%3Dd"},
      {"昵称", CharacterSet::UrlQueryAllowed(), "%E6%98%B5%E7%A7%B0"},
      {"/a b/c.jpg?x=[1]", CharacterSet::UrlHostAllowed(), "%2Fa%20b%2Fc.jpg%3Fx=[1]"},
      {"A-z_0.9~", CharacterSet::Unreserved(), "A-z_0.9~"},
      {"+/?", CharacterSet::Unreserved(), "%2B%2F%3F"},
      {"%", CharacterSet::UrlQueryAllowed(), "%25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PercentEncode(c.in, c.set), c.out);
  }
  EXPECT_EQ(EscapeWholeUrl("https://h.test/p/a b?x=1&y=中#f"),
            "https://h.test/p/a%20b?x=1&y=%E4%B8%AD#f");
  // An existing %20 stays as it is here, whereas PercentEncode would turn its `%` into %25.
  EXPECT_EQ(EscapeWholeUrl("https://h/p?q=%20\"<>{}|\\^`"),
            "https://h/p?q=%20%22%3C%3E%7B%7D%7C%5C%5E%60");
  // An empty value keeps its `=`, and a space becomes %20 rather than a plus sign.
  EXPECT_EQ(FormUrlEncode({{"user name", "a&b"}, {"x", ""}}), "user%20name=a%26b&x=");
}

TEST(TextEncodingTest, Utf16MeasuresAndGb18030) {
  EXPECT_EQ(Utf16Length("a😀中"), 4u);
  EXPECT_EQ(Utf16Substr("abcdef", Utf16Range{1, 3}), "bcd");
  // Start 1 and length 2 cover exactly the surrogate pair of the emoji.
  EXPECT_EQ(Utf16Substr("a😀b", 1, 2), "😀");
  EXPECT_TRUE(IsValidUtf8("中文"));
  // A lead byte with no continuation byte after it.
  EXPECT_FALSE(IsValidUtf8("\xc3"));
  // "中国" and "€" in GB18030; 0x81 alone is a truncated character.
  EXPECT_EQ(DecodeGb18030(Bytes{0xD6, 0xD0, 0xB9, 0xFA}), "中国");
  EXPECT_EQ(DecodeGb18030(Bytes{0xA2, 0xE3}), "€");
  EXPECT_EQ(DecodeGb18030(TextB("ip: 1.2.3.4")), "ip: 1.2.3.4");
  // The valid 0x41 before the truncated character is not returned on its own: decoding gives the
  // whole text or nothing.
  EXPECT_FALSE(DecodeGb18030(Bytes{0x41, 0x81}));
}

TEST(CalendarTest, FormatsAndParsesInAFixedOffset) {
  using namespace std::chrono;
  // 2024-03-09 23:30:00.250 UTC.
  const WallTime t = sys_days(year(2024) / 3 / 9) + hours(23) + minutes(30) + milliseconds(250);
  EXPECT_EQ(FormatDate(t, "yyyyMMdd", 0), "20240309");
  // Eight hours on from 23:30 is 07:30 the next day, so the same instant has another date in
  // Shanghai.
  EXPECT_EQ(FormatDate(t, "yyyyMMdd", kShanghaiUtcOffset), "20240310");
  EXPECT_EQ(FormatDate(t, "yyyy-MM-dd HH:mm:ss.SSS", kShanghaiUtcOffset),
            "2024-03-10 07:30:00.250");
  // Midnight in Shanghai on 10 March is 16:00 UTC on 9 March.
  EXPECT_EQ(ParseDate("20240310", "yyyyMMdd", kShanghaiUtcOffset),
            WallTime(sys_days(year(2024) / 3 / 9) + hours(16)));
  // A day that does not exist is refused, not rolled over into March.
  EXPECT_FALSE(ParseDate("20240230", "yyyyMMdd", kShanghaiUtcOffset));
  EXPECT_FALSE(ParseDate("2024031", "yyyyMMdd", kShanghaiUtcOffset));
}

}  // namespace
}  // namespace platform::phone
