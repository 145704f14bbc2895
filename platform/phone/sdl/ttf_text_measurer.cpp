#include "platform/phone/sdl/ttf_text_measurer.h"

#include <algorithm>
#include <cmath>

#include "platform/phone/sdl/phone_fonts.h"
#include "platform/phone/sdl/text_layout.h"

namespace platform::phone::sdl {

TtfTextMeasurer::TtfTextMeasurer(std::shared_ptr<PhoneFonts> fonts, double pixelsPerPoint)
    : fonts_(std::move(fonts)), scale_(1) {
  SetPixelsPerPoint(pixelsPerPoint);
}

void TtfTextMeasurer::SetPixelsPerPoint(double scale) {
  scale_ = std::isfinite(scale) && scale > 0.1 ? scale : 1;
}

Size TtfTextMeasurer::Measure(const std::string& text, const Font& font, double maxWidth,
                              LineBreak mode) const {
  // Laid out at the pixel size the window draws it in, and answered in the window's points.
  const int32_t size = PhoneFonts::ClampSize(font.pointSize * scale_);
  const double pixelsPerPoint = scale_;
  TextLayout::Options options;
  options.wrap = mode == LineBreak::WordWrap || mode == LineBreak::CharWrap;
  options.maxWidth = options.wrap && maxWidth > 0 ? maxWidth * pixelsPerPoint : 0;
  options.truncate = false;
  const TextLayout layout =
      TextLayout::Lay(*fonts_, {{text, size, font.bold, Color::Black(), false}}, options);
  // Rounded up to whole points: the text is drawn whole in the size answered.
  return {std::ceil(layout.width / pixelsPerPoint), std::ceil(layout.height / pixelsPerPoint)};
}

}  // namespace platform::phone::sdl
