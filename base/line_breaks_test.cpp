/*
 * Checks the line-breaking rules with tables of cases, from a pair of characters up to a whole
 * paragraph. The first test asks whether two neighbours may part, the second whether a character
 * may begin a line, and the third where a lone last line starts once mended, which rests on both
 * answers through MayBreakAt. Failures do not stop a loop, so one run shows every case that is
 * wrong.
 */
#include "base/line_breaks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace base {
namespace {

TEST(LineBreaksTest, LinesBreakBesideCjkTextButNotAtItsPunctuationItsSmallKanaNorInsideLatinWords) {
  struct Case {
    const char* name;
    char32_t before;
    char32_t after;
    bool breaks;
  };
  // Apart from the Latin, digit and Cyrillic pairs, each pair that must not part has a CJK
  // character on at least one side. It is then the punctuation or kana rule that refuses the
  // break, not the lack of CJK text.
  const Case cases[] = {
      {"two ideographs", U'登', U'录', true},
      {"two kana", U'ク', U'リ', true},
      {"two hangul syllables", U'로', U'그', true},
      {"an ideograph of the supplementary planes", U'𠀀', U'a', true},
      {"a Latin letter before an ideograph", U'c', U'请', true},
      {"an ideograph before a digit", U'码', U'1', true},
      {"full-width forms", U'Ａ', U'Ｂ', true},
      {"two Latin letters", U'a', U'b', false},
      {"a letter and a digit", U'r', U'1', false},
      {"Cyrillic letters", U'д', U'а', false},
      {"an ideographic full stop", U'试', U'。', false},
      {"an ideographic comma", U'误', U'，', false},
      {"a closing corner bracket", U'始', U'」', false},
      {"an ASCII exclamation mark", U'误', U'!', false},
      {"an ASCII colon", U'您', U':', false},
      {"an opening corner bracket", U'「', U'开', false},
      {"an opening title mark", U'《', U'协', false},
      {"an ASCII opening parenthesis", U'(', U'注', false},
      {"a full-width full stop", U'円', U'．', false},
      {"a closing tortoise-shell bracket", U'録', U'〕', false},
      {"a full-width closing square bracket", U'録', U'］', false},
      {"a full-width closing curly bracket", U'録', U'｝', false},
      {"an ASCII closing curly bracket", U'録', U'}', false},
      {"a closing double quotation mark", U'録', U'”', false},
      {"a small hiragana", U'し', U'ゃ', false},
      {"a small tsu", U'セ', U'ッ', false},
      {"a small katakana vowel", U'フ', U'ァ', false},
      {"a small katakana of the phonetic extensions", U'ト', U'ㇰ', false},
      {"a half-width small katakana", U'ｾ', U'ｯ', false},
      {"the prolonged sound mark", U'ド', U'ー', false},
      {"the half-width prolonged sound mark", U'ﾄ', U'ｰ', false},
      {"the ideographic iteration mark", U'人', U'々', false},
      {"a hiragana iteration mark", U'こ', U'ゝ', false},
      {"a voiced katakana iteration mark", U'ミ', U'ヾ', false},
      {"the katakana middle dot", U'ム', U'・', false},
      {"the wave dash", U'１', U'〜', false},
      {"an opening tortoise-shell bracket", U'〔', U'注', false},
      {"a full-width opening square bracket", U'［', U'注', false},
      {"a full-width opening curly bracket", U'｛', U'注', false},
      {"an ASCII opening curly bracket", U'{', U'注', false},
      {"an opening double quotation mark", U'“', U'注', false},
      {"after a small kana", U'ッ', U'ト', true},
      {"after the middle dot", U'・', U'ア', true},
      {"after closing punctuation", U'。', U'次', true},
      {"before opening punctuation", U'意', U'《', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MayBreakBetween(c.before, c.after), c.breaks);
  }
}

TEST(LineBreaksTest, ALineStartsWithNoCharacterThatNoBreakMayComeBefore) {
  struct Case {
    char32_t c;
    bool starts;
  };
  // Being allowed to start a line is needed for a break but is not enough: U'a' may start one, yet
  // two Latin letters never part. An opening bracket may start a line too, as it is only barred
  // from the end.
  const Case cases[] = {{U'。', false}, {U'」', false}, {U'!', false}, {U'ッ', false},
                        {U'ー', false}, {U'々', false}, {U'登', true}, {U'ア', true},
                        {U'「', true},  {U'a', true},   {U'다', true}};
  for (const Case& c : cases) {
    // The cast makes the trace show the code point as a number, since a char32_t has no plain text
    // output.
    SCOPED_TRACE(static_cast<uint32_t>(c.c));
    EXPECT_EQ(MayStartLine(c.c), c.starts);
  }
}

// A wrapped paragraph's lone last line takes the characters after the last break of the line
// before, one break at a time, while it fits; the width here is a number of characters.
TEST(LineBreaksTest, ALoneLastLineTakesTheCharactersAfterTheLastBreakOfTheLineBeforeWhileItFits) {
  struct Case {
    const char* name;
    std::u32string_view text;
    std::size_t beforeStart;
    std::size_t lastStart;
    std::size_t width;
    // The start expected back; equal to lastStart where the wrap must stay as it was.
    std::size_t start;
  };
  // In "a b - 5" the break at 4 leaves "- 5", still with one word character, so the search goes on
  // to 2, where "b - 5" takes 5 characters. Width 5 allows that and gives 2; width 4 does not, and
  // the start stays 6. In "  play 5" the break at 2 would fit in 8, but only spaces would remain
  // before it, so 7 stays.
  const Case cases[] = {
      {"a Latin word goes down with the one alone", U"play level 5", 0, 11, 10, 5},
      {"an ideograph goes down with the one alone", U"进入游戏", 0, 3, 3, 2},
      {"a small kana stays with the character before it", U"見ましょう。", 0, 4, 4, 2},
      {"two breaks, when the first leaves the line alone", U"a b - 5", 0, 6, 5, 2},
      {"the line before starts after an earlier line", U"go play level 5", 3, 14, 10, 8},
      {"stops where the last line would pass the width", U"a bcdefghi k!!!", 0, 11, 10, 11},
      {"stops at the width after a break that left it alone", U"a b - 5", 0, 6, 4, 6},
      {"a line before with no break stays", U"abcdefghij k", 0, 11, 10, 11},
      {"a line before that would keep only spaces stays", U"  play 5", 0, 7, 8, 7},
      {"a last line of two characters is not alone", U"play level 55", 0, 11, 10, 11},
      {"a last line of punctuation only is not alone", U"play level !", 0, 11, 10, 11},
      {"an empty last line is not alone", U"play", 0, 4, 4, 4},
      {"the last line ends where the next paragraph starts", U"play level 5\nnext one", 0, 11, 10,
       5},
      {"a line break between the starts is no wrap", U"进入\n游", 0, 3, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both ends are indexes into the text and `to` is excluded, so the difference is the line's
    // length: "level 5" runs from 5 to 12 and takes 7 of the 10 allowed.
    const auto fits = [&](std::size_t from, std::size_t to) { return to - from <= c.width; };
    EXPECT_EQ(MendedLastLineStart(c.text, c.beforeStart, c.lastStart, fits), c.start);
  }
}

}  // namespace
}  // namespace base
