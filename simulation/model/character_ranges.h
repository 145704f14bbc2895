#pragma once

// The characters a player's name may hold: Latin (with its supplements and Extended-A),
// Cyrillic, CJK punctuation, Hiragana, Katakana and the unified CJK ideographs.
//
//   CharacterRanges::IsAllowed(U'\u00A0');   // true (Latin-1 supplement)
//   CharacterRanges::IsAllowed(U'\u2014');   // false (general punctuation)

#include <array>
#include <utility>

namespace simulation {

class CharacterRanges {
 public:
  // Inclusive ranges of code points.
  static constexpr std::array<std::pair<char32_t, char32_t>, 8> kRanges = {{
      {0x0020, 0x007F},
      {0x0080, 0x00FF},
      {0x0100, 0x017F},
      {0x0400, 0x052F},
      {0x3000, 0x303F},
      {0x3040, 0x309F},
      {0x30A0, 0x30FF},
      {0x4E00, 0x9FFF},
  }};

  static constexpr bool IsAllowed(char32_t c) {
    for (const auto& [low, high] : kRanges) {
      if (c >= low && c <= high) return true;
    }
    return false;
  }
};

}  // namespace simulation
