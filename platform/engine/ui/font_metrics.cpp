/*
 * Measures text and breaks it into lines using the metrics installed for the current engine.
 * TextLayout::Build decodes UTF-8, optionally strips rich-text tags while recording a link index
 * per character, then splits at newlines and wraps each paragraph greedily, word by word. After
 * wrapping, a paragraph's last two lines may be divided again. Throughout, the links vector stays
 * parallel to the characters, so index i means the same character in both.
 */
#include "platform/engine/ui/font_metrics.h"

#include "base/line_breaks.h"
#include "base/utf16.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

class HeadlessMetrics final : public IFontMetrics {
 public:
  float Advance(char32_t, float fontSize) const override { return 0.5f * fontSize; }
  float LineHeight(float fontSize) const override { return fontSize; }
};

// The pointer is never null: it starts with the headless metrics and Set ignores null, which is
// why Get can dereference it unchecked.
struct MetricsSlot {
  std::shared_ptr<IFontMetrics> metrics = std::make_shared<HeadlessMetrics>();
};

// Only the name counts, not the value or a leading slash: "size=20" is tested as "size" and
// "/color" as "color". The match is case-sensitive, and an unlisted name makes the caller keep the
// brackets as text.
bool IsTagName(std::u32string_view name) {
  static constexpr std::u32string_view kTags[] = {U"b",    U"i",     U"color", U"size", U"material",
                                                  U"quad", U"u",     U"s",     U"sup",  U"sub",
                                                  U"mark", U"alpha", U"link"};
  std::u32string_view bare = name;
  if (!bare.empty() && bare.front() == U'/') bare.remove_prefix(1);
  const auto end = bare.find_first_of(U"= ");
  if (end != std::u32string_view::npos) bare = bare.substr(0, end);
  for (auto t : kTags) {
    if (bare == t) return true;
  }
  return false;
}

}  // namespace

// The reference lasts only while the metrics stay installed; Set can destroy the object behind it.
const IFontMetrics& FontMetrics::Get() { return *EngineLocal<MetricsSlot>::Get().metrics; }

void FontMetrics::Set(std::shared_ptr<IFontMetrics> metrics) {
  if (metrics) EngineLocal<MetricsSlot>::Get().metrics = std::move(metrics);
}

std::u32string StripRichText(std::u32string_view text) { return StripRichTextWithLinks(text).text; }

// "a<link=x>b</link>c" gives the text "abc" and the links -1, 0, -1.
RichTextCharacters StripRichTextWithLinks(std::u32string_view text) {
  RichTextCharacters out;
  int32_t opened = 0;
  int32_t current = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'<') {
      // A '<' with no '>' after it, or with an unknown name, is kept as one ordinary character and
      // scanning resumes right behind it. So "<x<b>" becomes "<x": the inner tag is still found.
      const auto close = text.find(U'>', i + 1);
      if (close != std::u32string_view::npos) {
        const std::u32string_view tag = text.substr(i + 1, close - i - 1);
        if (IsTagName(tag)) {
          // The prefix test is enough because IsTagName has already rejected longer names such as
          // "linker".
          if (tag.starts_with(U"link")) current = opened++;
          if (tag.starts_with(U"/link")) current = -1;
          i = close;
          continue;
        }
      }
    }
    out.text.push_back(text[i]);
    out.links.push_back(current);
  }
  return out;
}

