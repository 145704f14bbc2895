#pragma once

// CountdownLabel: a label that counts down to a moment (UTC), each frame while its object is
// active, as the localised text of TextKey with the hours of the day (whole days are dropped),
// minutes and seconds, two digits each. At and after the moment it stays at 00 00 00.
//
//   Ref<CountdownLabel> countdown = go->AddComponent<CountdownLabel>();
//   countdown->label = text;   countdown->TargetUtcSeconds = offerEndsAt;
//   CountdownLabel::Tokens(25 * 3600 + 3 * 60 + 4);   // {"01", "03", "04"}
//
// The time comes from Now (the system clock's UTC seconds unless a test sets it). Main thread
// only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class CountdownLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CountdownLabel);

  // The label's localisation key and its three placeholders.
  static constexpr const char* kTextKey = "countdown.remaining";
  static constexpr const char* kHoursToken = "hours";
  static constexpr const char* kMinutesToken = "minutes";
  static constexpr const char* kSecondsToken = "seconds";

  platform::engine::Ref<platform::engine::TMP_Text> label;
  // The moment counted down to, in seconds since 1970 (UTC).
  int64_t TargetUtcSeconds = 0;
  // The current UTC seconds.
  std::function<int64_t()> Now;

  // Hours of the day, minutes and seconds of the remaining time, two digits each; a remaining
  // time of 0 or less gives "00" three times.
  static std::array<std::string, 3> Tokens(int64_t remainingSeconds);
  // The label's text for the remaining time.
  static std::string Text(int64_t remainingSeconds);

 protected:
  void Update() override;
};

}  // namespace frontend
