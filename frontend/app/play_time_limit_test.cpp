/*
 * Runs the play-time rules against a clock the tests move by hand, so hours of play pass without
 * waiting. Each test signs in an account through the SDK manager, starts the component, shifts the
 * clock and steps frames, then reads the notice, the time scale or the saved preferences. The
 * sign-in comes before the start, because the account's limits are expected as soon as the
 * component exists.
 */
#include "frontend/app/play_time_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/time.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Time;
using std::chrono::hours;
using std::chrono::minutes;

// 2026-03-10 00:00 in UTC+8, as UTC.
PlayTimeLimit::TimePoint LocalMidnight() {
  // Midnight in UTC+8 is 16:00 UTC of the day before, here 2026-03-09 16:00.
  return std::chrono::sys_days{std::chrono::year{2026} / 3 / 10} - hours(8);
}

class PlayTimeLimitTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // Noon lies outside the night hours, so a notice in a daytime test can't come from the night
    // rule.
    now = LocalMidnight() + hours(12);
    PlayTimeLimit::SetClock([this] { return now; });
  }
  void TearDown() override {
    // The installed clock reads a member of this fixture, so it has to go before the fixture does.
    PlayTimeLimit::SetClock(nullptr);
    LaunchFixture::TearDown();
  }
  void SignIn(const std::string& adult, const std::string& guest) {
    LoginResult login;
    login.userId = "u1";
    login.adult = adult;
    login.isGuest = guest;
    QuorvelSdkBase::Instance().SetLoginResult(login);
  }
  Ref<PlayTimeLimit> Start() {
    return GameObject::Create("play time")->AddComponent<PlayTimeLimit>();
  }

  PlayTimeLimit::TimePoint now;
};

TEST_F(PlayTimeLimitTest, AMinorGetsTheNoticeAtNinetyMinutesAndTheGameFreezes) {
  SignIn("0", "0");
  const Ref<PlayTimeLimit> limit = Start();
  ASSERT_TRUE(limit->HasDailyLimit());
  // 12:00 plus 89 minutes is 13:29, one minute under the limit; the next step reaches exactly 90,
  // which already counts as over.
  now += minutes(89);
  StepFrames(1);
  EXPECT_FALSE(PlayTimeLimit::Notice());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  now += minutes(1);
  StepFrames(1);
  EXPECT_TRUE(PlayTimeLimit::Notice());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PlayTimeLimitTest, TheNightRuleByTheHourOfUtcPlusEight) {
  struct Case {
    int hour;
    int minute;
    bool night;
  };
  for (const Case c :
       {Case{22, 0, true}, Case{8, 59, true}, Case{9, 0, false}, Case{21, 59, false}}) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    EXPECT_EQ(PlayTimeLimit::IsNightHour(LocalMidnight() + hours(c.hour) + minutes(c.minute)),
              c.night);
  }
  SignIn("1", "1");
  // The clock is set before the start, so no play time has built up and the notice can come from
  // the night rule alone.
  now = LocalMidnight() + hours(22);
  Start();
  StepFrames(1);
  EXPECT_TRUE(PlayTimeLimit::Notice());
}

TEST_F(PlayTimeLimitTest, AnAdultAccountThatIsNoGuestIsNeverLimited) {
  SignIn("1", "0");
  const Ref<PlayTimeLimit> limit = Start();
  // 11 hours after the start: 660 minutes played and inside the night, so either rule would show
  // the notice if it applied.
  now = LocalMidnight() + hours(23);
  StepFrames(1);
  EXPECT_FALSE(limit->HasDailyLimit());
  EXPECT_FALSE(limit->HasFortnightLimit());
  EXPECT_FALSE(PlayTimeLimit::Notice());
}

TEST_F(PlayTimeLimitTest, AGuestPeriodStartsAfreshAfterFifteenDays) {
  SignIn("1", "1");
  const int32_t today = PlayTimeLimit::Today();
  struct Case {
    std::string stored;
    bool renewed;
    std::string dateAfter;
  };
  const Case cases[] = {
      {PlayTimeLimit::DayText(today - 14), false, PlayTimeLimit::DayText(today - 14)},
      {PlayTimeLimit::DayText(today - 15), true, PlayTimeLimit::DayText(today)},
      // Not ISO-8601: counts as missing, so the period starts today with the time kept.
      {"28.02.2026 10:00", false, PlayTimeLimit::DayText(today)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString(std::string(PlayTimeLimit::kDateKeyPrefix) + "u1", c.stored);
    PlayerPrefs::SetFloat(std::string(PlayTimeLimit::kTimeKeyPrefix) + "u1", 50.0f);
    const Ref<PlayTimeLimit> limit = Start();
    EXPECT_EQ(limit->GetTotalPlayTime().count(), c.renewed ? 0.0 : 50.0);
    EXPECT_EQ(PlayerPrefs::GetString(std::string(PlayTimeLimit::kDateKeyPrefix) + "u1"),
              c.dateAfter);
    // The component saves its time when it ends, so it must be gone before the next case writes
    // its own values.
    platform::engine::Object::Destroy(limit->gameObject());
    StepFrames(1);
  }
}

TEST_F(PlayTimeLimitTest, ThePlayTimeIsSavedEveryMinute) {
  SignIn("0", "0");
  Start();
  now += minutes(3);
  // Engine time triggers the save after 60 seconds, while the saved amount comes from the clock: 3
  // minutes, not 1.
  StepSeconds(61.0);
  EXPECT_NEAR(PlayerPrefs::GetFloat(std::string(PlayTimeLimit::kTimeKeyPrefix) + "u1"), 3.0f,
              0.01f);
}

}  // namespace
}  // namespace frontend
