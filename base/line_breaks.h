#pragma once

// Where a line of text may break between two characters that are not spaces: beside Chinese,
// Japanese or Korean text (written without spaces, so that any two of its characters may part),
// but never inside a Latin word, before closing punctuation (，。」!) or a Japanese mark that
// belongs to the character before it (small kana ゃッ, the prolonged sound mark ー, iteration
// marks 々ゝ, the middle dot ・), nor after opening punctuation (「《(). Every text layout that
// wraps lines asks here, so that a text breaks alike wherever it is drawn.
//
//   base::MayBreakBetween(U'登', U'录')    // true
//   base::MayBreakBetween(U'试', U'。')    // false: the full stop stays with the ideograph
//   base::MayBreakBetween(U'セ', U'ッ')    // false: a small kana never starts a line
//   base::MayBreakBetween(U'a', U'b')      // false: a Latin word breaks at spaces only

#include <cstddef>
#include <functional>
#include <string_view>

namespace base {

bool MayBreakBetween(char32_t before, char32_t after);

// Whether a line may start with the character: not closing punctuation nor a mark that belongs to
// the character before it (what MayBreakBetween never breaks before).
bool MayStartLine(char32_t c);

// Whether the character is of a word: a letter or digit of any script, an ideograph, a kana, a
// hangul syllable; not punctuation, a symbol, a space nor a combining mark, which a reader takes
// with the character beside it. A wrapped line holding only one (U"戏", U"告。", U"5") reads as
// left over.
bool IsWordCharacter(char32_t c);

// Whether a wrapped paragraph's last line holding these characters reads as left over: it holds
// exactly one character of a word (U"戏", U"告。"). Every wrap that mends such a line, and the
// check that looks for one, ask here.
bool IsLoneLine(std::u32string_view line);

// Whether a wrapped line may start at text[at], after text[at - 1]: after a space, or between two
// characters that may part. Never at 0 or at a space.
bool MayBreakAt(std::u32string_view text, std::size_t at);

// Where a wrapped paragraph's last line starts once it no longer reads as left over. The line
// before runs from text[beforeStart], the last line from text[lastStart] to the paragraph's end
// (the next U'\n' or the text's end). When the last line is a lone line, the line before gives it
// the characters after its last break (MayBreakAt), one break at a time, while fits(from, to)
// says the last line text[from, to) stays within the width; the first start at which it holds
// more than one character of a word is returned. Otherwise lastStart: the last line is not lone,
// the line before cannot break (or would keep nothing but spaces), the last line would pass the
// width, or a line break stands between the two starts (two paragraphs, not a wrap). The line
// before then ends at the returned start less its trailing spaces. Each wrap passes the width
// test its own breaks use, so that a mended line fits as the wrap's own lines do.
//
//   // "play level" / "5", 10 characters wide, becomes "play" / "level 5"
//   base::MendedLastLineStart(U"play level 5", 0, 11, fitsTen)   // 5
std::size_t MendedLastLineStart(std::u32string_view text, std::size_t beforeStart,
                                std::size_t lastStart,
                                const std::function<bool(std::size_t from, std::size_t to)>& fits);

}  // namespace base
