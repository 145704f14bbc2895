#pragma once

// TimedLabel: a notice that shows a localised text with one number, moves its Target from
// StartPosition to EndPosition along Curve over Duration seconds (scaled game time), and then
// switches Effect off and hides Target once Sound has ended (a sound longer than Duration keeps
// the label shown, standing at its end, until the sound is over).
//
//   Ref<TimedLabel> year = board->AddComponent<TimedLabel>();
//   year->Target = notice;  year->Label = text;  year->Sound = chime;  year->Effect = glow;
//   year->Duration = 2;  year->EndPosition = {0, 120, 0};
//   year->ShowFormatted(1903, "campaign.year");   // "{value}" in the text becomes 1903
//
// Keep the component on an object that stays active: it hides Target, not itself. Main thread
// only.

#include <cstdint>
#include <string_view>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class TimedLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TimedLabel);

  // The placeholder the number fills in the text.
  static constexpr const char* kValueToken = "value";

  platform::engine::Ref<platform::engine::RectTransform> Target;
  platform::engine::Ref<platform::engine::TMP_Text> Label;
  platform::engine::Ref<platform::engine::AudioSource> Sound;
  platform::engine::Ref<platform::engine::Behaviour> Effect;
  float Duration = 1.0f;
  platform::engine::AnimationCurve Curve = platform::engine::AnimationCurve::Linear(0, 0, 1, 1);
  platform::engine::Vector3 StartPosition;
  platform::engine::Vector3 EndPosition;
  // Time::time() when last shown.
  float ShownAt = 0.0f;

  // Shows the text of `key` with the number, from the start of the motion, and plays the sound.
  void ShowFormatted(int32_t number, std::string_view key);
  // Target is shown and the showing time has not passed.
  bool IsShowing() const;

 protected:
  void Update() override;
};

}  // namespace frontend
