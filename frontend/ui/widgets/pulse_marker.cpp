/*
 * Drives a marker's scale from a countdown: the start fills it from the lifetime, and each frame
 * lowers it, then either destroys the object or sets the new scale.
 */
#include "frontend/ui/widgets/pulse_marker.h"

#include <cmath>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

using platform::engine::Time;
using platform::engine::Vector3;

float PulseMarker::ScaleAt(float remaining, float lifetime, float maxScale) {
  return std::fabs((1.0f - std::fabs(2.0f * remaining / lifetime - 1.0f)) * maxScale);
}

void PulseMarker::Start() {
  transform()->SetLocalScale(Vector3(maxScale, maxScale, maxScale));
  remaining = lifetime;
}

void PulseMarker::Update() {
  remaining -= Time::deltaTime() * Time::timeScale();
  // Also the end of a marker of no lifetime, before any division by it.
  if (remaining <= 0.0f) {
    platform::engine::Object::Destroy(
        platform::engine::Ref<platform::engine::Object>(gameObject()));
    return;
  }
  const float s = ScaleAt(remaining, lifetime, maxScale);
  transform()->SetLocalScale(Vector3(s, s, s));
}

}  // namespace frontend
