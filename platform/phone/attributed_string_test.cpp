// Attributed texts: UTF-16 ranges over Chinese text and emoji, runs, links and attachments.

#include "platform/phone/attributed_string.h"

#include <gtest/gtest.h>

#include "platform/phone/image.h"
#include "platform/phone/label.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(AttributedStringTest, RangesCountUtf16UnitsOfChineseAndEmoji) {
  AttributedString s("我已阅读😀《用户协议》");
  EXPECT_EQ(s.Length(), 4u + 2u + 6u);
  auto r = s.RangeOf("《用户协议》");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, (Utf16Range{6, 6}));
  EXPECT_EQ(s.RangeOf("😀"), (Utf16Range{4, 2}));
  TextAttributes link;
  link.link = "agreement";
  link.color = Color::FromRgb255(102, 69, 234);
  ASSERT_TRUE(s.AddAttributes(*r, link));
  EXPECT_EQ(s.LinkAt(5), std::nullopt);
  EXPECT_EQ(s.LinkAt(6), "agreement");
  EXPECT_EQ(s.LinkAt(11), "agreement");
  EXPECT_EQ(s.LinkAt(12), std::nullopt);  // past the end
  auto sub = s.Substring({4, 4});
  ASSERT_TRUE(sub.has_value());
  EXPECT_EQ(sub->String(), "😀《用");
  EXPECT_EQ(sub->LinkAt(2), "agreement");
}

TEST(AttributedStringTest, RefusesRangesThatDoNotFit) {
  AttributedString s("表情😀");
  struct Case {
    Utf16Range range;
    bool fits;
  };
  const Case cases[] = {{{0, 4}, true},  {{4, 0}, true},         {{3, 2}, false},
                        {{5, 0}, false}, {{1, SIZE_MAX}, false}, {{SIZE_MAX, 2}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.location);
    TextAttributes a;
    a.underline = true;
    EXPECT_EQ(s.AddAttributes(c.range, a), c.fits);
    EXPECT_EQ(s.Substring(c.range).has_value(), c.fits);
  }
}

TEST(AttributedStringTest, RunsMergeEqualNeighboursAndLaterSpansWin) {
  AttributedString s("abcdef");
  TextAttributes red;
  red.color = Color::FromRgb255(255, 0, 0);
  TextAttributes blue;
  blue.color = Color::FromRgb255(0, 0, 255);
  ASSERT_TRUE(s.AddAttributes({0, 4}, red));
  ASSERT_TRUE(s.AddAttributes({2, 2}, blue));
  ASSERT_TRUE(s.AddAttributes({4, 1}, blue));
  auto runs = s.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].range, (Utf16Range{0, 2}));
  EXPECT_EQ(runs[1].range, (Utf16Range{2, 3}));
  EXPECT_EQ(runs[1].attributes.color, blue.color);
  EXPECT_EQ(runs[2].range, (Utf16Range{5, 1}));
  EXPECT_FALSE(runs[2].attributes.color.has_value());
}

TEST(AttributedStringTest, AttachmentIsOneUnitAndLabelsShowTheText) {
  testing_support::PhoneTestEnvironment env;
  auto icon = Image::Filled({14, 14}, 2, Color::Black());
  AttributedString s("提示");
  s.Append(AttributedString::WithAttachment({icon, {0, -3, 14, 14}}));
  s.Append(AttributedString("好"));
  EXPECT_EQ(s.Length(), 4u);
  ASSERT_EQ(s.Attachments().size(), 1u);
  EXPECT_EQ(s.AttributesAt(2).attachment->image, icon);
  EXPECT_EQ(s.AttributesAt(3).attachment, nullptr);
  auto label = std::make_shared<Label>();
  label->SetAttributedText(s);
  EXPECT_EQ(label->Text(), "提示\uFFFC好");
}

}  // namespace
}  // namespace platform::phone
