#pragma once

// Lines of styled text laid out in pixels, as the window draws the phone views' labels, text
// fields, text views and web pages: explicit line breaks kept; when a width is given and the text
// wraps, a line breaks at its last chance: a space, or between two characters beside Chinese,
// Japanese or Korean text (which has no spaces), never inside a Latin word, before closing
// punctuation nor after opening punctuation; a word wider than the line breaks before the
// character that would pass the width. A paragraph's last line that would hold one character of
// a word ("戏", "试。") takes the characters after the last break of the line before. At most
// `maxLines` lines, the last one ending in "…" when text was left out (or cut without one when
// not truncating).
//
//   std::vector<TextLayout::Piece> pieces{{"登录", 32, true, white}};
//   TextLayout layout = TextLayout::Lay(fonts, pieces, {.maxWidth = 300, .maxLines = 1});
//   layout.width;   // pixels of the widest line

#include <cstdint>
#include <string>
#include <vector>

#include "platform/phone/color.h"

namespace platform::phone::sdl {

class PhoneFonts;

class TextLayout {
 public:
  struct Piece {
    std::string text;  // UTF-8
    int32_t pixelSize = 16;
    bool bold = false;
    Color color = Color::Black();
    bool underline = false;
  };
  struct Options {
    double maxWidth = 0;     // pixels; 0: unbounded
    int32_t maxLines = 0;    // 0: as many as needed
    bool wrap = true;        // false: a line ends only at a line break
    bool truncate = true;    // an ellipsis where text was left out
    double lineSpacing = 0;  // pixels between lines
  };
  struct Segment {
    std::string text;
    int32_t pixelSize = 16;
    bool bold = false;
    Color color;
    bool underline = false;
    double x = 0;  // from the line's start
    double width = 0;
  };
  struct Line {
    std::vector<Segment> segments;
    double width = 0;
    double height = 0;  // the tallest piece's line height
    double top = 0;     // from the layout's top
  };

  static TextLayout Lay(PhoneFonts& fonts, const std::vector<Piece>& pieces,
                        const Options& options);

  std::vector<Line> lines;
  double width = 0;
  double height = 0;
  bool cut = false;  // text was left out
};

}  // namespace platform::phone::sdl
