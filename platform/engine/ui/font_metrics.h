#pragma once

// Text measurement. Headless, every code point advances 0.5 em and a line is 1 em high (times
// the line spacing); a window backend may install real metrics. Text and TMP_Text lay out
// their lines through TextLayout with these metrics.
//
//   FontMetrics::Set(std::make_shared<MyMetrics>());      // a backend with real fonts
//   TextLayout layout = TextLayout::Build(text, 20, 1.0f, 300, true, true);
//   float w = layout.width;                               // the widest line

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  virtual float Advance(char32_t codePoint, float fontSize) const = 0;
  virtual float LineHeight(float fontSize) const = 0;
};

class FontMetrics {
 public:
  static const IFontMetrics& Get();
  // Installs metrics for the running engine; nothing restores the headless ones.
  static void Set(std::shared_ptr<IFontMetrics> metrics);
};

struct TextLine {
  std::u32string characters;  // without the line break
  float width = 0.0f;
  // Per character, the index of the rich-text link (<link=...>...</link>, numbered from 0 in
  // the order they open) it belongs to, or -1.
  std::vector<int32_t> links;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // lines x line height
  float lineHeight = 0.0f;

  // Splits at line breaks and, when wrapping with a positive width, before words that would
  // pass it (a word longer than the width breaks between characters). Words part at spaces and,
  // beside CJK text, between characters where base::MayBreakBetween lets them. Rich-text tags
  // (<b>, <color=#fff>, ...) take no room when richText is on.
  static TextLayout Build(std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth,
                          bool wrap, bool richText);
  // The characters that draw something (not spaces or tags).
  int32_t visibleCharacters() const;
};

// The text without rich-text tags.
std::u32string StripRichText(std::u32string_view text);

// The text without rich-text tags, with each remaining character's link index (-1 outside a
// link): what a pointer over a character of a link finds.
struct RichTextCharacters {
  std::u32string text;
  std::vector<int32_t> links;
};
RichTextCharacters StripRichTextWithLinks(std::u32string_view text);

}  // namespace platform::engine
