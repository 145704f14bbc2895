// The online entries' countdown: hours beyond a day, the end of time, running out.
#include "frontend/menus/online_entry_countdown.h"

#include "base/date_time.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
constexpr int64_t kHour = base::DateTime::TicksPerSecond * 3600;

TEST(OnlineEntryCountdownRules, HoursMayPassADayAndTheEndOfTimeMeansNoEnd) {
  const int64_t now = base::DateTime::FromCivil(2026, 6, 1).Ticks();
  // 25 hours and 61 seconds are 90,061 seconds: 25 whole hours, with the 61 seconds carried into
  // one minute and one second.
  EXPECT_EQ(OnlineEntryCountdown::TimeLeftText(
                now + 25 * kHour + 61 * base::DateTime::TicksPerSecond, now),
            "25:01:01");
  // Zero time left already counts as run out, so the exact end gives no text rather than 00:00:00.
  EXPECT_FALSE(OnlineEntryCountdown::TimeLeftText(now, now));
  // The margin is inclusive: 1,000 ticks below the maximum still means no end, while one tick
  // lower is a real end.
  EXPECT_TRUE(OnlineEntryCountdown::HasNoEnd(base::DateTime::MaxTicks - 1000));
  EXPECT_FALSE(OnlineEntryCountdown::HasNoEnd(base::DateTime::MaxTicks - 1001));
}

class OnlineEntryCountdownTest : public CanvasTest {};

TEST_F(OnlineEntryCountdownTest, TheCountdownHidesForNoEndAndShowsTheExpiredObjectWhenItRunsOut) {
  const int64_t now = base::DateTime::FromCivil(2026, 6, 1).Ticks();
  const Ref<GameObject> go = GameObject::Create("Entry");
  const Ref<OnlineEntryCountdown> countdown = go->AddComponent<OnlineEntryCountdown>();
  countdown->countdownObject = GameObject::Create("Countdown");
  countdown->expiredObject = GameObject::Create("Expired");
  // Hidden first, so that the later check proves Apply switched it on.
  countdown->expiredObject->SetActive(false);
  countdown->timeText = countdown->countdownObject->AddComponent<Text>();
  countdown->EndTicks = now + 2 * kHour;
  countdown->Apply(now);
  EXPECT_EQ(countdown->timeText->text(), "02:00:00");
  countdown->Apply(now + 2 * kHour);
  EXPECT_FALSE(countdown->countdownObject->activeSelf());
  EXPECT_TRUE(countdown->expiredObject->activeSelf());
  // Running out left this object inactive, and Apply returns early in that state, so it must be
  // active again for the no-end branch to be reached.
  countdown->countdownObject->SetActive(true);
  countdown->EndTicks = base::DateTime::MaxTicks;
  countdown->Apply(now);
  EXPECT_FALSE(countdown->countdownObject->activeSelf());
}

}  // namespace
}  // namespace frontend
