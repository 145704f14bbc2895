#pragma once

// The engine component that runs the phone layer's main loop once per frame: what the SDK puts
// on the main queue (its completions, timers that fell due) runs within the next game frame.
// One per game, on a persistent object.
//
//   scene.CreateGameObject("PhoneRunLoop").AddComponent<PhoneRunLoopPump>();

#include "platform/engine/core/mono_behaviour.h"

namespace bridge {

class PhoneRunLoopPump final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PhoneRunLoopPump);

 protected:
  void Update() override;
};

}  // namespace bridge
