// The level HUD's panels in a running standard level: loans, offers, periods, the time
// extension and the price indicators, as the level scene builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/extend_time_button.h"
#include "frontend/level/hud_components.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/level_briefing_panel.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/loan_panel.h"
#include "frontend/level/market_offer_panel.h"
#include "frontend/level/market_price_indicator.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/period_displays.h"
#include "frontend/level/speed_indicator.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/screen_probe.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/model/command_type.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ32;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Each test runs the level scene and looks up its panels by path. Many of them then write the
// simulation's state directly and step a frame, or call a panel's refresh, to see the panel
// follow.
class HudPanelsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("levels/tutorial.json");  // the level's hint styles
    // The templates keep their placeholders, so a test can check both the wording and the number
    // put in. Only the ratings 0, 2 and 4 have a text here.
    UseTestLanguage({{"level.loan.debt", "Debt {debt}"},
                     {"level.loan.interest", "Rate {rate}%"},
                     {"level.loan.more", "more"},
                     {"level.loan.limit", "limit"},
                     {"level.period.title", "Period {period}"},
                     {"level.offer.hint", "Take {amount} on the {side}"},
                     {"level.offer.side.left", "left"},
                     {"level.offer.side.right", "right"},
                     {"level.offer.accept", "Accept"},
                     {"level.speed.normal", "Normal speed"},
                     {"level.speed.normal_key", "Normal speed: hold {key}"},
                     {"level.speed.fast", "Fast play x{speed}"},
                     {"common.ok", "OK"},
                     {"common.close", "Close"},
                     {"level.briefing.rating.0", "r0"},
                     {"level.briefing.rating.2", "r2"},
                     {"level.briefing.rating.4", "r4"}});
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }

  // Launches the standard level with a fixed seed and returns it after two frames. The optional
  // callback changes this launch's copy of the configuration, so one test's changes do not reach
  // another's.
  LevelScript& StartLevel(const std::function<void(simulation::LevelConfig&)>& adjust = {}) {
    simulation::LevelConfig config = LoadConfig("standard");
    if (adjust) adjust(config);
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), config);
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(2);
    LevelScript* level = LevelScript::Current();
    EXPECT_NE(level, nullptr);
    EXPECT_FALSE(level->HasFailed) << level->FailureReason();
    return *level;
  }

  // Null can mean that there is no level, no object at the path or no such component on it. An
  // inactive object is still found, so tests use a null result to tell that a panel is gone and
  // not merely hidden.
  template <class T>
  static Ref<T> At(const char* path) {
    const Ref<GameObject> level = GameObject::Find(kLevelObjectName);
    if (!level) return nullptr;
    // The lookup is relative to the level object, so its name and the separator are cut from the
    // front of the path.
    const std::string relative = std::string(path).substr(std::string(kLevelObjectName).size() + 1);
    const Ref<Transform> t = level->transform()->Find(relative);
    return t ? t->GetComponent<T>() : nullptr;
  }

  static float Loan(const LevelScript& level) {
    return level.Query().Config().LoanAmount.ToFloat();
  }
  static void SetDebtInLoans(LevelScript& level, int32_t loans) {
    // The loan amount is widened to FixedQ32 before the multiplication, because a hundred loans of
    // 1000 make 100000, more than a 32-bit value with 16 fraction bits can hold.
    level.Simulation()->LevelState().Debt =
        FixedQ32::FromQ16(level.Query().Config().LoanAmount) * loans;
  }

  void StepUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    // The condition is asked before each step, so nothing runs if it already holds. The frame
    // limit turns a condition that never comes true into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < maxFrames && !done(); ++i) StepFrames(1);
    ASSERT_TRUE(done());
  }
};

// ---- Loans ----

