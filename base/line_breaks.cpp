#include "base/line_breaks.h"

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
    case U'，':
    case U'。':
    case U'、':
    case U'！':
    case U'？':
    case U'：':
    case U'；':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'〉':
    case U'》':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U')':
    case U']':
      return true;
    default:
      return false;
  }
}

// Punctuation that stays with the character after it: never at a line's end.
bool IsOpening(char32_t c) {
  switch (c) {
    case U'（':
    case U'「':
    case U'『':
    case U'【':
    case U'〈':
    case U'《':
    case U'(':
    case U'[':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool MayBreakBetween(char32_t before, char32_t after) {
  if (IsClosing(after) || IsOpening(before)) return false;
  return IsCjk(before) || IsCjk(after);
}

}  // namespace base
