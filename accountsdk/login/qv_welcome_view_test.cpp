// The welcome-back banner on the game's view: the masked names, the greeting split when it is
// too wide, where it slides to in each orientation, and that it stays two seconds and goes.

#include "accountsdk/login/qv_welcome_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/phone/application.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Label;
using platform::phone::MainRunLoop;
using platform::phone::View;
using platform::phone::testing_support::Find;
using testing_support::PanelStage;

View* Root(PanelStage& stage) { return stage.GetWindow().RootViewController()->GetView(); }

TEST(QVWelcomeViewTest, NamesAreMaskedAndAreaPrefixesShownAsCallingCodes) {
  struct Case {
    std::optional<std::string> name;
    const char* shown;
  };
  const std::vector<Case> cases = {{"abcdefgh", "ab****gh"},
                                   {"abcde", "a****"},
                                   {"a", "a"},
                                   {"13800001234", "138****1234"},
                                   {"(852)91234567", "+852 91****67"},
                                   {std::nullopt, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(QVWelcomeView::DisplayName(c.name), c.shown) << c.name.value_or("absent");
  }
  PanelStage stage({.orientation = "1", .width = 414, .height = 896});
  QVWelcomeView::ShowWelcomeView("(852)91234567");
  auto* label = Find<Label>(Root(stage), "QVWelcomeView.label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "亲爱的+852 91****67，欢迎回来！");
}

TEST(QVWelcomeViewTest, TheBannerSlidesDownStaysTwoSecondsAndGoes) {
  struct Case {
    const char* orientation;
    std::string statusBar;  // the status bar height setting
    double travel;          // beyond the banner's own height
  };
  const std::vector<Case> cases = {{"0", "20", 0}, {"1", "20", 20}, {"1", "0", 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " status bar " + c.statusBar);
    PanelStage stage({.orientation = c.orientation,
                      .settings = {{"screen", {{"status_bar_height", std::stod(c.statusBar)}}},
                                   {"device", {{"machine", "iPhone12,1"}}}}});
    QVWelcomeView::ShowWelcomeView("player1");
    View* banner = Find(Root(stage), "QVWelcomeView.banner");
    ASSERT_NE(banner, nullptr);
    const double h = banner->Frame().Height();
    // Landscape slides at once; portrait on the next turn of the main queue.
    if (std::string(c.orientation) == "1") {
      EXPECT_DOUBLE_EQ(banner->Frame().MinY(), -h);
    }
    MainRunLoop::Shared().Pump();
    EXPECT_DOUBLE_EQ(banner->Frame().MinY(), c.travel);
    EXPECT_FALSE(banner->UserInteractionEnabled());
    // Down through its slide and its two seconds' stay; then back above the top edge.
    MainRunLoop::Shared().AdvanceClock(0.8 + 1.9);
    EXPECT_DOUBLE_EQ(banner->Frame().MinY(), c.travel) << "sent back before its stay ended";
    MainRunLoop::Shared().AdvanceClock(0.2);
    EXPECT_DOUBLE_EQ(banner->Frame().MinY(), -h);
    MainRunLoop::Shared().AdvanceClock(0.6);
    EXPECT_NE(Find(Root(stage), "QVWelcomeView.banner"), nullptr);
    MainRunLoop::Shared().AdvanceClock(0.2);
    EXPECT_EQ(Find(Root(stage), "QVWelcomeView.banner"), nullptr);
  }
}

TEST(QVWelcomeViewTest, AGreetingTooWideForThePortraitBannerSplitsWithTheStarAtFifteen) {
  PanelStage stage({.orientation = "1", .width = 320, .height = 568});
  QVWelcomeView::ShowWelcomeView("a-rather-long-account-name-of-a-player");
  auto* label = Find<Label>(Root(stage), "QVWelcomeView.label");
  auto* tail = Find<Label>(Root(stage), "QVWelcomeView.tail");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->Text(), "，欢迎回来！");
  EXPECT_EQ(label->Text().rfind("亲爱的", 0), 0u);
  EXPECT_DOUBLE_EQ(Find(Root(stage), "QVWelcomeView.star")->Frame().MinX(), 15);
  EXPECT_DOUBLE_EQ(label->Frame().MinX(), 40);
  const double w = Find(Root(stage), "QVWelcomeView.banner")->Frame().Width();
  EXPECT_DOUBLE_EQ(tail->Frame().MinX(), w - tail->Frame().Width() - 10);
}

TEST(QVWelcomeViewTest, TheMemberNumberGreetingMasksTheNumber) {
  PanelStage stage({.orientation = "1"});
  QVWelcomeView::ShowTarnWelcomeView("12345678");
  auto* label = Find<Label>(Root(stage), "QVWelcomeView.label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "尊敬的会员12****78，欢迎回来！");
}

}  // namespace
}  // namespace accountsdk
