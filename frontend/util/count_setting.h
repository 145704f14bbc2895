#pragma once

// A count set on an object in a scene (10 unless the scene sets another), for whichever component
// of that object reads it; it has no behaviour of its own.
//
//   go->AddComponent<CountSetting>()->Count = 25;

#include <cstdint>

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class CountSetting final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CountSetting);
  int32_t Count = 10;
};

}  // namespace frontend
