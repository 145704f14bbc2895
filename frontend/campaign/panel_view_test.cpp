// The campaign screen's level panel over a campaign of the short sample definition: the play
// control waits for the screen's start conditions in their order, a player short of the level's
// money goes to the bank instead of the level, the affordable look, and the start's four coins
// and launch.
#include "frontend/campaign/panel_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/level_bubble.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign_definition.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Kind = CampaignPanel::Kind;
using platform::engine::Ref;

class PanelViewTest : public ShortCampaignFixture {
 protected:
  // The screen over a new short campaign whose definition asks `levelPrice`, its round intro
  // answered.
  CampaignUI& OpenScreen(int32_t levelPrice) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    definition->LevelPrice = levelPrice;
    StartGame(nullptr, definition);
    CampaignUI& screen = ShortCampaignFixture::OpenScreen();
    AnswerHints(screen);
    StepFrames(2);
    return screen;
  }

  static PanelView& Panel(CampaignUI& screen) {
    if (!screen.sideView || !screen.sideView->ItemView) throw std::logic_error("no level panel");
    return *screen.sideView;
  }
};

TEST_F(PanelViewTest, ThePlayControlWaitsForEveryStartConditionInListOrder) {
  CampaignUI& screen = OpenScreen(0);
  PanelView& panel = Panel(screen);
  ASSERT_TRUE(panel.PlayObject);
  panel.SetPlayable(false);
  bool first = false;
  bool second = false;
  int32_t secondAsked = 0;
  screen.openGuards.push_back([&first] { return first; });
  screen.openGuards.push_back([&second, &secondAsked] {
    ++secondAsked;
    return second;
  });

  panel.SetPlayable(true);
  StepFrames(3);
  EXPECT_FALSE(panel.PlayObject->activeSelf());
  second = true;
  StepFrames(3);
  // The second condition is not asked while the first holds the wait.
  EXPECT_EQ(secondAsked, 0);
  EXPECT_FALSE(panel.PlayObject->activeSelf());
  first = true;
  StepFrames(2);
  EXPECT_GT(secondAsked, 0);
  EXPECT_TRUE(panel.PlayObject->activeSelf());

  // A level that can no longer start hides the control, and a pending wait does not bring it
  // back.
  first = false;
  panel.SetPlayable(true);
  panel.SetPlayable(false);
  first = true;
  StepFrames(3);
  EXPECT_FALSE(panel.PlayObject->activeSelf());
  screen.openGuards.clear();
}

TEST_F(PanelViewTest, TheStatusNamesTheLevelsMoneyAsMoney) {
  UseTestLanguage(
      {{PanelView::kShortKey, "Needs {cost}"}, {PanelView::kOpenKey, "Starts with {cost}"}});
  CampaignUI& screen = OpenScreen(0);
  PanelView& panel = Panel(screen);
  ASSERT_TRUE(panel.ItemView->MessageText);
  const int32_t cost = Campaign().GetLevelStartMoney();
  ASSERT_GE(cost, 1000);
  const std::string money = PlatformHelpers::FormatMoney(false, static_cast<float>(cost));
  // A sign and a thousands separator, not the bare number.
  ASSERT_NE(money, std::to_string(cost));
  for (const bool shortOfMoney : {false, true}) {
    SCOPED_TRACE(shortOfMoney);
    Campaign().Player().SetMoney(shortOfMoney ? cost - 1 : cost);
    panel.RefreshStatus();
    EXPECT_EQ(panel.ItemView->MessageText->text(),
              (shortOfMoney ? "Needs " : "Starts with ") + money);
  }
}

TEST_F(PanelViewTest, APlayerShortOfTheLevelsMoneyIsSentToTheBankAndNothingLaunches) {
  CampaignUI& screen = OpenScreen(0);
  PanelView& panel = Panel(screen);
  int32_t launches = 0;
  const base::Subscription counted =
      screen.LevelLaunchRequested.Subscribe([&launches](int32_t) { ++launches; });
  Campaign().Player().SetMoney(Campaign().GetLevelStartMoney() - 1);

  panel.Open();
  ASSERT_TRUE(panel.IsOpen());
  EXPECT_TRUE(panel.CannotAfford);
  EXPECT_TRUE(panel.ItemView->FirstObject->activeSelf());
  EXPECT_FALSE(panel.ItemView->FurtherButtons[0]->gameObject()->activeSelf());
  panel.OnPlayClicked();
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_FALSE(panel.IsPinned());
  StepFrames(2);
  EXPECT_EQ(screen.currentPanel, Kind::Bank);
  StepSeconds(5.0);
  EXPECT_EQ(launches, 0);
}

TEST_F(PanelViewTest, TheAffordableLookNeedsTheLevelPriceLeftAndACharge) {
  struct Case {
    const char* name;
    int32_t spare;  // money beyond the level's start money
    int32_t charges;
    bool affordable;
  };
  const Case cases[] = {
      {"price left, a charge", 500, 1, true},
      {"one short of the price", 499, 1, false},
      {"price left, no charge", 800, 0, false},
  };
  CampaignUI& screen = OpenScreen(500);
  PanelView& panel = Panel(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simulation::Participant& player = Campaign().Player();
    player.ExtensionsLeft = c.charges;
    player.SetMoney(Campaign().GetLevelStartMoney() + c.spare);
    panel.Open();
    ASSERT_TRUE(panel.CanStart);
    EXPECT_FALSE(panel.CannotAfford);
    EXPECT_EQ(panel.CanAffordNext(), c.affordable);
    EXPECT_EQ(panel.ItemView->FurtherButtons[0]->gameObject()->activeSelf(), c.affordable);
    EXPECT_EQ(panel.ItemView->FirstObject->activeSelf(), !c.affordable);
    EXPECT_EQ(panel.ItemView->LockObject->activeSelf(), !c.affordable);
    panel.Close();
  }
}

TEST_F(PanelViewTest, PlayingPinsThePanelSpawnsFourCoinsApartAndLaunchesAtThePointer) {
  int32_t coins = 0;
  platform::engine::PrefabRegistry::Register("Test/Coin", [&coins] {
    ++coins;
    return platform::engine::GameObject::Create("Coin");
  });
  CampaignUI& screen = OpenScreen(0);
  PanelView& panel = Panel(screen);
  panel.CoinPrefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Coin");
  int32_t launches = 0;
  const base::Subscription counted =
      screen.LevelLaunchRequested.Subscribe([&launches](int32_t) { ++launches; });
  Campaign().Player().SetMoney(Campaign().GetLevelStartMoney() + 1000);
  panel.Open();
  ASSERT_TRUE(panel.CanStart);
  const int32_t before = coins;

  panel.OnPlayClicked();
  EXPECT_TRUE(panel.IsPinned());
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(screen.rows.at(&Campaign().Player())->busy);
  EXPECT_EQ(coins - before, 1);
  // A pinned panel keeps the screen as it is.
  EXPECT_FALSE(screen.ShowPanel(Kind::Hub));
  panel.Open();
  EXPECT_FALSE(panel.IsOpen());
  const double times[] = {0.1, 0.25, 0.45, 0.65, 1.0};
  const int32_t expected[] = {1, 2, 3, 4, 4};
  double now = 0.0;
  for (std::size_t i = 0; i < std::size(times); ++i) {
    StepSeconds(times[i] - now);
    now = times[i];
    EXPECT_EQ(coins - before, expected[i]) << "at " << now << " s";
  }
  StepUntil([&launches] { return launches > 0; });
  EXPECT_EQ(launches, 1);
}

}  // namespace
}  // namespace frontend