TEST_F(HudPanelsTest, TheLoanPanelSelectsUpToTheCapAndTakesOneLoanPerStep) {
  // The cap is a debt of 100 loans. The first part only selects amounts and takes nothing, so the
  // debt of each case stays as it was written.
  LevelScript& level = StartLevel();
  const Ref<LoanPanel> panel = At<LoanPanel>(level_hud_scene::kLoanPagePath);
  ASSERT_TRUE(panel);
  const Ref<PauseMenu> menu = panel->menu;
  menu->OpenPage(panel);
  StepFrames(1);
  const float loan = Loan(level);

  struct Case {
    const char* name;
    int32_t debtInLoans;
    int32_t selectable;
  };
  for (const Case& c : {Case{"no debt", 0, 100}, Case{"debt 98", 98, 2}}) {
    SCOPED_TRACE(c.name);
    SetDebtInLoans(level, c.debtInLoans);
    // Drops the amount chosen in the case before, so the counting starts from zero under the new
    // debt.
    panel->Cancel();
    int32_t steps = 0;
    // The button's own state ends the loop, as it would for a player. The limit of 200, twice the
    // largest expected count, ends it if the button never switches off.
    while (panel->increaseButton->interactable() && steps < 200) {
      panel->Increase();
      ++steps;
    }
    EXPECT_EQ(steps, c.selectable);
    EXPECT_FLOAT_EQ(panel->Amount(), static_cast<float>(c.selectable) * loan);
    EXPECT_EQ(panel->increaseLabel->text(), "limit");
    EXPECT_TRUE(panel->decreaseButton->interactable());
    EXPECT_TRUE(panel->takeButton->interactable());
  }
  // The debt is still 98 loans from the last case, and three more would make 101.
  EXPECT_FALSE(level.Query().CanTakeLoans(3));

  // From no debt, the 100 loans are all taken and the menu closes.
  SetDebtInLoans(level, 0);
  panel->Cancel();
  for (int i = 0; i < 100; ++i) panel->Increase();
  // The money is noted just before the loans are taken, so that the difference below is what they
  // paid out.
  const FixedQ32 money = level.Query().Money();
  panel->Take();
  EXPECT_EQ(level.Query().State().Debt, FixedQ32::FromQ16(level.Query().Config().LoanAmount) * 100);
  EXPECT_EQ(level.Query().Money() - money,
            FixedQ32::FromQ16(level.Query().Config().LoanAmount) * 100);
  EXPECT_EQ(panel->Amount(), 0.0f);
  // Taking the loans closes the page that was opened through the menu, and with it the pause is
  // lifted.
  EXPECT_FALSE(menu->AnyPageActive());
  EXPECT_FALSE(PauseState::IsPaused());
}

TEST_F(HudPanelsTest, ALoanThatWouldStartAboveTheCapIsSkipped) {
  LevelScript& level = StartLevel();
  const Ref<LoanPanel> panel = At<LoanPanel>(level_hud_scene::kLoanPagePath);
  // Chosen while there is no debt, so all three fit at this moment.
  for (int i = 0; i < 3; ++i) panel->Increase();
  SetDebtInLoans(level, 98);  // the debt rose meanwhile: one of the three no longer fits
  int loans = 0;
  // Counting the events shows how many separate loans were taken, which the sum of the debt alone
  // would not tell.
  const base::Subscription s = level.Relay().LoanTaken.Subscribe(
      [&](simulation::EventSender, const simulation::LoanTakenEventArgs&) { ++loans; });
  EXPECT_NO_THROW(panel->Take());
  // From 98 the first loan leads to 99 and the second to 100. The third would start at the cap and
  // is left out without an exception.
  EXPECT_EQ(loans, 2);
  EXPECT_FALSE(level.Query().CanTakeLoan());
}

TEST_F(HudPanelsTest, TheLoanPanelShowsRateAndDebtAsRounded) {
  // Halves go to the even number: 12.5 becomes 12 and 37.5 becomes 38. Both fractions are exact in
  // binary, so they are true ties.
  EXPECT_EQ(LoanPanel::ShownPercent(0.125f), 12);
  EXPECT_EQ(LoanPanel::ShownPercent(0.375f), 38);
  // A debt is rounded up, so a fraction of a unit counts as a whole one, while a whole amount
  // stays as it is.
  EXPECT_EQ(LoanPanel::ShownDebt(1000.2), 1001);
  EXPECT_EQ(LoanPanel::ShownDebt(1000.0), 1000);

  LevelScript& level = StartLevel([](simulation::LevelConfig& c) {
    // Round figures make the rate easy to follow: each chosen loan of 1000 adds 0.0125 to the base
    // of 0.1.
    c.LoanAmount = simulation::FixedQ16::FromInt(1000);
    c.BaseInterestRate = simulation::FixedQ16::FromDouble(0.1);
    c.InterestRateFactor = simulation::FixedQ16::FromDouble(0.0125);
  });
  const Ref<LoanPanel> panel = At<LoanPanel>(level_hud_scene::kLoanPagePath);
  panel->Increase();
  panel->Increase();  // base 0.1 + 2 x 0.0125 = 0.125
  // The panel's text follows the same rule as ShownPercent above, so 12.5 percent reads as 12.
  EXPECT_EQ(panel->interestText->text(), "Rate 12%");
  level.Simulation()->LevelState().Debt = FixedQ32::FromDouble(1000.2);
  // No frame is stepped after the debt is written, so the panel is refreshed by hand.
  panel->Refresh();
  EXPECT_EQ(panel->debtText->text(), "Debt 1001");
}

