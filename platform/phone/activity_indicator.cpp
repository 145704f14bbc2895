/*
 * Keeps the view's visibility in step with its animating flag: starting shows it, and stopping
 * hides it while hidesWhenStopped_ is set.
 */
#include "platform/phone/activity_indicator.h"

namespace platform::phone {

ActivityIndicator::ActivityIndicator(Style style) : style_(style) {
  double side = (style == Style::WhiteLarge || style == Style::Large) ? 37 : 20;
  SetFrame({0, 0, side, side});
  SetHidden(true);
  SetUserInteractionEnabled(false);
}

void ActivityIndicator::StartAnimating() {
  animating_ = true;
  SetHidden(false);
}

void ActivityIndicator::StopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) SetHidden(true);
}

void ActivityIndicator::SetHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // Passing false does not bring back a view already hidden; StartAnimating does.
  if (hides && !animating_) SetHidden(true);
}

}  // namespace platform::phone
