#pragma once

// The phone views' text measured with the fonts the window draws them in, in place of the
// headless rule of thumb: a label that sizes itself to its text then holds it as drawn. It lays
// the text out at the window's pixels per point and answers points.
//
//   TtfTextMeasurer measurer(fonts, 2.0);
//   SetTextMeasurer(&measurer);   // and nullptr before it goes

#include <memory>

#include "platform/phone/text_measurer.h"

namespace platform::phone::sdl {

class PhoneFonts;

class TtfTextMeasurer final : public TextMeasurer {
 public:
  TtfTextMeasurer(std::shared_ptr<PhoneFonts> fonts, double pixelsPerPoint);
  void SetPixelsPerPoint(double scale);
  Size Measure(const std::string& text, const Font& font, double maxWidth,
               LineBreak mode) const override;

 private:
  std::shared_ptr<PhoneFonts> fonts_;
  double scale_;
};

}  // namespace platform::phone::sdl