TEST_F(HudPanelsTest, LeavingTheLoanPageAsksOnlyWithAnAmount) {
  LevelScript& level = StartLevel();
  const Ref<LoanPanel> panel = At<LoanPanel>(level_hud_scene::kLoanPagePath);
  const Ref<PauseMenu> menu = panel->menu;
  menu->OpenPage(panel);
  StepFrames(1);  // the page starts once shown
  panel->Increase();
  // With an amount chosen, the request only opens the question. The page stays and the amount is
  // kept until one of the two buttons answers.
  panel->RequestClose();
  EXPECT_TRUE(panel->confirmation->activeSelf());
  EXPECT_GT(panel->Amount(), 0.0f);
  EXPECT_TRUE(menu->AnyPageActive());
  panel->confirmStayButton->onClick.Invoke();
  EXPECT_FALSE(panel->confirmation->activeSelf());
  EXPECT_GT(panel->Amount(), 0.0f);
  panel->confirmLeaveButton->onClick.Invoke();  // drops the amount and leaves
  EXPECT_EQ(panel->Amount(), 0.0f);
  EXPECT_FALSE(menu->AnyPageActive());

  menu->OpenPage(panel);
  panel->RequestClose();  // nothing chosen: no question
  EXPECT_FALSE(panel->confirmation->activeSelf());
  EXPECT_FALSE(menu->AnyPageActive());

  // Replaying a log, nothing can be chosen.
  level.Simulation()->SetIsStrict(true);
  // The strict flag raises no refresh that the test could wait for, so the buttons are brought up
  // to date directly.
  panel->RefreshButtons();
  EXPECT_FALSE(panel->increaseButton->interactable());
  level.Simulation()->SetIsStrict(false);
}

// ---- Offers ----

TEST_F(HudPanelsTest, WithoutAnOfferThePanelsGoAtBindingSubscribingToNothing) {
  // A starting amount of 0 stands for a level without an offer.
  LevelScript& level = StartLevel([](simulation::LevelConfig& c) { c.OfferStartAmount = 0; });
  StepFrames(2);
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath));
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferRightPath));
  // The panels are gone, so a handler left on either event would belong to a removed object. Both
  // events must have no subscriber at all.
  EXPECT_FALSE(level.Relay().OfferAccepted.HasSubscribers());
  EXPECT_FALSE(level.Relay().OfferAmountChanged.HasSubscribers());
}

TEST_F(HudPanelsTest, TheOfferFollowsEachPeriodAndTakingItRemovesBothPanels) {
  LevelScript& level = StartLevel();
  const Ref<MarketOfferPanel> left = At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath);
  const Ref<MarketOfferPanel> right = At<MarketOfferPanel>(level_hud_scene::kOfferRightPath);
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(left->IsBound());
  // The first amount is kept for two uses: the left panel must show it now, and the wait below
  // ends when the level's amount differs from it.
  const int32_t start = level.Query().OfferAmount();
  EXPECT_EQ(left->amountText->text(), PlatformHelpers::FormatMoneyRounded(float(start)));
  // Fast play shortens the wait for the next period, and it is switched off again before the
  // panels are checked.
  level.SetFastForwardLatched(true);
  StepUntil([&] { return level.Query().OfferAmount() != start; });
  level.SetFastForwardLatched(false);
  // The first amount was read on the left panel and the new one is read on the right, so the test
  // looks at both sides.
  EXPECT_EQ(right->amountText->text(),
            PlatformHelpers::FormatMoneyRounded(float(level.Query().OfferAmount())));

  const Ref<GameObject> linked = GameObject::Create("Linked");
  const Ref<GameObject> listed = GameObject::Create("Listed");
  // The two objects start in opposite states, linked off and listed on, so that a change of either
  // can be seen.
  linked->SetActive(false);
  left->linkedView = linked;
  left->linkedHidden = {listed};
  // The offer is accepted on the right while the views hang on the left panel, so the left one has
  // to react to an acceptance that it did not make itself.
  right->Accept();  // market 1: command 611
  StepFrames(1);
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath));
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferRightPath));
  EXPECT_TRUE(linked->activeSelf());
  EXPECT_FALSE(listed->activeSelf());
  EXPECT_FALSE(level.Relay().OfferAccepted.HasSubscribers());
}

TEST_F(HudPanelsTest, AClosedOfferRemovesBothPanels) {
  // The step equals the starting amount, so the first change brings the offer from 100 to 0, which
  // closes it.
  LevelScript& level = StartLevel([](simulation::LevelConfig& c) {
    c.OfferStartAmount = 100;
    c.OfferStep = 100;
  });
  ASSERT_TRUE(At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath));
  level.SetFastForwardLatched(true);
  StepUntil([&] { return level.Query().OfferAmount() == 0; });
  level.SetFastForwardLatched(false);
  // The amount may reach 0 at any point within the last frame, and one frame more lets the panels
  // go.
  StepFrames(1);
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath));
  EXPECT_FALSE(At<MarketOfferPanel>(level_hud_scene::kOfferRightPath));
}

