#include "base/line_breaks.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(LineBreaksTest, LinesBreakBesideCjkTextButNotAtItsPunctuationNorInsideLatinWords) {
  struct Case {
    const char* name;
    char32_t before;
    char32_t after;
    bool breaks;
  };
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
      {"after closing punctuation", U'。', U'次', true},
      {"before opening punctuation", U'意', U'《', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MayBreakBetween(c.before, c.after), c.breaks);
  }
}

}  // namespace
}  // namespace base
