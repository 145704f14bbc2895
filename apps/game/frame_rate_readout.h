#pragma once

// The frame rate on screen (game --show-fps): a small readout in the window's top-right corner,
// above every screen and across scene loads, that a press goes through. It shows the average of
// the last second's frames and the lowest among them, "58 fps (lowest 41)", from the level's own
// frame-rate counter (frontend::FpsCounter).
//
//   game::FrameRateReadout::Create();   // once; it keeps itself across scenes

#include <cstdint>

#include "frontend/level/fps_counter.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace game {

class FrameRateReadout final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FrameRateReadout);

  // The readout's canvas, counter and text, kept across scene loads.
  static platform::engine::Ref<FrameRateReadout> Create();

  platform::engine::Ref<frontend::FpsCounter> counter;
  platform::engine::Ref<platform::engine::Text> label;

 protected:
  void LateUpdate() override;

 private:
  int32_t shownAverage_ = -1;
  int32_t shownLowest_ = -1;
};

}  // namespace game
