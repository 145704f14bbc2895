/*
 * Places the object on a line fixed at start, using a phase that wraps.
 */
#include "frontend/ui/widgets/looping_mover.h"

#include <cmath>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

void LoopingMover::Start() {
  startPosition = transform()->position();
  direction = platform::engine::Quaternion::Euler(0.0f, 0.0f, angle) * transform()->right();
}

void LoopingMover::Update() {
  const float next = phase + speed * platform::engine::Time::deltaTime();
  // Kept in [0, 1) for a negative speed too.
  phase = next - std::floor(next);
  // A tiny negative next can round to exactly 1 after the subtraction; the negated test catches
  // NaN too.
  if (!(phase < 1.0f)) phase = 0.0f;
  transform()->SetPosition(startPosition + direction * (distance * phase));
}

}  // namespace frontend
