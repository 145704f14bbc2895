/*
 * Turns styled pieces of UTF-8 text into placed lines of segments. All pieces are first flattened
 * into one glyph list, and every later step works on index ranges into that list, so a word or
 * line can run across pieces. The ranges are broken greedily by width, adjusted at paragraph ends,
 * and only then trimmed, measured and copied out as text. Widths are sums of single glyph
 * advances, and each comparison with the maximum allows half a pixel of slack.
 */
#include "platform/phone/sdl/text_layout.h"

#include <algorithm>

#include "base/line_breaks.h"
#include "base/utf16.h"
#include "platform/phone/sdl/phone_fonts.h"

namespace platform::phone::sdl {
namespace {

struct Glyph {
  char32_t c;
  // Index into the pieces given to Lay, where the glyph's size, weight, colour and underline are
  // looked up.
  std::size_t piece;
  double advance;
};

constexpr char32_t kEllipsis = U'\u2026';

// A line as a range [begin, end) of glyphs; a break's newline or space is left out.
struct Range {
  std::size_t begin;
  std::size_t end;
};

// A paragraph's last line that a wrap left one character of a word on ("戏", "告。") reads as
// left over: it takes the characters after the line before's last break, measured as this wrap
// measures. The other lines keep their breaks.
void KeepLastCharactersTogether(const std::vector<Glyph>& glyphs, std::vector<Range>& ranges,
                                bool cut, double maxWidth) {
  // One character per glyph, so an index into this text is also an index into the glyphs.
  std::u32string text;
  for (const Glyph& g : glyphs) text.push_back(g.c);
  const auto fits = [&](std::size_t from, std::size_t to) {
    double w = 0;
    for (std::size_t g = from; g < to; ++g) w += glyphs[g].advance;
    return w <= maxWidth + 0.5;
  };
  for (std::size_t r = 1; r < ranges.size(); ++r) {
    Range& before = ranges[r - 1];
    Range& line = ranges[r];
    const bool paragraphEnds = line.end >= glyphs.size() || glyphs[line.end].c == U'\n';
    // The glyph at the earlier line's end tells how it broke: a newline there means this line
    // starts a paragraph and has nothing to borrow from.
    const bool wrapped = before.end < glyphs.size() && glyphs[before.end].c != U'\n';
    // The cut text's last line ends in an ellipsis, not where the text ends.
    if (!paragraphEnds || !wrapped || (cut && r + 1 == ranges.size())) continue;
    const std::size_t start = base::MendedLastLineStart(text, before.begin, line.begin, fits);
    if (start == line.begin) continue;
    before.end = start;
    while (before.end > before.begin && text[before.end - 1] == U' ') --before.end;
    line.begin = start;
  }
}

}  // namespace

// A maxWidth or maxLines of zero or less means no limit, and wrapping needs both the wrap option
// and a positive maxWidth.
TextLayout TextLayout::Lay(PhoneFonts& fonts, const std::vector<Piece>& pieces,
                           const Options& options) {
  std::vector<Glyph> glyphs;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    std::size_t pos = 0;
    while (pos < piece.text.size()) {
      const char32_t c = base::DecodeUtf8(piece.text, pos);
      // Dropped before measuring, so "\r\n" gives one line break.
      if (c == U'\r') continue;
      glyphs.push_back({c, p, fonts.Advance(c, piece.pixelSize, piece.bold)});
    }
  }
  std::vector<Range> ranges;
  const bool bounded = options.wrap && options.maxWidth > 0;
  std::size_t i = 0;
  bool cut = false;
  // Reaching the size itself still makes a line: empty text gives one empty line, and "a\n" gives
  // "a" and an empty line.
  while (i <= glyphs.size()) {
    if (options.maxLines > 0 && ranges.size() == static_cast<std::size_t>(options.maxLines)) {
      cut = i < glyphs.size();
      break;
    }
    const std::size_t begin = i;
    double width = 0;
    std::size_t lastSpace = glyphs.size();
    std::size_t lastBetween = glyphs.size();  // a break before this glyph, between two others
    std::size_t end = begin;
    std::size_t next = begin;
    for (; end < glyphs.size(); ++end) {
      const Glyph& g = glyphs[end];
      if (g.c == U'\n') {
        next = end + 1;
        break;
      }
      const bool between = end > begin && g.c != U' ' && glyphs[end - 1].c != U' ' &&
                           base::MayBreakBetween(glyphs[end - 1].c, g.c);
      // A line takes at least one glyph whatever its width; otherwise a glyph wider than maxWidth
      // would stop the loop from advancing.
      if (bounded && end > begin && width + g.advance > options.maxWidth + 0.5) {
        const bool space = lastSpace < glyphs.size() && lastSpace > begin;
        const bool other = lastBetween < glyphs.size() && lastBetween > begin;
        if (g.c == U' ') {
          // The space that overflows is swallowed by the break, so the line keeps all it has: with
          // advances of 10 and maxWidth 50, "hello world" breaks into "hello" and "world".
          next = end + 1;
        } else if (between) {
          next = end;
        } else if (space && (!other || lastSpace > lastBetween)) {
          // Goes back to the later of the two break kinds. With the same measures, "a bcdef"
          // overflows at "e"; if no break is allowed between the letters, the line ends at the
          // space and "bcdef" starts the next.
          next = lastSpace + 1;
          end = lastSpace;
        } else if (other) {
          // Unlike a break at a space, no glyph is lost: this one opens the next line.
          next = lastBetween;
          end = lastBetween;
        } else {
          next = end;  // one word wider than the line
        }
        break;
      }
      if (g.c == U' ') lastSpace = end;
      if (between) lastBetween = end;
      width += g.advance;
    }
    // One past the size ends the outer loop; next still equals begin here.
    if (end == glyphs.size()) next = glyphs.size() + 1;
    ranges.push_back({begin, end});
    i = next;
  }

