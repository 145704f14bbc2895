#pragma once

// A decoration that turns about z at Speed degrees per second of game time: its rotation is set
// from the engine's clock each frame, so the angle does not depend on the frame rate.
//
//   go->AddComponent<SpinningTransform>()->Speed = 90.0f;
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class SpinningTransform final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpinningTransform);

  // Degrees per second.
  float Speed = 50.0f;

 protected:
  void Update() override;
};

}  // namespace frontend
