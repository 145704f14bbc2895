/*
 * Keeps a label's plain and attributed text in step and measures whichever is current.
 */
#include "platform/phone/label.h"

#include <algorithm>
#include <cmath>

namespace platform::phone {

Label::Label() { SetUserInteractionEnabled(false); }

Label::Label(Rect frame) : View(frame) { SetUserInteractionEnabled(false); }

std::string Label::Text() const { return attributed_ ? attributed_->String() : text_; }

void Label::SetText(std::string text) {
  text_ = std::move(text);
  // Text() prefers the attributed text, so the old string would still show if it stayed.
  attributed_.reset();
}

void Label::SetAttributedText(AttributedString text) {
  // The string is read before the move empties its source.
  text_ = text.String();
  attributed_ = std::move(text);
}

Size Label::SizeThatFits(Size available) const {
  std::string text = Text();
  Font font = font_;
  if (attributed_ && attributed_->Length() > 0) {
    if (auto f = attributed_->AttributesAt(0).font) font = *f;
  }
  double maxWidth = lines_ == 1 ? 0 : available.width;
  LineBreak mode = lines_ == 1 ? LineBreak::Clip : LineBreak::WordWrap;
  Size s = CurrentTextMeasurer().Measure(text, font, maxWidth, mode);
  if (lines_ > 0) s.height = std::min(s.height, lines_ * font.LineHeight());
  if (lineSpacing_ > 0 && font.LineHeight() > 0) {
    // The line count is recovered from the height: 60 points at a line height of 20 are 3 lines,
    // so a spacing of 4 adds 8.
    const double lines = std::round(s.height / font.LineHeight());
    if (lines > 1) s.height += (lines - 1) * lineSpacing_;
  }
  return s;
}

}  // namespace platform::phone