TEST_F(HudPanelsTest, ASecondOfferHintAddsNothing) {
  StartLevel();
  // The test uses a queue of its own in place of the scene's, so it can hold it still and count
  // what waits in it.
  const Ref<HintQueue> queue =
      Object::Instantiate(Resources::Load<Prefab>(popup_prefabs::kHintQueue)->As<HintQueue>());
  Ref<HintStyleSet> styles = ScriptableObject::CreateInstance<HintStyleSet>();
  HintStyle style;
  // The style's key is what ties it to the offer's hint, and no other style is needed here.
  style.Key = "offer";
  style.PointerPrefab = Resources::Load<Prefab>(popup_prefabs::kFingerPointer);
  styles->Styles = {style};
  queue->Styles = styles;
  StepFrames(1);
  const Ref<MarketOfferPanel> left = At<MarketOfferPanel>(level_hud_scene::kOfferLeftPath);
  left->hintQueue = queue;
  queue->Running = false;  // held: both would wait in the queue
  left->ShowOfferHint();
  left->ShowOfferHint();
  // Both calls came while the first hint was still waiting, so the second must notice it and add
  // nothing.
  ASSERT_EQ(queue->Items.size(), 1u);
  // The sum is taken from the panel's own label, so the hint and the panel have to show the same
  // formatted amount.
  EXPECT_EQ(*queue->Items.front()->Message, "Take " + left->amountText->text() + " on the left");
  EXPECT_TRUE(queue->Items.front()->UseAlternatePanel);
}

TEST_F(HudPanelsTest, TheExplainButtonQueuesTheOfferHintOnTheScenesQueue) {
  StartLevel();
  StepFrames(1);
  const Ref<MarketOfferPanel> right = At<MarketOfferPanel>(level_hud_scene::kOfferRightPath);
  ASSERT_TRUE(right->hintQueue);  // the level's own queue, with the offer's style
  EXPECT_NO_THROW(right->ShowOfferHint());
  const Ref<HintQueue>& queue = right->hintQueue;
  // The queue runs here, so the hint appears only after some frames. Current is tested before its
  // key is read, because it can be null while nothing is shown.
  StepUntil([&] { return queue->IsShown() && queue->Current && queue->Current->Key == "offer"; });
  // Both buttons of the bubble say what they do.
  ASSERT_TRUE(queue->Panel);
  EXPECT_TRUE(queue->Panel->SecondButton->gameObject()->activeSelf());
  EXPECT_EQ(queue->Panel->FirstButtonLabel->text(), "Accept");
  EXPECT_EQ(queue->Panel->SecondButtonLabel->text(), "Close");
  // The sum reads as money, as on the panel the bubble explains ("¥1,200", not "1200").
  ASSERT_TRUE(right->amountText);
  EXPECT_EQ(queue->Current->Message, "Take " + right->amountText->text() + " on the right");
}

// ---- Periods ----

