#include "base/line_breaks.h"

#include <algorithm>

namespace base {
namespace {

// Ideographs, kana, hangul syllables, full-width forms and CJK punctuation: text written without
// spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that stays with the character before it: never at a line's start.
bool IsClosing(char32_t c) {
  switch (c) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'：':
    case U'；':
    case U'！':
    case U'？':
    case U'‼':
    case U'⁇':
    case U'⁈':
    case U'⁉':
    case U'」':
    case U'』':
    case U'）':
    case U'】':
    case U'〉':
    case U'》':
    case U'〕':
    case U'〗':
    case U'〙':
    case U'〛':
    case U'〞':
    case U'〟':
    case U'］':
    case U'｝':
    case U'｠':
    case U'’':
    case U'”':
    case U'｡':
    case U'､':
    case U'｣':
    case U',':
    case U'.':
    case U':':
    case U';':
    case U'!':
    case U'?':
    case U')':
    case U']':
    case U'}':
      return true;
    default:
      return false;
  }
}

// Japanese marks that a reader never takes at a line's start either: small kana, the prolonged
// sound mark, iteration marks, sound marks, the middle dot and the wave dash belong to the
// character before them.
bool IsNonStarter(char32_t c) {
  switch (c) {
    case U'ぁ':
    case U'ぃ':
    case U'ぅ':
    case U'ぇ':
    case U'ぉ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'ゎ':
    case U'ゕ':
    case U'ゖ':
    case U'ァ':
    case U'ィ':
    case U'ゥ':
    case U'ェ':
    case U'ォ':
    case U'ッ':
    case U'ャ':
    case U'ュ':
    case U'ョ':
    case U'ヮ':
    case U'ヵ':
    case U'ヶ':
    case U'ー':
    case U'々':
    case U'〻':
    case U'ゝ':
    case U'ゞ':
    case U'ヽ':
    case U'ヾ':
    case U'゛':
    case U'゜':
    case U'・':
    case U'゠':
    case U'〜':
    case U'･':
    case U'ｰ':
    case U'ﾞ':
    case U'ﾟ':
      return true;
    default:
      // The small katakana of the phonetic extensions (ㇰ to ㇿ) and the half-width small kana
      // (ｧ to ｯ).
      return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF6F);
  }
}

// Punctuation that stays with the character after it: never at a line's end.
bool IsOpening(char32_t c) {
  switch (c) {
    case U'「':
    case U'『':
    case U'（':
    case U'【':
    case U'〈':
    case U'《':
    case U'〔':
    case U'〖':
    case U'〘':
    case U'〚':
    case U'〝':
    case U'［':
    case U'｛':
    case U'｟':
    case U'‘':
    case U'“':
    case U'｢':
    case U'(':
    case U'[':
    case U'{':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MayBreakBetween(char32_t before, char32_t after) {
  if (!MayStartLine(after) || IsOpening(before)) return false;
  return IsCjk(before) || IsCjk(after);
}

bool MayStartLine(char32_t c) { return !IsClosing(c) && !IsNonStarter(c); }

bool IsWordCharacter(char32_t c) {
  if (c < 0x80) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  }
  const auto in = [c](char32_t from, char32_t to) { return c >= from && c <= to; };
  if (in(0x80, 0xBF) || c == 0xD7 || c == 0xF7) return false;  // Latin-1 punctuation, signs
  if (in(0x0300, 0x036F) || in(0xFE00, 0xFE0F)) return false;  // combining marks, selectors
  if (in(0x2000, 0x2BFF) || in(0x2E00, 0x2E7F)) return false;  // punctuation, symbols, arrows
  if (in(0x3000, 0x303F)) return in(0x3005, 0x3007);           // CJK punctuation but 々〆〇
  if (c == 0x30A0 || c == 0x30FB || in(0x3099, 0x309C)) return false;  // ゠ ・ sound marks
  if (in(0xFE30, 0xFE6F)) return false;                                // CJK and small forms
  if (in(0xFF01, 0xFF0F) || in(0xFF1A, 0xFF20) || in(0xFF3B, 0xFF40) || in(0xFF5B, 0xFF65)) {
    return false;  // full-width punctuation
  }
  return !in(0x1F000, 0x1FAFF);  // emoji and pictographs
}

bool IsLoneLine(std::u32string_view line) {
  int words = 0;
  for (char32_t c : line) {
    if (IsWordCharacter(c) && ++words > 1) return false;
  }
  return words == 1;
}

bool MayBreakAt(std::u32string_view text, std::size_t at) {
  if (at == 0 || at >= text.size() || text[at] == U' ') return false;
  return text[at - 1] == U' ' || MayBreakBetween(text[at - 1], text[at]);
}

std::size_t MendedLastLineStart(std::u32string_view text, std::size_t beforeStart,
                                std::size_t lastStart,
                                const std::function<bool(std::size_t from, std::size_t to)>& fits) {
  if (beforeStart >= lastStart || lastStart > text.size()) return lastStart;
  if (text.substr(beforeStart, lastStart - beforeStart).find(U'\n') != std::u32string_view::npos) {
    return lastStart;
  }
  const std::size_t lastEnd = std::min(text.find(U'\n', lastStart), text.size());
  if (!IsLoneLine(text.substr(lastStart, lastEnd - lastStart))) return lastStart;
  for (std::size_t at = lastStart - 1; at > beforeStart; --at) {
    if (!MayBreakAt(text, at)) continue;
    std::size_t beforeEnd = at;
    while (beforeEnd > beforeStart && text[beforeEnd - 1] == U' ') --beforeEnd;
    if (beforeEnd == beforeStart || !fits(at, lastEnd)) break;
    if (!IsLoneLine(text.substr(at, lastEnd - at))) return at;
  }
  return lastStart;
}

}  // namespace base