TextLayout TextLayout::Build(std::string_view utf8, float fontSize, float lineSpacing,
                             float wrapWidth, bool wrap, bool richText) {
  std::u32string text;
  // DecodeUtf8 moves pos forward itself, so the loop has no step of its own.
  for (std::size_t pos = 0; pos < utf8.size();) text.push_back(base::DecodeUtf8(utf8, pos));
  std::vector<int32_t> links(text.size(), -1);
  if (richText) {
    RichTextCharacters stripped = StripRichTextWithLinks(text);
    text = std::move(stripped.text);
    links = std::move(stripped.links);
  }
  const IFontMetrics& m = FontMetrics::Get();
  TextLayout layout;
  layout.lineHeight = m.LineHeight(fontSize) * lineSpacing;
  auto widthOf = [&](std::u32string_view s) {
    float w = 0.0f;
    for (char32_t c : s) w += m.Advance(c, fontSize);
    return w;
  };
  std::size_t start = 0;
  // The <= lets an empty remainder through: empty text yields one empty line, and "a\n" yields "a"
  // and an empty line.
  while (start <= text.size()) {
    const auto nl = text.find(U'\n', start);
    const std::u32string_view paragraph = std::u32string_view(text).substr(
        start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    // The link of the paragraph's character i.
    const auto linkAt = [&](std::size_t i) { return links[start + i]; };
    if (!wrap || wrapWidth <= 0.0f || widthOf(paragraph) <= wrapWidth) {
      layout.lines.push_back(
          {std::u32string(paragraph), widthOf(paragraph),
           std::vector<int32_t>(links.begin() + static_cast<std::ptrdiff_t>(start),
                                links.begin() + static_cast<std::ptrdiff_t>(start) +
                                    static_cast<std::ptrdiff_t>(paragraph.size()))});
    } else {
      TextLine line;
      // Gains an offset whenever a line is pushed before the paragraph's end, so begins[n - 1] is
      // the start of its last line.
      std::vector<std::size_t> begins{0};  // where each of the paragraph's lines starts in it
      std::size_t i = 0;
      while (i < paragraph.size()) {
        // A word runs to a space or to where a line may break inside it (beside CJK text).
        std::size_t wordEnd = i;
        // The wordEnd == i test comes first so that paragraph[wordEnd - 1] is never read before
        // the word's start.
        while (
            wordEnd < paragraph.size() && paragraph[wordEnd] != U' ' &&
            (wordEnd == i || !base::MayBreakBetween(paragraph[wordEnd - 1], paragraph[wordEnd]))) {
          ++wordEnd;
        }
        const std::u32string_view word = paragraph.substr(i, wordEnd - i);
        const float ww = widthOf(word);
        if (!line.characters.empty() && line.width + ww > wrapWidth) {
          while (!line.characters.empty() && line.characters.back() == U' ') {
            line.width -= m.Advance(U' ', fontSize);
            line.characters.pop_back();
            line.links.pop_back();
          }
          layout.lines.push_back(std::move(line));
          line = TextLine();
          begins.push_back(i);
        }
        // The line is empty on arrival, since the check above has flushed any earlier content. At
        // size 20 and width 50, headless "abcdefg" becomes "abcde" and "fg". A character wider
        // than the whole line still gets a line to itself, so the loop always advances.
        if (ww > wrapWidth) {  // a word wider than the line breaks between characters
          for (std::size_t k = 0; k < word.size(); ++k) {
            const float a = m.Advance(word[k], fontSize);
            if (!line.characters.empty() && line.width + a > wrapWidth) {
              layout.lines.push_back(std::move(line));
              line = TextLine();
              begins.push_back(i + k);
            }
            line.characters.push_back(word[k]);
            line.links.push_back(linkAt(i + k));
            line.width += a;
          }
        } else {
          line.characters.append(word);
          for (std::size_t k = 0; k < word.size(); ++k) line.links.push_back(linkAt(i + k));
          line.width += ww;
        }
        i = wordEnd;
        // Spaces are added without a width check, so they can carry a line past wrapWidth. They
        // are trimmed only if a following word forces a break.
        while (i < paragraph.size() && paragraph[i] == U' ') {
          line.characters.push_back(U' ');
          line.links.push_back(linkAt(i));
          line.width += m.Advance(U' ', fontSize);
          ++i;
        }
      }
      layout.lines.push_back(std::move(line));
      const std::size_t n = begins.size();
      if (n >= 2) {
        // A last line with one character of a word on it ("す。") reads as left over: it takes
        // the characters after the line before's last break, measured as this wrap measures.
        const std::size_t begin = begins[n - 2];
        // This start is an offset within the paragraph and hides the outer one, an offset within
        // text. linkAt was declared earlier and still adds the outer start.
        const std::size_t start = base::MendedLastLineStart(
            paragraph, begin, begins[n - 1], [&](std::size_t from, std::size_t to) {
              return widthOf(paragraph.substr(from, to - from)) <= wrapWidth;
            });
        // Moving the break changes both lines, so each is rebuilt from the paragraph with its
        // links and width. Spaces before the new break are dropped, as in the wrap above.
        if (start != begins[n - 1]) {
          const auto lineOf = [&](std::size_t from, std::size_t to) {
            TextLine l;
            l.characters = paragraph.substr(from, to - from);
            for (std::size_t k = from; k < to; ++k) l.links.push_back(linkAt(k));
            l.width = widthOf(l.characters);
            return l;
          };
          std::size_t end = start;
          while (end > begin && paragraph[end - 1] == U' ') --end;
          layout.lines[layout.lines.size() - 2] = lineOf(begin, end);
          layout.lines.back() = lineOf(start, paragraph.size());
        }
      }
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
  // Empty lines count too: three lines of size 20 at spacing 1.5 are 90 high with headless
  // metrics.
  layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
  return layout;
}

// Also skips tabs, carriage returns and U+3000, the ideographic space.
int32_t TextLayout::visibleCharacters() const {
  int32_t n = 0;
  for (const TextLine& l : lines) {
    for (char32_t c : l.characters) {
      if (c != U' ' && c != U'\t' && c != U'\r' && c != 0x3000) ++n;
    }
  }
  return n;
}

}  // namespace platform::engine