TEST_F(HudPanelsTest, PeriodIndicatorsShowOncePastTheirThreshold) {
  // Two indicators with the thresholds 0 and 2 are built by hand beside the scene's own period
  // title, and the level is then played through its first three periods.
  LevelScript& level = StartLevel();
  const Ref<GameObject> shown0 = GameObject::Create("Shown0");
  const Ref<GameObject> shown2 = GameObject::Create("Shown2");
  const Ref<PeriodIndicator> zero = GameObject::Create("I0")->AddComponent<PeriodIndicator>();
  zero->target = shown0->transform();
  zero->threshold = 0;
  const Ref<PeriodIndicator> two = GameObject::Create("I2")->AddComponent<PeriodIndicator>();
  two->target = shown2->transform();
  two->threshold = 2;
  const Ref<PeriodTitle> title = At<PeriodTitle>(level_hud_scene::kPeriodPath);
  ASSERT_TRUE(title);
  level.SetFastForwardLatched(true);
  for (int32_t period = 1; period <= 3; ++period) {
    SCOPED_TRACE(period);
    StepUntil([&] { return level.Query().PeriodNumber() == period; });
    StepFrames(1);
    // The indicators are given the level directly, so their result does not depend on when their
    // own update would run.
    zero->Refresh(level);
    two->Refresh(level);
    EXPECT_TRUE(shown0->activeSelf());
    // The period has to be greater than the threshold: with 2 the target is still hidden in period
    // 2 and shows in period 3, and with 0 it shows from period 1.
    EXPECT_EQ(shown2->activeSelf(), period >= 3);
    EXPECT_EQ(title->text->text(), "Period " + std::to_string(period));
    // The panel says it once: no second text repeats the number.
    std::vector<std::string> shown;
    // Passing false leaves out inactive objects. Disabled and empty texts are skipped as well, so
    // the list holds just what a player can read.
    for (const Ref<Text>& text : title->GetComponentsInChildren<Text>(false)) {
      if (text->enabled() && !text->text().empty()) shown.push_back(text->text());
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Period " + std::to_string(period)});
  }
  level.SetFastForwardLatched(false);
}

// The speed line says how fast the level runs, and with a mouse the key that plays fast.
TEST_F(HudPanelsTest, TheSpeedLineSaysNormalOrFastPlayAndTheFastKey) {
  LevelScript& level = StartLevel();
  StepFrames(2);
  const Ref<SpeedIndicator> speed = At<SpeedIndicator>(level_hud_scene::kSpeedPath);
  ASSERT_TRUE(speed);
  // No mouse is present yet, so the line names no key.
  EXPECT_EQ(speed->text->text(), "Normal speed");
  level.SetFastForwardLatched(true);
  StepFrames(2);
  EXPECT_EQ(speed->text->text(), "Fast play x3");
  level.SetFastForwardLatched(false);
  // With a mouse the normal line also names the key to hold. The fixture's simulated input says
  // whether there is one.
  engine().input().mousePresent = true;
  StepFrames(2);
  EXPECT_EQ(speed->text->text(), "Normal speed: hold X");
  // At a fast speed the key is left out of the text even though it is passed in.
  EXPECT_EQ(SpeedIndicator::TextFor(5.0f, "X"), "Fast play x5");
}

TEST_F(HudPanelsTest, TheTimeExtensionPanelFadesTheStoredPeriodsMarkers) {
  LevelScript& level = StartLevel();
  // The panel is built by hand with five markers of its own, so the expected alpha values do not
  // depend on what the scene holds.
  const Ref<TimeExtensionPanel> panel = GameObject::Create("P")->AddComponent<TimeExtensionPanel>();
  panel->levelScript = Ref<LevelScript>(&level);
  for (int i = 0; i < 5; ++i) {
    const Ref<Image> marker = GameObject::Create("M")->AddComponent<Image>();
    // The three channels differ and the alpha starts at 1, so the check can tell a changed alpha
    // from a replaced colour.
    marker->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    panel->markers.push_back(marker);
  }
  level.Simulation()->LevelState().StoredPeriod = 2;
  panel->RefreshAll();
  // With a stored period of 2 the markers 0 and 1 become invisible, and the other three stay at
  // half strength.
  const float expected[5] = {0.0f, 0.0f, 0.5f, 0.5f, 0.5f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(panel->markers[i]->color().a, expected[i]) << i;
    EXPECT_EQ(panel->markers[i]->color().g, 0.4f) << i;
  }
}

TEST_F(HudPanelsTest, TheTimeExtensionPanelHidesInAFreeGameWithoutBuriedItems) {
  for (const bool buried : {false, true}) {
    SCOPED_TRACE(buried);
    simulation::LevelConfig config = LoadConfig("standard");
    // This test needs a changed setup, and StartLevel only lets the configuration be changed, so
    // it does the launch itself.
    simulation::LevelSetup setup = LoadSetup("standard", 7);
    setup.HasBuriedItem = buried;
    SceneLoader::LaunchWithSetup(setup, config);
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(2);
    LevelScript* level = LevelScript::Current();
    ASSERT_NE(level, nullptr);
    // Makes sure that the flag really decided whether the level has buried items, since the check
    // on the panel would otherwise prove little.
    ASSERT_EQ(level->Query().State().BuriedItems.empty(), !buried);
    // The group is looked up by its HudMarker, and it has to be found in both cases because it is
    // switched off and not removed.
    const Ref<HudMarker> group = At<HudMarker>(level_hud_scene::kExtensionPath);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->gameObject()->activeSelf(), buried);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
  }
}

TEST_F(HudPanelsTest, InCampaignModeTheTimeExtensionPanelShowsForFamilyBStagesWithAGoal) {
  // The standard level only serves as the panel's level script. What the panel decides on is the
  // campaign session that each case starts anew.
  LevelScript& level = StartLevel();
  struct Case {
    const char* name;
    std::string campaignName;
    double goal;
  };
  const std::string familyBName = std::string(GameSession::kFamilyB) + " short";
  // Only the campaign's name and its stages' goal differ between the cases: the wrong name with a
  // goal, the right name without one, and both together.
  for (const Case& c :
       {Case{"another family", "Short campaign", 5.0}, Case{"family B, goal 0", familyBName, 0.0},
        Case{"family B with a goal", familyBName, 5.0}}) {
    SCOPED_TRACE(c.name);
    // The definition is read afresh for each case, because its name and stages are changed before
    // the session takes it.
    auto definition = std::make_shared<simulation::CampaignDefinition>(
        simulation::ReadCampaignDefinitionJson(SourceData("campaigns/short.json")));
    definition->Name = c.campaignName;
    for (simulation::Stage& stage : definition->Stages) {
      stage.ValueDMean = simulation::FixedQ16::FromDouble(c.goal);
    }
    GameSession::StartNewGame(definition, 7, std::string());
    // The flag is shared state read by the panel, so it is set just for this case and cleared at
    // the end of the loop.
    SceneLoader::State().IsCampaignMode = true;
    const Ref<GameObject> shown = GameObject::Create("Shown");
    const Ref<TimeExtensionPanel> panel =
        GameObject::Create("Panel")->AddComponent<TimeExtensionPanel>();
    panel->levelScript = Ref<LevelScript>(&level);
    panel->target = shown->transform();
    panel->ApplyVisibility();
    const bool noStage = GameSession::Campaign()->GetCurrentStageIndex() == -1;
    const bool familyB = c.campaignName.find(GameSession::kFamilyB) != std::string::npos;
    // The name must contain the family's text in any case. A campaign with no current stage, index
    // -1, then shows the panel whatever the goal is, and otherwise the goal has to be above zero.
    EXPECT_EQ(shown->activeSelf(), familyB && (noStage || c.goal > 0.0));
    SceneLoader::State().IsCampaignMode = false;
  }
}

