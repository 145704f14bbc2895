// Presenting controllers one at a time, alerts and their actions, and an alert closed by a
// timer on the virtual clock.

#include "platform/phone/view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/phone/alert_controller.h"
#include "platform/phone/button.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/timer.h"
#include "platform/phone/view.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::phone {
namespace {

using testing_support::TapAlert;
using testing_support::TopAlert;

// Puts the root controller's view into a window, which Present needs: a controller outside any
// window is refused. The tests that use it declare it after the environment, so the window goes
// first and the environment still stands meanwhile.
struct Game {
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  Game() {
    window->SetRootViewController(root);
    window->MakeKeyAndVisible();
  }
};

TEST(ViewControllerTest, PresentsOneAtATimeAndCoversThePresenter) {
  testing_support::PhoneTestEnvironment env;
  Game g;
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  bool done = false;
  ASSERT_TRUE(g.root->Present(first, true, [&] { done = true; }));
  EXPECT_EQ(g.root->Presented(), first.get());
  EXPECT_EQ(first->Presenting(), g.root.get());
  // A presented view becomes a child of the window, beside the presenter's view and not inside it,
  // and takes the window's full bounds. Standing last among the subviews puts it in front.
  EXPECT_EQ(first->GetView()->Superview(), g.window.get());
  EXPECT_EQ(first->GetView()->Frame(), g.window->Bounds());
  EXPECT_EQ(g.window->Subviews().back().get(), first->GetView());
  EXPECT_FALSE(g.root->Present(second, false));  // one at a time
  EXPECT_EQ(g.root->Presented(), first.get());
  // The completion of an animated presentation waits for 0.3 s of virtual time: 0.29 leaves it
  // pending, the next 0.01 brings it.
  MainRunLoop::Shared().AdvanceClock(0.29);
  EXPECT_FALSE(done);
  MainRunLoop::Shared().AdvanceClock(0.01);
  EXPECT_TRUE(done);
  // The presented one may present in turn; dismissing the first takes both away.
  ASSERT_TRUE(first->Present(second, false));
  EXPECT_EQ(second->NextResponder(), first.get());
  // Dismiss is called on the presenter, not on the presented one. Afterwards one subview is left
  // in the window, root's own view.
  g.root->Dismiss(false);
  EXPECT_EQ(g.root->Presented(), nullptr);
  EXPECT_EQ(first->Presented(), nullptr);
  EXPECT_EQ(second->GetView()->Superview(), nullptr);
  EXPECT_EQ(g.window->Subviews().size(), 1u);
}

TEST(ViewControllerTest, RefusesAPresenterOutsideAnyWindow) {
  testing_support::PhoneTestEnvironment env;
  auto loose = std::make_shared<ViewController>();
  EXPECT_FALSE(loose->Present(std::make_shared<ViewController>(), false));
}

TEST(ViewControllerTest, AlertActionsRunInOrderAfterTheAlertIsGone) {
  testing_support::PhoneTestEnvironment env;
  Game g;
  std::vector<std::string> log;
  auto alert = AlertController::Make("提示", "确定退出游戏吗？");
  alert->AddAction(
      {"取消", AlertAction::Style::Cancel, [&](const AlertAction& a) { log.push_back(a.title); }});
  alert->AddAction({"确定", AlertAction::Style::Default, [&](const AlertAction& a) {
                      log.push_back(a.title);
                      // The alert is gone: the presenter may present the next one.
                      EXPECT_EQ(g.root->Presented(), nullptr);
                      // Present would answer false here if the old alert still stood, as a
                      // presenter holds one at a time.
                      EXPECT_TRUE(
                          g.root->Present(AlertController::Make("再见", std::nullopt), false));
                    }});
  ASSERT_TRUE(g.root->Present(alert, true));
  ASSERT_EQ(TopAlert(), alert.get());
  ASSERT_EQ(alert->Actions().size(), 2u);
  EXPECT_EQ(alert->Actions()[0].title, "取消");
  EXPECT_NE(testing_support::FindText(nullptr, "确定退出游戏吗？"), nullptr);
  // No action has this title, so nothing runs and the alert stays up for the real tap below.
  EXPECT_FALSE(TapAlert("没有"));
  // Tapping the button on screen is tapping the action.
  EXPECT_TRUE(testing_support::Tap(testing_support::FindText(nullptr, "确定")));
  // Holds just the tapped title: neither the failed tap nor the dismissal ran the cancel action.
  EXPECT_EQ(log, (std::vector<std::string>{"确定"}));
  ASSERT_NE(TopAlert(), nullptr);
  EXPECT_EQ(TopAlert()->Title(), "再见");
}

TEST(ViewControllerTest, ATimerClosesAnAlertOnTheVirtualClock) {
  testing_support::PhoneTestEnvironment env;
  Game g;
  auto toast = AlertController::Make("用户取消登录", std::nullopt);
  ASSERT_TRUE(g.root->Present(toast, true));
  // The closure shares ownership of the toast, so the alert is still there when the timer fires.
  // Dismiss is called here on the presented alert itself, and the presenter must still end with
  // nothing presented.
  auto timer = Timer::Schedule(1.5, false, [toast](Timer&) { toast->Dismiss(false); });
  // 1.4 s stops short of the 1.5 s interval; 0.1 more reaches it.
  MainRunLoop::Shared().AdvanceClock(1.4);
  EXPECT_EQ(TopAlert(), toast.get());
  MainRunLoop::Shared().AdvanceClock(0.1);
  EXPECT_EQ(TopAlert(), nullptr);
  EXPECT_EQ(g.root->Presented(), nullptr);
}

TEST(ViewControllerTest, TheAlertBackdropSwallowsTapsOutsideTheCard) {
  testing_support::PhoneTestEnvironment env;
  Game g;
  int taps = 0;
  auto button = Button::Make();
  button->SetFrame({0, 0, 100, 100});
  button->AddTarget(kControlEventTouchUpInside, [&](Control&) { ++taps; });
  g.root->GetView()->AddSubview(button);
  ASSERT_TRUE(g.root->Present(AlertController::Make("提示", std::nullopt), false));
  // (50, 50) lies inside the button's 100 × 100 frame, so without the alert over it this tap would
  // count. The answer is false because nothing acted on the tap.
  EXPECT_FALSE(testing_support::TapAt(*g.window, {50, 50}));
  EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace platform::phone
