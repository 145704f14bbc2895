/*
 * Lays out sample sentences in the window's own fonts and checks the text of the lines that come
 * out. Each table row gives a text, a second text whose measured width becomes the limit, and the
 * expected lines. Taking the limit from the fonts keeps the expected lines free of fixed pixel
 * numbers. The limit sits right at the edge of a character, so a break that is off by one shows.
 */
#include "platform/phone/sdl/text_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "platform/phone/sdl/phone_fonts.h"
#include "testing/source_tree/source_tree.h"

namespace platform::phone::sdl {
namespace {

// Measuring and laying out share this size; with two sizes the limit would no longer match the
// characters in `fits`.
constexpr int32_t kSize = 16;

// Adds the advances code point by code point in the regular weight, which is also a Piece's
// default. The loop ends because DecodeUtf8 moves `pos` forward.
double WidthOf(PhoneFonts& fonts, const std::string& text) {
  double width = 0;
  std::size_t pos = 0;
  while (pos < text.size()) width += fonts.Advance(base::DecodeUtf8(text, pos), kSize, false);
  return width;
}

// Each case's line is exactly as wide as `fits`, so a line holding those characters fills it.
struct Case {
  const char* name;
  std::string text;
  std::string fits;
  int32_t maxLines;
  std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksLinesWhereAPhoneWould) {
  const std::shared_ptr<PhoneFonts> fonts = PhoneFonts::Open(::testing_support::WindowFontFiles());
  ASSERT_TRUE(fonts);
  // Against a limit of eight, twenty characters give lines of 8, 8 and 4.
  const std::string x20(20, 'x');
  // In the row for explicit breaks the limit holds both paragraphs side by side, so only the line
  // break in the text can split them.
  const Case cases[] = {
      {"a toast's account name stays whole",
       "注册成功，欢迎您:guest2764928c",
       "注册成功，欢迎您:guest27",
       0,
       {"注册成功，欢迎", "您:guest2764928c"}},
      {"a comma stays with the ideograph before it",
       "身份证号码有误，请重新输入",
       "身份证号码有误",
       0,
       {"身份证号码有", "误，请重新输入"}},
      {"a title's account name moves whole",
       "游客账号：guest2764928c",
       "游客账号：guest2764928",
       0,
       {"游客账号：", "guest2764928c"}},
      {"a Latin word in CJK text", "请输入abc123", "请输入abc1", 0, {"请输入", "abc123"}},
      {"a word wider than the line breaks where it overflows",
       "验证码" + x20,
       "xxxxxxxx",
       0,
       {"验证码", "xxxxxxxx", "xxxxxxxx", "xxxx"}},
      {"a Latin word wider than the line", x20, "xxxxxxxx", 0, {"xxxxxxxx", "xxxxxxxx", "xxxx"}},
      {"closing punctuation does not start a line",
       "请稍后再试。",
       "请稍后再试",
       0,
       {"请稍后", "再试。"}},
      {"ASCII closing punctuation does not start a line",
       "网络错误!",
       "网络错误",
       0,
       {"网络", "错误!"}},
      {"opening punctuation does not end a line",
       "同意《协议》",
       "同意《",
       0,
       {"同意", "《协", "议》"}},
      {"Latin text breaks at its spaces",
       "Welcome back, player1!",
       "Welcome back, pla",
       0,
       {"Welcome back,", "player1!"}},
      {"a last line takes the character before its one", "进入游戏", "进入游", 0, {"进入", "游戏"}},
      {"each paragraph's last line does",
       "请稍后再试。\n进入游戏",
       "请稍后再试",
       0,
       {"请稍后", "再试。", "进入游戏"}},
      {"a last character stays alone when the line before cannot break",
       "Level 5",
       "Level ",
       0,
       {"Level", "5"}},
      {"explicit line breaks are kept",
       "欢迎您:guest27\n请登录",
       "欢迎您:guest27请登录",
       0,
       {"欢迎您:guest27", "请登录"}},
      {"the last line kept ends in an ellipsis",
       "注册成功，欢迎您:guest2764928c",
       "注册成功，欢迎您:guest27",
       1,
       {"注册成功，欢迎…"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout = TextLayout::Lay(
        *fonts, {{c.text, kSize}}, {.maxWidth = WidthOf(*fonts, c.fits), .maxLines = c.maxLines});
    // Joining the segments compares where lines break, not how a line is divided into segments.
    std::vector<std::string> lines;
    for (const TextLayout::Line& line : layout.lines) {
      std::string text;
      for (const TextLayout::Segment& s : line.segments) text += s.text;
      lines.push_back(text);
    }
    EXPECT_EQ(lines, c.lines);
    // Holds because the one row with a line limit also loses text; a row whose text fits its limit
    // would need its own flag.
    EXPECT_EQ(layout.cut, c.maxLines > 0);
  }
}

}  // namespace
}  // namespace platform::phone::sdl
