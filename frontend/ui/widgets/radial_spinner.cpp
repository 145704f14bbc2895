#include "frontend/ui/widgets/radial_spinner.h"

#include <cmath>

#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Image;

float RadialSpinner::Advance(float fill, float delta) {
  float next = fill + delta;
  // More than a turn in one frame (a long frame) keeps the remainder as well.
  if (next >= 1.0f) next -= std::floor(next);
  return next;
}

void RadialSpinner::Start() {
  if (!image) return;
  image->SetType(Image::Type::Filled);
  image->SetFillAmount(0.0f);
}

void RadialSpinner::Update() {
  if (!image) return;
  image->SetFillMethod(Image::FillMethod::Radial360);
  image->SetFillAmount(Advance(image->fillAmount(),
                               platform::engine::Time::deltaTime() * degreesPerSecond / 360.0f));
}

}  // namespace frontend
