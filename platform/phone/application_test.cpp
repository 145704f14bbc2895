/*
 * Checks the application object's orientation, exit, URL and lifecycle behaviour through its
 * public interface. Each test creates its own PhoneTestEnvironment before it touches the shared
 * Application, since that object outlives a single test. Listeners append to local vectors, so the
 * assertions cover the order of calls as well as their number.
 */
#include "platform/phone/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/phone/notification_center.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(ApplicationTest, OrientationPostsOnlyOnAChange) {
  testing_support::PhoneTestEnvironment env;
  auto& app = Application::Shared();
  std::vector<int32_t> seen;
  // A listener that sets the orientation it was told of, as the SDK's screen change does.
  base::Subscription s = app.OrientationChanged.Subscribe([&](const int32_t& o) {
    seen.push_back(o);
    // Without the equality check in the setter, this call would recurse without end.
    app.SetStatusBarOrientation(o);
  });
  // Starting from 1, the five calls are in turn unchanged, new, unchanged, out of range and new,
  // so just 3 and 4 are seen.
  app.SetStatusBarOrientation(1);
  app.SetStatusBarOrientation(3);
  app.SetStatusBarOrientation(3);
  app.SetStatusBarOrientation(9);
  app.SetStatusBarOrientation(4);
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(app.StatusBarOrientation(), 4);
}

TEST(ApplicationTest, ExitRunsTheHandlerInsteadOfEndingTheProcessAndWritesDefaults) {
  testing_support::PhoneTestEnvironment env;
  int status = -1;
  Application::Shared().SetExitHandler([&](int s) { status = s; });
  UserDefaults::Standard().Set("k", 5);
  Application::Shared().Exit(3);
  // Reaching this line already shows that Exit came back rather than ending the process.
  EXPECT_EQ(status, 3);
  // The value is read after a restart, so it must have been written out by Exit; the test never
  // calls Synchronize itself.
  env.Restart();
  EXPECT_EQ(UserDefaults::Standard().Get("k"), Value(5));
}

TEST(ApplicationTest, OpensOnlyTheSchemesTheSettingsAllow) {
  testing_support::PhoneTestEnvironment env(Value{{"app", {{"openable_schemes", {"weixin"}}}}});
  auto& app = Application::Shared();
  EXPECT_TRUE(app.CanOpenUrl("weixin://dl/business"));
  // The scheme is matched without regard to its case in the URL.
  EXPECT_TRUE(app.CanOpenUrl("WEIXIN://x"));
  EXPECT_FALSE(app.CanOpenUrl("line://x"));
  EXPECT_FALSE(app.CanOpenUrl("no-scheme"));
  EXPECT_FALSE(app.OpenUrl("line://x"));
  // The refused URL is recorded, while the earlier CanOpenUrl calls leave no trace.
  EXPECT_EQ(app.OpenedUrls(), std::vector<std::string>{"line://x"});
}

TEST(ApplicationTest, LifecycleStepsRaiseTheirEventsAndNotifications) {
  testing_support::PhoneTestEnvironment env;
  auto& app = Application::Shared();
  std::vector<std::string> log;
  base::Subscription a = app.DidBecomeActive.Subscribe([&] { log.push_back("active"); });
  base::Subscription b = app.DidEnterBackground.Subscribe([&] { log.push_back("background"); });
  // The empty name lets this one observer log both notifications.
  ObserverToken n = NotificationCenter::Default().AddObserver(
      "", &app, [&](const Notification& note) { log.push_back(note.name); });
  app.SimulateBecomeActive();
  EXPECT_EQ(app.ApplicationState(), Application::State::Active);
  app.SimulateEnterBackground();
  EXPECT_EQ(app.ApplicationState(), Application::State::Background);
  // Pins the order within each step: the typed event first, then its notification.
  EXPECT_EQ(log, (std::vector<std::string>{"active", "ApplicationDidBecomeActive", "background",
                                           "ApplicationDidEnterBackground"}));
  const int64_t task = app.BeginBackgroundTask("flush");
  EXPECT_EQ(app.ActiveBackgroundTasks(), 1u);
  app.EndBackgroundTask(task);
  EXPECT_EQ(app.ActiveBackgroundTasks(), 0u);
}

}  // namespace
}  // namespace platform::phone
