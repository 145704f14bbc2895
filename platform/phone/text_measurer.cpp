/*
 * Estimates the size of a text by adding up a width per code point, and holds the process-wide
 * choice of measurer in one atomic pointer, where null selects the built-in one.
 */
#include "platform/phone/text_measurer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

#include "base/utf16.h"

namespace platform::phone {

namespace {

std::atomic<const TextMeasurer*> installed{nullptr};

bool Wraps(LineBreak mode) { return mode == LineBreak::WordWrap || mode == LineBreak::CharWrap; }

}  // namespace

Size DefaultTextMeasurer::Measure(const std::string& text, const Font& font, double maxWidth,
                                  LineBreak mode) const {
  const double em = font.pointSize;
  double widest = 0;
  double line = 0;
  int lines = 1;
  const bool wrap = maxWidth > 0 && Wraps(mode);
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t cp = base::DecodeUtf8(text, pos);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    double w = cp < 0x80 ? 0.55 * em : em;
    // `line > 0` lets a character wider than the limit stand alone instead of leaving an empty
    // line before it. At 10 points and a limit of 12, "登录" breaks after the first character: two
    // lines, 10 wide.
    if (wrap && line > 0 && line + w > maxWidth) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += w;
  }
  widest = std::max(widest, line);
  // Also caps text that does not wrap, so a long clipped line reports `maxWidth`.
  if (maxWidth > 0) widest = std::min(widest, maxWidth);
  if (text.empty()) return {0, 0};
  return {widest, lines * font.LineHeight()};
}

const TextMeasurer& CurrentTextMeasurer() {
  static const DefaultTextMeasurer fallback;
  const TextMeasurer* m = installed.load();
  return m != nullptr ? *m : fallback;
}

void SetTextMeasurer(const TextMeasurer* measurer) { installed = measurer; }

}  // namespace platform::phone
