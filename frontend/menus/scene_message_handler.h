#pragma once

// What a scene object does with a text that SceneMessageRelay hands it: the object's component
// derives from this and overrides HandleSceneMessage.

#include <string>

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class SceneMessageHandler : public platform::engine::MonoBehaviour {
 public:
  virtual void HandleSceneMessage(const std::string& text) = 0;
};

}  // namespace frontend