// ---- Prices ----

TEST_F(HudPanelsTest, ThePriceIndicatorShowsOnlyForACameraDeepUnderground) {
  // For the same second argument of 12 the answer changes between -10 and -9, so the two calls
  // hold the limit from both sides.
  EXPECT_TRUE(MarketPriceIndicator::IsBelowSurface(-10.0f, 12.0f));
  EXPECT_FALSE(MarketPriceIndicator::IsBelowSurface(-9.0f, 12.0f));

  LevelScript& level = StartLevel();
  const size_t markets = level.Query().State().Markets.size();
  ASSERT_EQ(markets, 2u);
  const Ref<GameObject> shown = GameObject::Create("Shown");
  const Ref<MarketPriceIndicator> third =
      GameObject::Create("Third")->AddComponent<MarketPriceIndicator>();
  third->levelScript = Ref<LevelScript>(&level);
  // The level has two markets, with the indexes 0 and 1, so 2 is the first index past the end.
  third->marketIndex = 2;
  third->indicator = shown;
  StepFrames(1);
  // An indicator without a market hides its object and switches itself off instead of reading past
  // the list.
  EXPECT_FALSE(third->enabled());
  EXPECT_FALSE(shown->activeSelf());
}

// ---- Window shapes ----

// The canvas matches the window's height, so a window narrower than 16:9 is a narrower canvas:
// the side panels keep to their sides, inside the window and clear of the middle's panels, and
// the money keeps clear of the top row.
TEST_F(HudPanelsTest, ThePanelsStayInsideTheWindowAndApartInEveryWindowShape) {
  StartLevel();
  // The price indicators show only for a camera deep underground: shown here by hand.
  for (const char* path : {level_hud_scene::kPriceLeftPath, level_hud_scene::kPriceRightPath}) {
    // The driver is switched off first, because it decides on the panel's visibility and could
    // hide again what the next line shows.
    At<MarketPriceIndicator>((std::string(path) + "Driver").c_str())->SetEnabled(false);
    At<Transform>(path)->gameObject()->SetActive(true);
  }
  const std::vector<std::string> panels = {
      level_hud_scene::kOfferLeftPath, level_hud_scene::kOfferRightPath,
      level_hud_scene::kPriceLeftPath, level_hud_scene::kPriceRightPath,
      level_hud_scene::kPeriodPath, level_hud_scene::kSpeedPath,
      // The top row, and the money beside the pause button (under it where the row leaves it no
      // room).
      level_hud_scene::kEndContractPath, level_hud_scene::kCalendarPath,
      level_hud_scene::kFastForwardPath, pause_menu_scene::kPauseButtonPath,
      pause_menu_scene::kMoneyPath};
  ScreenProbe::Get().StartRecording();
  struct Shape {
    int32_t width;
    int32_t height;
  };
  // The shapes are 16:9, 4:3 in two sizes, 5:4 and the very wide 64:27, so both narrower and wider
  // windows than the usual one are covered.
  for (const Shape shape : {Shape{1920, 1080}, Shape{1152, 864}, Shape{1440, 1080},
                            Shape{1280, 1024}, Shape{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SetScreen(shape.width, shape.height, 96.0f);
    // The money chooses its place from the frame before (the canvas follows the window as it
    // draws).
    StepFrames(2);
    const base::ScreenRecord& record = ScreenProbe::Get().last();
    const base::ScreenRect window{0, 0, static_cast<float>(shape.width),
                                  static_cast<float>(shape.height)};
    std::vector<base::ScreenRect> drawn;
    for (const std::string& path : panels) {
      const auto e = std::find_if(record.elements.begin(), record.elements.end(),
                                  [&path](const base::ScreenElement& x) { return x.path == path; });
      // A panel that is not drawn fails here, since a rectangle that is absent would otherwise
      // count as clear of the others.
      ASSERT_NE(e, record.elements.end()) << path << " is drawn";
      EXPECT_TRUE(window.Encloses(e->rect, 1.0f)) << path << " inside the window";
      // Each panel is compared with those before it, so every pair is checked once, 55 pairs for
      // the 11 panels. The rectangles are added in the order of the panels, so i also names the
      // other panel in the message.
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(drawn[i].Intersection(e->rect).Empty()) << path << " clear of " << panels[i];
      }
      drawn.push_back(e->rect);
    }
  }
  ScreenProbe::Get().StopRecording();
}

// The money stands on an opaque panel of its own, in light ink, beside the pause button or under
// it in a narrow window: dark ink on nothing read on the sky but not over the ground of a view
// the player panned down.
TEST_F(HudPanelsTest, TheMoneyStandsOnItsOwnPanelInEveryWindowShape) {
  StartLevel();
  ScreenProbe::Get().StartRecording();
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1152, 864}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    StepFrames(2);
    const base::ScreenRecord& record = ScreenProbe::Get().last();
    const std::string path = pause_menu_scene::kMoneyPath;
    // The panel and its text can share a path, so they are told apart by whether the element
    // carries text.
    const auto panel =
        std::find_if(record.elements.begin(), record.elements.end(),
                     [&path](const base::ScreenElement& e) { return e.path == path && !e.text; });
    // The amount may be drawn by the panel's object or by a child of it, so its path only has to
    // begin with the panel's. Empty texts are passed over.
    const auto amount = std::find_if(
        record.elements.begin(), record.elements.end(), [&path](const base::ScreenElement& e) {
          return e.text && e.path.starts_with(path) && !e.text->value.empty();
        });
    ASSERT_NE(panel, record.elements.end()) << "the money's panel is drawn";
    ASSERT_NE(amount, record.elements.end()) << "the money is drawn";
    EXPECT_EQ(panel->color.a, 255);
    // The three channels add up to at most 765. Below 200 they average under 67, and above 600
    // they average over 200, so the two checks leave a wide gap in brightness.
    EXPECT_LT(panel->color.r + panel->color.g + panel->color.b, 200) << "a dark panel";
    EXPECT_GT(amount->color.r + amount->color.g + amount->color.b, 600) << "light ink";
    EXPECT_TRUE(panel->rect.Encloses(amount->visible, 1.0f)) << amount->text->value;
  }
  ScreenProbe::Get().StopRecording();
}

