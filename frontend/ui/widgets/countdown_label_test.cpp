/*
 * Checks the countdown at two levels: the token arithmetic directly, and the label of a live
 * object as frames are stepped with a clock the test controls. Expected label texts are built with
 * CountdownLabel::Text, so the tests do not depend on the wording of the localised string.
 */
#include "frontend/ui/widgets/countdown_label.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

TEST(CountdownLabelTest, TheTokensAreHoursOfTheDayMinutesAndSeconds) {
  struct Case {
    int64_t remaining;
    std::array<std::string, 3> tokens;
  };
  // The first case exceeds a day, so 25 hours show as 01; the second is the last second before the
  // hours return to 00.
  const Case cases[] = {
      {25 * 3600 + 3 * 60 + 4, {"01", "03", "04"}},
      {23 * 3600 + 59 * 60 + 59, {"23", "59", "59"}},
      {59, {"00", "00", "59"}},
      {0, {"00", "00", "00"}},
      // Past the moment: it rests at zero.
      {-1, {"00", "00", "00"}},
      {-3 * 3600, {"00", "00", "00"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountdownLabel::Tokens(c.remaining), c.tokens) << c.remaining;
  }
}

class CountdownLabelEngineTest : public EngineFixture {};

TEST_F(CountdownLabelEngineTest, TheLabelFollowsTheClockAndStopsAtTheMoment) {
  int64_t now = 1000;
  Ref<GameObject> go = GameObject::Create("Countdown");
  Ref<CountdownLabel> countdown = go->AddComponent<CountdownLabel>();
  countdown->label = go->AddComponent<TextMeshProUGUI>();
  countdown->TargetUtcSeconds = 1000 + 3 * 60 + 4;
  // Captured by reference, so assigning now later moves the label's clock.
  countdown->Now = [&now] { return now; };
  StepFrames(1);
  // 184 is the 3 * 60 + 4 seconds between the target and the clock at 1000.
  EXPECT_EQ(countdown->label->text(), CountdownLabel::Text(184));
  now = 5000;
  StepFrames(1);
  EXPECT_EQ(countdown->label->text(), CountdownLabel::Text(0));
  // A target far in the past or the future neither overflows nor counts negative.
  countdown->TargetUtcSeconds = std::numeric_limits<int64_t>::min();
  StepFrames(1);
  EXPECT_EQ(countdown->label->text(), CountdownLabel::Text(0));
  // The widest gap possible, 2^64 - 1 seconds, which Update caps at the largest int64_t.
  countdown->TargetUtcSeconds = std::numeric_limits<int64_t>::max();
  now = std::numeric_limits<int64_t>::min();
  StepFrames(1);
  EXPECT_EQ(countdown->label->text(), CountdownLabel::Text(std::numeric_limits<int64_t>::max()));
}

}  // namespace
}  // namespace frontend
