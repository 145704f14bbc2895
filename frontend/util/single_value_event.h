#pragma once

// SingleValueEvent: an inspector-wired event with one number, for components that report a
// value (a slider's position, a fill amount) to listeners set in the scene.
//
//   SingleValueEvent changed;
//   changed.AddListener([](float v) { label->SetText(std::to_string(v)); });
//   changed.Invoke(0.5f);

#include "platform/engine/core/engine_event.h"

namespace frontend {

class SingleValueEvent final : public platform::engine::EngineEvent<float> {};

}  // namespace frontend