// The markets' price and wagon count are read from the whole level's view in the game's opening
// window: as large as the HUD's own small texts.
TEST_F(HudPanelsTest, TheMarketsPriceAndCountReadInTheOpeningWindow) {
  // The window is set before the level starts, so the level opens in this size instead of being
  // resized into it.
  SetScreen(1152, 648, 96.0f);
  StartLevel();
  ScreenProbe::Get().StartRecording();
  StepFrames(1);
  // The record is copied and not held by reference, because the recording is stopped before the
  // record is read.
  const base::ScreenRecord record = ScreenProbe::Get().last();
  ScreenProbe::Get().StopRecording();
  int readouts = 0;
  for (const base::ScreenElement& e : record.elements) {
    // Keeps only visible texts drawn in the level's world that belong to a market view and end in
    // one of the two names, so the HUD's own texts do not count.
    if (!e.text || !e.world || e.visible.Empty() ||
        e.path.find("MarketView") == std::string::npos ||
        (!e.path.ends_with("/Price") && !e.path.ends_with("/Count"))) {
      continue;
    }
    ++readouts;
    EXPECT_GE(e.text->fontPixels, 13.0f) << e.path << " \"" << e.text->value << "\"";
    EXPECT_TRUE(e.text->fits) << e.path << " \"" << e.text->value << "\"";
  }
  // Two markets with two texts each make four. The count also keeps the loop from passing when its
  // filter matches nothing.
  EXPECT_EQ(readouts, 4) << "each market's price and count";
}

// ---- Storage marks ----

