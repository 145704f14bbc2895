// The application controller over the phone layer's application object and the recording
// facade: what each event hands on, and the notification permission at launch.

#include "bridge/native/my_app_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/application.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_notification_center.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace bridge {
namespace {

using platform::phone::Application;
using platform::phone::MainRunLoop;
using platform::phone::Settings;
using platform::phone::UserNotificationCenter;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// Runs the controller against the shared application and notification centre. Both outlive a test,
// so they are reset before and after it, and no counts or registrations pass from one test to
// another.
struct AppControllerTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  accountsdk::testing_support::RecordingSdk sdk;
  void SetUp() override {
    Application::Shared().ResetForTesting();
    UserNotificationCenter::Current().ResetForTesting();
  }
  void TearDown() override {
    Application::Shared().ResetForTesting();
    UserNotificationCenter::Current().ResetForTesting();
  }
  // Launches and gives the permission's completion (a background queue, then main) its time.
  void Launch(int32_t expectedRemote) {
    Application::Shared().SimulateLaunch(Value{{"url", "kestrom://open"}});
    // With an expected count of 0 this condition holds at once and waits for nothing, so the steps
    // after it have to catch a registration that should not have come.
    MainRunLoop::Shared().RunUntil(
        [&] { return Application::Shared().RemoteNotificationRegistrations() >= expectedRemote; });
    // The pause lets the completion on the background queue post its item to the main queue; the
    // loop is then run so that the item takes effect before the checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MainRunLoop::Shared().Quiesce(5);
  }
};

TEST_F(AppControllerTest, EventsReachTheFacadeAndOpeningAUrlAnswersWhatItAnswers) {
  MyAppController controller;
  auto& app = Application::Shared();
  app.SimulateBecomeActive();
  app.SimulateResignActive();
  app.SimulateEnterBackground();
  // A badge other than 0 is set first, so the 0 found later can only come from entering the
  // foreground.
  app.SetBadgeNumber(5);
  app.SimulateEnterForeground();
  // Three entries for four events: entering the foreground is handled by the controller alone and
  // asks nothing of the facade.
  EXPECT_EQ(sdk.facade.log.Operations(),
            (std::vector<std::string>{"applicationDidBecomeActive", "applicationWillResignActive",
                                      "applicationDidEnterBackground"}));
  // Entering the foreground clears the badge even when no notification came.
  EXPECT_EQ(app.BadgeNumber(), 0);
  EXPECT_EQ(app.LocalNotificationCancels(), 1);

  // Both answers are tried, so an overload that returned a fixed value would fail in one of the
  // passes.
  for (const bool answer : {true, false}) {
    sdk.facade.openUrlAnswer = answer;
    EXPECT_EQ(controller.OpenUrl("kestrom://pay", Value::object()), answer);
    EXPECT_EQ(controller.OpenUrl("kestrom://pay", "com.example.store", Value()), answer);
  }
  // The recording keeps the token's length, so 32 bytes show up as the number 32.
  controller.DidRegisterForRemoteNotifications(platform::phone::Bytes(32, 0xab));
  const auto calls = sdk.facade.log.Calls();
  EXPECT_EQ(calls.back().operation, "updateToken");
  EXPECT_EQ(calls.back().arguments, 32);
}

TEST_F(AppControllerTest, TheLaunchAsksForPermissionThenHandsTheOptionsOn) {
  // One launch: the settings merged over the defaults, and the registrations that must follow from
  // them by each route.
  struct Case {
    const char* name;
    Value settings;
    std::vector<uint32_t> requests;
    // Serves both as the count to wait for and as the exact count checked afterwards.
    int32_t remote;
    std::vector<uint32_t> settingsRegistrations;
    std::vector<uint32_t> typeRegistrations;
  };
  // The 7 is the badge, sound and alert mask as the phone layer records it. It appears in exactly
  // one of the three lists per case, which shows that the routes exclude each other.
  const std::vector<Case> cases = {
      {"granted", {{"notifications", {{"granted", true}}}}, {7}, 1, {}, {}},
      {"refused without an error", {{"notifications", {{"granted", false}}}}, {7}, 1, {}, {}},
      {"an error", {{"notifications", {{"error", "denied by policy"}}}}, {7}, 0, {}, {}},
      {"older system", {{"device", {{"system_version", "9.3.5"}}}}, {}, 0, {7}, {}},
      {"older system without the settings call",
       {{"device", {{"system_version", "9.3.5"}}},
        {"app", {{"answers_notification_settings", false}}}},
       {},
       0,
       {},
       {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each pass repeats its resets and clears the facade's
    // log.
    Application::Shared().ResetForTesting();
    UserNotificationCenter::Current().ResetForTesting();
    sdk.facade.log.Clear();
    // The defaults go back in before the merge; otherwise the system version 9.3.5 of one case
    // would still apply in the next.
    env.SetSettings(phone_support::SdkTestSettings());
    Settings::Get().MergeForTesting(c.settings);
    {
      // The inner scope ends this controller before the next pass makes its own, so each launch
      // has a single subscriber.
      MyAppController controller;
      Launch(c.remote);
      EXPECT_EQ(UserNotificationCenter::Current().Requests(), c.requests);
      const auto& app = Application::Shared();
      EXPECT_EQ(app.RemoteNotificationRegistrations(), c.remote);
      EXPECT_EQ(app.UserNotificationSettingsRegistrations(), c.settingsRegistrations);
      EXPECT_EQ(app.RemoteNotificationTypeRegistrations(), c.typeRegistrations);
      const auto calls = sdk.facade.log.Calls();
      // Exactly one request, whatever became of the permission; the assertion also guards the
      // index below.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].operation, "didFinishLaunching");
      EXPECT_EQ(calls[0].arguments, (Value{{"url", "kestrom://open"}}));
    }
  }
}

TEST_F(AppControllerTest, AGoneControllerHandsNothingOn) {
  { MyAppController controller; }
  Application::Shared().SimulateBecomeActive();
  Application::Shared().SimulateLaunch();
  // Anything still queued gets its turn first, so the empty log is not just a matter of timing.
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_TRUE(sdk.facade.log.Calls().empty());
}

}  // namespace
}  // namespace bridge
