#pragma once

// FpsCounter and FpsDisplay: the level's frame-rate readout. The counter keeps the last
// frameRange frames' rates (1 / unscaled frame time, truncated) and gives their average, highest
// and lowest; slots not yet written count as 0, so the first frameRange frames read low. The
// display shows the three as fixed texts "0" to "99" (a value outside is shown as its nearest end)
// in the colour of the first step whose minimum the value reaches.
//
//   Ref<FpsCounter> counter = hud->AddComponent<FpsCounter>();
//   Ref<FpsDisplay> display = hud->AddComponent<FpsDisplay>();   // finds the counter
//   display->steps = {{green, 50}, {yellow, 25}, {red, 0}};
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class FpsCounter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FpsCounter);

  // Frames averaged over; 0 or less becomes 1.
  int32_t frameRange = 60;

  int32_t AverageFps() const { return average_; }
  int32_t HighestFps() const { return highest_; }
  int32_t LowestFps() const { return lowest_; }

  // One frame of `unscaledDeltaTime` seconds (what Update records).
  void Record(float unscaledDeltaTime);

 protected:
  void Update() override;

 private:
  std::vector<int32_t> buffer_;
  int32_t index_ = 0;
  int32_t average_ = 0;
  int32_t highest_ = 0;
  int32_t lowest_ = 0;
};

class FpsDisplay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FpsDisplay);

  struct Step {
    platform::engine::Color colour;
    int32_t minimum = 0;
  };

  platform::engine::Ref<platform::engine::TMP_Text> highestText;
  platform::engine::Ref<platform::engine::TMP_Text> averageText;
  platform::engine::Ref<platform::engine::TMP_Text> lowestText;
  // In priority order.
  std::vector<Step> steps;
  // The one on the same object, found at wake.
  platform::engine::Ref<FpsCounter> counter;

  // The fixed text of the value clamped to 0..99.
  static const std::string& Entry(int32_t value);
  void Show(const platform::engine::Ref<platform::engine::TMP_Text>& text, int32_t value) const;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace frontend
