#pragma once

// LevelChildAnimation: a component below the level's object whose start runs again when the
// level is rebuilt (LevelScript::EndLevel): a regional prefab spawner spawns its piece again, an
// animated view starts its animation again. The level calls Restart a frame after the rebuild,
// on every such component found below it, unless the level replays.
//
//   class Spawner final : public LevelChildAnimation {
//     ENGINE_COMPONENT(Spawner);
//     void Restart() override { Spawn(); }
//   };
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class LevelChildAnimation : public platform::engine::MonoBehaviour {
 public:
  virtual void Restart() = 0;
};

}  // namespace frontend
