// Attributed texts: UTF-16 ranges over Chinese text and emoji, runs, links and attachments.

#include "platform/phone/attributed_string.h"

#include <gtest/gtest.h>

#include "platform/phone/image.h"
#include "platform/phone/label.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

// Checks attributed text from two sides: strings built and styled directly, and strings converted
// from HTML. Positions are UTF-16 units throughout, so a Chinese character counts one and an emoji
// two, and the expected offsets follow from that. The direct tests cover finding, styling and
// cutting ranges, the merging of runs and attachments; the HTML tests compare the resulting text
// first and then the links or images laid over it.
TEST(AttributedStringTest, RangesCountUtf16UnitsOfChineseAndEmoji) {
  AttributedString s("我已阅读😀《用户协议》");
  // Four characters, an emoji of two units, and six more including the two brackets: 12 in all, so
  // the bracketed part starts at 6.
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
  // Units 4 to 7 are the emoji, the opening bracket and one character. The link that began at 6 is
  // found at 2 in the substring, counted from its new start.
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
  // The text is 4 units long. An empty range at its end fits, while one starting at 5 doesn't. The
  // two SIZE_MAX cases would wrap round to small ends, 0 and 1, if location and length were simply
  // added, and must still be refused.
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

// Red covers 0 to 3, then blue overrides 2 and 3 and is added at 4. The two blue spans touch and
// are equal, so they come back as one run of 3 units, followed by the unstyled last letter.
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
  // The attachment takes one unit at offset 2, between the two characters before it and the one
  // after, for a total length of 4.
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

namespace platform::phone {
namespace {

TEST(FromHtmlTest, TextLinksBreaksAndBlocks) {
  struct Case {
    const char* html;
    const char* text;
  };
  // The second case shows that adjoining paragraphs share one newline and the last leaves none. In
  // the entity case the unknown name stays as written, while the surrogate number becomes the
  // replacement character. An unclosed style yields empty text, whereas an unclosed '<' is kept.
  const Case cases[] = {
      {"a  b\n\tc", "a b c"},
      {"<p>one</p><p>two</p>", "one\ntwo"},
      {"x<br>y<br/>z", "x\ny\nz"},
      {"&lt;b&gt; &amp; &quot;q&quot; &#20013;&#x6587; &bogus; &#xD800;",
       "<b> & \"q\" 中文 &bogus; \uFFFD"},
      {"<head><style>img{width:10px}</style></head>body", "body"},
      {"<STYLE>p{}</Style>kept<script>x<y</script>!", "kept!"},
      {"<!-- note -->seen<!doctype html>", "seen"},
      {"unclosed <b", "unclosed <b"},
      {"<style>never closed", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(AttributedString::FromHtml(c.html).String(), c.text);
  }
}

TEST(FromHtmlTest, LinksCarryTheirAddressUnderlined) {
  // The first link covers units 1 to 4 and the second starts at 6, leaving 0 and 5 without one.
  // The two anchors also use different quote marks.
  const auto s = AttributedString::FromHtml(
      "读<a href=\"https://x.test/switchToLicense\">《协议》</a>和<a href='p'>政策</a>");
  EXPECT_EQ(s.String(), "读《协议》和政策");
  EXPECT_EQ(s.LinkAt(0), std::nullopt);
  EXPECT_EQ(s.LinkAt(1), "https://x.test/switchToLicense");
  EXPECT_EQ(s.LinkAt(4), "https://x.test/switchToLicense");
  EXPECT_EQ(s.LinkAt(5), std::nullopt);
  EXPECT_EQ(s.LinkAt(6), "p");
  EXPECT_EQ(s.AttributesAt(6).underline, true);
  // An anchor left open ends with the text.
  EXPECT_EQ(AttributedString::FromHtml("<a href=u>open").LinkAt(3), "u");
}

TEST(FromHtmlTest, ImagesBecomeAttachmentsOnlyWhenGiven) {
  auto picture = Image::Filled({2, 1}, 2, Color::WhiteColor());
  // The resolver knows one source and returns null for the other, so the text is the letter plus
  // one attachment unit, length 2.
  const auto with = AttributedString::FromHtml(
      "t<img src=\"a.png\"><img src=\"none\">", [&](const std::string& src) {
        return src == "a.png" ? picture : std::shared_ptr<const Image>();
      });
  EXPECT_EQ(with.Length(), 2u);
  ASSERT_EQ(with.Attachments().size(), 1u);
  EXPECT_EQ(with.Attachments()[0]->image, picture);
  // With no resolver passed, the image tag leaves no trace in the text.
  EXPECT_EQ(AttributedString::FromHtml("t<img src=\"a.png\">").String(), "t");
}

}  // namespace
}  // namespace platform::phone