TEST_F(HudPanelsTest, TheStorageMarksShowOnceAnAttachmentIsUpgradedAndTurnRedAtTheTop) {
  LevelScript& level = StartLevel();
  // The indicator sits on the HUD's canvas object, so it is found through the canvas and not
  // through a panel's path.
  const Ref<StorageLevelIndicator> marks =
      GameObject::Find(level_hud_scene::kCanvasName)->GetComponent<StorageLevelIndicator>();
  ASSERT_TRUE(marks);
  StepFrames(1);
  EXPECT_FALSE(marks->marks[0]->gameObject()->activeSelf());  // no attachment yet
  // Enough money for the placement and every upgrade, so that no command is refused for its price.
  level.Simulation()->LevelState().Money = FixedQ32::FromInt(10000000);
  int32_t x = -400;
  // Looks for a valid place from -400 to the right in steps of 5. If there is none, x ends at 400
  // and the placement asserted next has to answer for it.
  while (x < 400 && !level.Query().IsValidAttachmentPosition(simulation::FixedQ16::FromInt(x))) {
    x += 5;
  }
  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::PlaceStorageAttachment,
                                     LevelCommandEntry::kNoTarget,
                                     {simulation::FixedQ16::FromInt(x).raw}));
  // The new attachment is the last in the list. The reference is kept through the upgrades, so the
  // later questions about its level see the current state.
  const auto& attachment = *level.Query().State().StorageAttachments.back();
  StepFrames(1);
  EXPECT_FALSE(marks->marks[0]->gameObject()->activeSelf());  // level 0
  ASSERT_TRUE(
      level.Commands().Issue(simulation::CommandType::UpgradeStorageAttachment, attachment.Id));
  StepFrames(1);
  ASSERT_TRUE(marks->marks[0]->gameObject()->activeSelf());
  const Ref<CanvasRenderer> renderer = marks->MarkRenderers()[0];
  EXPECT_EQ(renderer->GetAlpha(), 1.0f);  // freshly shown: opaque
  // Whether one upgrade already reaches the top depends on the level's configuration, so the
  // expected red is worked out and not fixed.
  const bool top = level.Query().IsAttachmentAtMaxLevel(attachment);
  EXPECT_EQ(renderer->GetColor().r, top ? 1.0f : 0.0f);
  // Upgrades until the level reports the top. Each command must be accepted, so a refused upgrade
  // ends the test instead of looping for ever.
  while (!level.Query().IsAttachmentAtMaxLevel(attachment)) {
    ASSERT_TRUE(
        level.Commands().Issue(simulation::CommandType::UpgradeStorageAttachment, attachment.Id));
  }
  StepFrames(1);
  EXPECT_EQ(renderer->GetColor().r, 1.0f);
  // Red at 1 alone would also fit white, so green has to be 0 as well.
  EXPECT_EQ(renderer->GetColor().g, 0.0f);
}

// ---- Briefing ----

TEST_F(HudPanelsTest, BriefingRatingsSpanTheStagesRange) {
  struct Case {
    int32_t value;
    RatingRange range;
    int32_t rating;
  };
  // The results fit 4 * (value - min) / (max - min): 20 in the range 10 to 30 gives 4 * 10 / 20 =
  // 2. Values outside the range are not clamped, so 40 gives 6 and 0 gives -2. A range without
  // width would divide by zero and gives 4 instead.
  for (const Case& c : {Case{10, {10, 30}, 0}, Case{20, {10, 30}, 2}, Case{30, {10, 30}, 4},
                        Case{7, {5, 5}, 4}, Case{40, {10, 30}, 6}, Case{0, {10, 30}, -2}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(LevelBriefingPanel::Rating(c.value, c.range), c.rating);
  }
}

TEST_F(HudPanelsTest, TheBriefingPausesRatesItsFeaturesAndHidesTheRatingsForAChallenge) {
  LevelScript& level = StartLevel();
  const Ref<LevelBriefingPanel> panel = At<LevelBriefingPanel>(level_hud_scene::kBriefingPath);
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());  // a free game starts unbriefed
  const simulation::LevelSetup& setup = *level.Query().State().Setup;
  // The first feature must be present in this level, since its icon and its rating are checked
  // below.
  ASSERT_GT(setup.FirstStoreAmount, 0);
  StageRangeEntry entry;
  // The entry carries the name of the level's background, by which the panel picks the ranges for
  // this level.
  entry.name = setup.BackgroundName;
  entry.ranges[0] = {setup.FirstStoreAmount, setup.FirstStoreAmount};  // min = max: 4
  // An empty entry stands first, so the panel has to find the matching one by its name and cannot
  // just take the first.
  panel->stageRanges = {StageRangeEntry{}, entry};
  panel->ShowForCampaignLevel(level.Query(), true);
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->detailsObject->activeSelf());
  EXPECT_EQ(panel->ratingTexts[0]->text(), "r4");
  EXPECT_TRUE(panel->featureIcons[0]->activeSelf());
  // Showing the panel paused the game, and closing it has to undo both the pause and the
  // visibility.
  panel->Close();
  EXPECT_FALSE(PauseState::IsPaused());
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  // The text still holds "r4" from the first showing. It is emptied so that a rating written for
  // the challenge would be noticed.
  panel->ratingTexts[0]->SetText("");
  panel->ShowForChallenge(level.Query());
  EXPECT_FALSE(panel->detailsObject->activeSelf());
  EXPECT_EQ(panel->ratingTexts[0]->text(), "");
  for (const auto& text : panel->ratingTexts) EXPECT_FALSE(text->gameObject()->activeSelf());
  // The second showing is closed as well, so the panel does not leave its pause behind.
  panel->Close();
}

}  // namespace
}  // namespace frontend
