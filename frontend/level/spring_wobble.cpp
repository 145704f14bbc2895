/*
 * Moves a damped spring on each axis once a physics step and turns the object by its angles from
 * the rotation it had at Awake.
 */
#include "frontend/level/spring_wobble.h"

#include <algorithm>
#include <cmath>

#include "frontend/core/pause_state.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Vector3;

namespace {
float Clamped(float v, float limit) {
  // A NaN would pass through the clamp and stay in the state for good.
  if (!std::isfinite(v)) return 0.0f;
  return std::clamp(v, -limit, limit);
}
}  // namespace

void SpringWobble::Awake() { rest_ = transform()->localRotation(); }

void SpringWobble::AddImpulse(float x) {
  angularVelocity.z =
      Clamped(angularVelocity.z + impulseGain * x * platform::engine::Time::deltaTime(), kMaxSpeed);
}

void SpringWobble::Step(float dt) {
  const auto axis = [&](float v, float a) {
    // With the defaults and a step of 0.02, a velocity of 10 at an angle of 5 becomes 10 - 2 - 0.8
    // = 7.2.
    return Clamped(v + v * growthRate * dt - a * stiffness * dt, kMaxSpeed);
  };
  angularVelocity = Vector3(axis(angularVelocity.x, angle_.x), axis(angularVelocity.y, angle_.y),
                            axis(angularVelocity.z, angle_.z));
  // Uses the velocity just updated.
  angle_ = Vector3(Clamped(angle_.x + angularVelocity.x, kMaxAngle),
                   Clamped(angle_.y + angularVelocity.y, kMaxAngle),
                   Clamped(angle_.z + angularVelocity.z, kMaxAngle));
  transform()->SetLocalRotation(rest_ * platform::engine::Quaternion::Euler(angle_));
}

void SpringWobble::FixedUpdate() {
  if (PauseState::IsPaused()) return;
  Step(platform::engine::Time::fixedDeltaTime());
}

}  // namespace frontend
