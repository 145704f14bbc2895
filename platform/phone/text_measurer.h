#pragma once

// How big a text is in a font: the one place the headless views measure text. Nothing is
// drawn, so the default is a rule of thumb: 0.55 em per ASCII character, 1 em per other
// character, lines 1.2 em high, explicit line breaks kept, and, when `maxWidth` is above 0 and
// the mode wraps, lines broken by character once they would pass it. Panels whose layout
// depends on exact widths are tested with an injected measurer.
//
//   Size s = CurrentTextMeasurer().Measure("登录", Font::BoldSystem(16), 0, LineBreak::Clip);
//   SetTextMeasurer(&myMeasurer);   // tests; nullptr restores the default

#include <string>

#include "platform/phone/font.h"
#include "platform/phone/geometry.h"

namespace platform::phone {

enum class LineBreak { WordWrap, CharWrap, Clip, TruncateTail, TruncateHead, TruncateMiddle };

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The size of the text laid out in lines no wider than `maxWidth` (0: unbounded).
  virtual Size Measure(const std::string& text, const Font& font, double maxWidth,
                       LineBreak mode) const = 0;
};

class DefaultTextMeasurer final : public TextMeasurer {
 public:
  Size Measure(const std::string& text, const Font& font, double maxWidth,
               LineBreak mode) const override;
};

// The measurer in use (main thread).
const TextMeasurer& CurrentTextMeasurer();
// Not owned; it must outlive its use. nullptr restores the default.
void SetTextMeasurer(const TextMeasurer* measurer);

}  // namespace platform::phone
