#pragma once

// HorizontalMover: moves its object to the right at a fixed speed (units a second of scaled
// time) from startX, set once at its start, and deactivates it once past endX.
//
//   Ref<HorizontalMover> mover = banner->AddComponent<HorizontalMover>();
//   mover->startX = -400.0f;  mover->endX = 400.0f;
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class HorizontalMover final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HorizontalMover);

  float speed = 300.0f;
  float startX = 0.0f;
  float endX = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
