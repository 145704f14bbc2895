/*
 * Swings an object by a damped spring. Each Update reads the angle, updates the speed, rotates,
 * and draws a new target once the angle read is near the old one; Kick only changes the speed,
 * which the next Update damps and applies.
 */
#include "frontend/ui/widgets/swinging_object.h"

#include <cmath>

#include "platform/engine/core/mathf.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "simulation/core/random.h"

namespace frontend {

using platform::engine::Mathf;
using platform::engine::Time;

float SwingingObject::WrapTarget(float angle) {
  if (angle < 0.0f) return 360.0f - std::fabs(angle);
  if (angle > 360.0f) return angle - 360.0f;
  return angle;
}

void SwingingObject::Awake() {
  random = simulation::LcgRandom::CreateFromInt(platform::engine::Random::Range(0, 2147483647));
}

void SwingingObject::Update() {
  const float angle = transform()->eulerAngles().z;
  // From rest at angle 0 with target 10, stiffness 0.25, damping 0.92 and a 0.02 second frame, the
  // speed becomes 0.92 * 0.05 = 0.046.
  angularSpeed = damping * (angularSpeed + Time::deltaTime() * stiffness * (targetAngle - angle));
  transform()->Rotate({0.0f, 0.0f, angularSpeed});
  if (angle > targetAngle - arriveTolerance && angle < targetAngle + arriveTolerance) {
    const auto range = static_cast<float>(targetRange);
    targetAngle =
        WrapTarget(platform::engine::Random::Range(targetAngle - range, targetAngle + range));
  }
}

void SwingingObject::Kick() {
  const auto limit = static_cast<float>(maxSpeed);
  // The limit applies after the tenfold gain: 3 becomes 30, then 20 with maxSpeed 20. A maxSpeed
  // of 0 stops the swing.
  angularSpeed = Mathf::Clamp(angularSpeed * 10.0f, -limit, limit);
  if (kickSounds.empty() || !audioSource) return;
  if (!random) random = simulation::LcgRandom::CreateFromInt(0);
  const platform::engine::Ref<platform::engine::AudioClip> clip =
      simulation::Random::PickFromList(*random, kickSounds);
  if (clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace frontend
