#include "frontend/ui/widgets/spinning_transform.h"

#include <cmath>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

void SpinningTransform::Update() {
  // Whole turns are dropped first, so that a long-running clock keeps the angle's precision.
  const double degrees =
      std::fmod(static_cast<double>(Speed) * platform::engine::Time::timeAsDouble(), 360.0);
  transform()->SetRotation(
      platform::engine::Quaternion::AngleAxis(static_cast<float>(degrees), {0.0f, 0.0f, 1.0f}));
}

}  // namespace frontend
