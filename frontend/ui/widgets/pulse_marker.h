#pragma once

// PulseMarker: a marker that grows and shrinks once over its lifetime and then removes its
// object. Its start gives it its full size; from its first frame on, its scale runs from almost 0
// up to `maxScale` at half its lifetime and back to 0. Its clock is the frame time multiplied by
// the time scale once more (the frame time is already scaled), so it runs time scale² times as fast
// as real time: at scale 1 it lasts exactly its lifetime, at scale 3 a ninth of it.
//
//   marker->AddComponent<PulseMarker>()->lifetime = 1.5f;
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class PulseMarker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PulseMarker);

  float maxScale = 20.0f;
  // Seconds.
  float lifetime = 3.0f;
  float remaining = 0.0f;

  // The scale at `remaining` seconds left of `lifetime`.
  static float ScaleAt(float remaining, float lifetime, float maxScale);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
