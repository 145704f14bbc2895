#pragma once

// Gives its UI rectangle a fixed anchored position and size at start, when switched on: a
// per-scene placement that wins over the prefab's.
//
//   auto o = go->AddComponent<RectOverride>();
//   o->overrideEnabled = true;
//   o->overridePosition = {0, -120};
//   o->overrideSize = {640, 96};        // applied in Start

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

class RectOverride final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RectOverride);

  bool overrideEnabled = false;
  platform::engine::Vector2 overridePosition;
  platform::engine::Vector2 overrideSize;

  // Nothing when switched off or the object has no rectangle.
  void Apply();

 protected:
  void Start() override { Apply(); }
};

}  // namespace frontend
