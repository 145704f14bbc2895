/*
 * Draws a tick box and its sentence as a single button, and lays such buttons out in a line with
 * links and labels. The tag is the only record of the ticked state, and SetTicked changes tag and
 * image together so that they agree. The box side feeds the title inset, the measured size and the
 * layout alike. LayOutLine relies on that measured size: it shrinks fonts until the summed widths
 * fit, then gives each piece exactly the width it was measured at.
 */
#include "accountsdk/ui/check_box_button.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/label.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

// Gives null for a view that is neither button nor label; such a piece still takes up width in the
// line but has no font to shrink.
Label* TextOf(View& piece) {
  if (auto* button = dynamic_cast<Button*>(&piece)) return button->TitleLabel();
  return dynamic_cast<Label*>(&piece);
}

// Rounds up piece by piece, just as the placing loop of LayOutLine does, so the sum tested against
// the width is the width really taken.
double LineWidth(const std::vector<View*>& pieces) {
  double sum = 0;
  for (View* piece : pieces) sum += std::ceil(piece->SizeThatFits({0, 0}).width);
  return sum;
}

}  // namespace

CheckBoxButton::CheckBoxButton() : box_(std::make_shared<ImageView>()) {
  AddSubview(box_);
  SetTicked(false);
}

std::shared_ptr<CheckBoxButton> CheckBoxButton::Make(const std::string& sentence, double box,
                                                     const Font& font, Color color,
                                                     std::string unticked, std::string ticked) {
  auto check = std::make_shared<CheckBoxButton>();
  check->unticked_ = std::move(unticked);
  check->ticked_ = std::move(ticked);
  // The constructor already loaded an image under the default names, so the state is set again to
  // show the names given here.
  check->SetTicked(false);
  check->SetTitle(sentence, kControlStateNormal);
  check->SetTitleColor(color, kControlStateNormal);
  check->TitleLabel()->SetFont(font);
  check->TitleLabel()->SetTextAlignment(TextAlignment::Left);
  check->SetBoxSide(box);
  return check;
}

void CheckBoxButton::SetTicked(bool ticked) {
  SetTag(ticked ? 2 : 1);
  box_->SetImage(QVBaseView::BundleImage(ticked ? ticked_ : unticked_));
}

void CheckBoxButton::SetBoxSide(double side) {
  side_ = side;
  SetTitleEdgeInsets({0, side_ + kGap, 0, 0});
}

// Ignores the available size and reports the natural one: a 20 point box with a 70 point sentence
// needs 20 + 5 + 70 = 95.
Size CheckBoxButton::SizeThatFits(Size) const {
  // The title label is only read here (the button hands it out for changing).
  const Size text = const_cast<CheckBoxButton*>(this)->TitleLabel()->SizeThatFits({0, 0});
  return {side_ + kGap + text.width, std::max(side_, text.height)};
}

void CheckBoxButton::LayoutSubviews() {
  // Must run first: the title frame read below is the one the base class has just placed.
  Button::LayoutSubviews();
  const Rect b = Bounds();
  box_->SetFrame({0, (b.Height() - side_) / 2, side_, side_});
  // The sentence starts beside the box whatever the button's width.
  Label* text = TitleLabel();
  const Rect t = text->Frame();
  // Clamped at 0 so that a button narrower than box and gap does not give the sentence a negative
  // width.
  const double room = std::max(0.0, b.Width() - side_ - kGap);
  text->SetFrame({side_ + kGap, t.origin.y, std::min(t.size.width, room), t.size.height});
}

void CheckBoxButton::LayOutLine(Point origin, double height, double width,
                                const std::vector<View*>& pieces) {
  double needed = LineWidth(pieces);
  // Each step takes a point off every font: a line a little too wide loses as little as it can.
  while (needed > width) {
    bool shrunk = false;
    for (View* piece : pieces) {
      Label* text = TextOf(*piece);
      if (text == nullptr || text->GetFont().pointSize <= kMinFont) continue;
      Font font = text->GetFont();
      // The clamp makes a fractional size end on the minimum: 10.5 becomes 10, not 9.5.
      font.pointSize = std::max(kMinFont, font.pointSize - 1);
      text->SetFont(font);
      shrunk = true;
    }
    // Once no piece can shrink further the loop has to stop, or it would never end. The line then
    // keeps its natural widths and runs past `width`.
    if (!shrunk) break;
    needed = LineWidth(pieces);
  }
  double x = origin.x;
  for (View* piece : pieces) {
    const double w = std::ceil(piece->SizeThatFits({0, 0}).width);
    piece->SetFrame({x, origin.y, w, height});
    x += w;
  }
}

}  // namespace accountsdk
