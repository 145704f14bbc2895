#pragma once

// LoopingMover: slides an object again and again along a straight line (background traffic,
// clouds): from where it stands at start, `distance` world units along its right axis turned by
// `angle` degrees about z, once every 1 / `speed` seconds of scaled time, then back to the start
// in one jump.
//
//   auto mover = cloud->AddComponent<LoopingMover>();
//   mover->speed = 0.5f;  mover->distance = 10.0f;  mover->angle = 90.0f;   // up, every 2 s
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class LoopingMover final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoopingMover);

  // Set at start.
  platform::engine::Vector3 startPosition;
  platform::engine::Vector3 direction;
  // How far along the line, in [0, 1).
  float phase = 0.0f;
  // Cycles per second.
  float speed = 1.0f;
  // World units.
  float distance = 10.0f;
  // Degrees about z from the object's right axis.
  float angle = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace frontend
