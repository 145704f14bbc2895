// The weak-password reminder's alert: its texts and buttons, and what each button books.

#include "accountsdk/ui/check_alert_secret.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/stores/date_util.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::AlertController;
using platform::phone::UserDefaults;
using platform::phone::testing_support::TapAlert;
using platform::phone::testing_support::TopAlert;
namespace phone_support = platform::phone::testing_support;

// A phone with the game's key window; 1 March 2024 at midnight UTC.
struct Stage {
  // Declared first, so it is constructed before the window and the controller and destroyed after
  // them.
  phone_support::PhoneTestEnvironment env;
  std::shared_ptr<platform::phone::Window> window =
      std::make_shared<platform::phone::Window>(platform::phone::Rect{0, 0, 375, 667});
  std::shared_ptr<platform::phone::ViewController> game =
      std::make_shared<platform::phone::ViewController>();
  Stage() {
    // Puts the 1 June warn-end dates of the tests ahead of now, so an account with no stored date
    // is due a reminder.
    env.Clock().SetWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});
    window->SetRootViewController(game);
    window->MakeKeyAndVisible();
  }
  void Pump() { platform::phone::MainRunLoop::Shared().Pump(); }
};

// An empty result means the text was no valid day, which the reminder treats like a reply without
// a date.
std::optional<platform::phone::WallTime> Day(const char* text) {
  return DateUtil::DateByString(text, "yyyy-MM-dd");
}

std::vector<std::string> Buttons(const AlertController* alert) {
  std::vector<std::string> titles;
  for (const auto& action : alert->Actions()) titles.push_back(action.title);
  return titles;
}

// Returns -1 when no integer is stored, which keeps "never loaded" apart from the 0 that loading
// an account writes.
int64_t StoredTimes(const std::string& sid) {
  const auto v = UserDefaults::Standard().Get(std::string(CheckSecret::kTimesKeyPrefix) + sid);
  return v && v->is_number_integer() ? v->get<int64_t>() : -1;
}

TEST(CheckAlertSecretTest, TheFifthReminderOffersSilencingWhichHoldsForItsDate) {
  Stage stage;
  auto& reminders = CheckAlertSecret::ShareInstance();
  // Round i loads a stored count of i, so the decisions see 0, 1, 2 and 3, all below
  // kTimesBeforeSilencing, and the single button is offered each time.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    reminders.LoadOnlineDate(Day("2024-06-01"), stage.game.get(), "u1");
    const AlertController* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title(), "温馨提醒");
    EXPECT_EQ(alert->Message(), CheckAlertSecret::kMessage);
    EXPECT_THAT(Buttons(alert), ::testing::ElementsAre("确定"));
    ASSERT_TRUE(TapAlert("确定"));
    stage.Pump();
    EXPECT_EQ(StoredTimes("u1"), i + 1);
  }
  // The stored count is now 4, and 4 < 4 fails, so this load takes the branch with both buttons.
  reminders.LoadOnlineDate(Day("2024-06-01"), stage.game.get(), "u1");
  ASSERT_NE(TopAlert(), nullptr);
  EXPECT_THAT(Buttons(TopAlert()), ::testing::ElementsAre("确定", "不再提醒"));
  ASSERT_TRUE(TapAlert("不再提醒"));
  stage.Pump();
  EXPECT_EQ(StoredTimes("u1"), 0);
  EXPECT_EQ(reminders.CheckDate(), Day("2024-06-01"));

  // The silenced date is now the reference and a reminder needs a strictly later one: 1 June
  // against 1 June shows nothing, while 2 June is due. Silencing also reset the count, so the
  // alert is back to one button.
  reminders.LoadOnlineDate(Day("2024-06-01"), stage.game.get(), "u1");
  EXPECT_EQ(TopAlert(), nullptr);
  reminders.LoadOnlineDate(Day("2024-06-02"), stage.game.get(), "u1");
  ASSERT_NE(TopAlert(), nullptr);
  EXPECT_THAT(Buttons(TopAlert()), ::testing::ElementsAre("确定"));
}

// Both loads go through one shared object, and the second replaces the account held in its
// CheckSecret. The tap must therefore book under the account its own alert was made for, not under
// the latest one loaded.
TEST(CheckAlertSecretTest, AButtonCountsForTheAccountItsAlertWasShownFor) {
  Stage stage;
  auto& reminders = CheckAlertSecret::ShareInstance();
  reminders.LoadOnlineDate(Day("2024-06-01"), stage.game.get(), "first");
  ASSERT_NE(TopAlert(), nullptr);
  // A reply for another account arrives meanwhile (its alert is refused: one at a time).
  reminders.LoadOnlineDate(Day("2024-06-01"), stage.game.get(), "second");
  ASSERT_TRUE(TapAlert("确定"));
  stage.Pump();
  EXPECT_EQ(StoredTimes("first"), 1);
  // The 0, rather than -1, shows that the second load did its bookkeeping although its alert was
  // refused.
  EXPECT_EQ(StoredTimes("second"), 0);
}

TEST(CheckAlertSecretTest, AReplyOffTheMainThreadShowsTheAlertOnIt) {
  Stage stage;
  auto game = stage.game.get();
  // The thread is joined before the first check, so LoadOnlineDate has returned by then. Finding
  // no alert until the pump proves that presentation waits on the main queue instead of happening
  // on the calling thread.
  std::thread([&] {
    CheckAlertSecret::ShareInstance().LoadOnlineDate(Day("2024-06-01"), game, "off");
  }).join();
  EXPECT_EQ(TopAlert(), nullptr);
  stage.Pump();
  ASSERT_NE(TopAlert(), nullptr);
}

}  // namespace
}  // namespace accountsdk