  if (bounded) KeepLastCharactersTogether(glyphs, ranges, cut, options.maxWidth);

  TextLayout layout;
  layout.cut = cut;
  double top = 0;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    Range range = ranges[r];
    const bool last = r + 1 == ranges.size();
    Line line;
    // The line's height: the tallest piece on it (an empty line: the piece it would be in).
    const std::size_t pieceHere = range.begin < glyphs.size() ? glyphs[range.begin].piece
                                  : pieces.empty()            ? 0
                                                              : pieces.size() - 1;
    if (!pieces.empty()) line.height = fonts.LineHeight(pieces[pieceHere].pixelSize);
    for (std::size_t g = range.begin; g < range.end; ++g) {
      line.height = std::max(line.height, fonts.LineHeight(pieces[glyphs[g].piece].pixelSize));
    }
    bool ellipsis = false;
    // A line cut short by the width without wrapping, or the last line of a cut text.
    double width = 0;
    for (std::size_t g = range.begin; g < range.end; ++g) width += glyphs[g].advance;
    const bool tooWide = options.maxWidth > 0 && width > options.maxWidth + 0.5;
    if ((last && cut) || tooWide) {
      if (options.truncate && range.end > range.begin) {
        const Glyph& tail = glyphs[range.end - 1];
        const Piece& tp = pieces[tail.piece];
        const double dots = fonts.Advance(kEllipsis, tp.pixelSize, tp.bold);
        // The ellipsis's width is reserved while trimming: six glyphs of 10 with dots of 10 and
        // maxWidth 50 leave four glyphs. Without a width limit nothing is removed and the ellipsis
        // is just added.
        while (range.end > range.begin && options.maxWidth > 0 &&
               width + dots > options.maxWidth + 0.5) {
          width -= glyphs[range.end - 1].advance;
          --range.end;
        }
        ellipsis = true;
      } else if (tooWide) {
        // Without truncation, the overflowing glyphs are dropped with no mark in the text.
        while (range.end > range.begin && width > options.maxWidth + 0.5) {
          width -= glyphs[range.end - 1].advance;
          --range.end;
        }
      }
      layout.cut = true;
    }
    double x = 0;
    for (std::size_t g = range.begin; g < range.end; ++g) {
      const Glyph& glyph = glyphs[g];
      // A segment holds neighbouring glyphs of one piece. The first glyph passes on the earlier
      // tests, so index g - 1 is not read at zero.
      if (line.segments.empty() || g == range.begin || glyphs[g - 1].piece != glyph.piece) {
        const Piece& p = pieces[glyph.piece];
        line.segments.push_back({{}, p.pixelSize, p.bold, p.color, p.underline, x, 0});
      }
      Segment& s = line.segments.back();
      base::AppendUtf8(s.text, glyph.c);
      s.width += glyph.advance;
      x += glyph.advance;
    }
    if (ellipsis) {
      // If trimming removed every glyph, the ellipsis takes the style of the line's first one, as
      // range.begin has not moved.
      const std::size_t at = range.end > range.begin       ? glyphs[range.end - 1].piece
                             : range.begin < glyphs.size() ? glyphs[range.begin].piece
                                                           : 0;
      if (at < pieces.size()) {
        const Piece& p = pieces[at];
        const double dots = fonts.Advance(kEllipsis, p.pixelSize, p.bold);
        Segment s{{}, p.pixelSize, p.bold, p.color, p.underline, x, dots};
        base::AppendUtf8(s.text, kEllipsis);
        line.segments.push_back(std::move(s));
        x += dots;
      }
    }
    line.width = x;
    line.top = top;
    // Spacing goes between lines only: three lines of height 20 with spacing 4 have tops 0, 24 and
    // 48, and a total height of 68.
    top += line.height + (last ? 0 : options.lineSpacing);
    layout.width = std::max(layout.width, line.width);
    layout.lines.push_back(std::move(line));
  }
  layout.height = top;
  return layout;
}

}  // namespace platform::phone::sdl
