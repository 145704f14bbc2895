#pragma once

// Raises an object of the campaign screen from its rest position (the origin) to one of three
// heights, with a sound per step and smooth-step easing over the step's duration (scaled time,
// so a paused game holds the rise).
//
//   riser->ResetPosition();
//   riser->Play(progressStep);    // 0, 1 or 2; std::out_of_range otherwise
//
// Every frame of a rise sets the local position to (0, height, 0). A step of duration 0 plays its
// sound and does not move. A second Play while one runs starts a second rise; both write the
// position until each ends.

#include <array>
#include <cstdint>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class StepRiseAnimator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StepRiseAnimator);
  static constexpr int32_t kStepCount = 3;

  std::array<float, kStepCount> heights{};
  std::array<float, kStepCount> durations{};
  std::array<platform::engine::Ref<platform::engine::AudioClip>, kStepCount> clips;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;

  void ResetPosition();
  void Play(int32_t index);

 private:
  platform::engine::IEnumerator Rise(int32_t index);
};

}  // namespace frontend
