#pragma once

// Components the engine benchmarks fill their scenes with: one that the frame's passes must
// skip (it overrides no callback) and one that updates every frame.

#include "platform/engine/core/mono_behaviour.h"

namespace bench_components {

class Idle : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(Idle);
};

class Spin : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(Spin);
  float angle = 0.0f;

 protected:
  void Update() override { angle += 1.0f; }
};

}  // namespace bench_components
