#pragma once

// SelfDestroyingObject: an object that removes itself as soon as it starts: a placeholder of a
// layout or a marker of the screens' design that has no place in the running game. Its UI
// graphic, when it has one, goes first, so that the object draws nothing in its last frame.
//
//   placeholder->AddComponent<SelfDestroyingObject>();
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class SelfDestroyingObject final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SelfDestroyingObject);

 protected:
  void Start() override;
};

}  // namespace frontend
