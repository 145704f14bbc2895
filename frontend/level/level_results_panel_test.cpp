// The results panel: its summary, sales table, screenshot, tabs and buttons in the level-end
// scene, and the achievements its result unlocks.

#include "frontend/level/level_results_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/save_profile.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/spending_chart.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/screen_probe.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/recorded_command.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::FixedQ32;
using simulation::LevelStatistics;

// Takes whole units only. A result with a fraction, such as the 9,999.5 in the achievement cases,
// is reached through the float entry value instead.
FixedQ32 Money(int32_t units) { return FixedQ32::FromInt(units); }

// Revenue in the first market, nothing else: a profit of `revenue`.
std::shared_ptr<LevelStatistics> Sold(int32_t revenue, int32_t quantity = 100) {
  // Both markets get an entry, even though the second is zero, because several tests assign index
  // 1 of these lists afterwards. The other fields keep their defaults, so a test adds just the
  // costs and bonuses it is about.
  auto statistics = std::make_shared<LevelStatistics>();
  statistics->RevenueByMarket = {Money(revenue), Money(0)};
  statistics->QuantityByMarket = {Money(quantity), Money(0)};
  return statistics;
}

// Money shows with the overseas currency "$" here: the test engine has no SDK region.
class LevelResultsPanelTest : public LaunchFixture {
 protected:
  // The fixture's own set-up runs first. The scene has to be registered before Show can load it by
  // name, and the short texts given here are the ones the tests compare literally, so changing one
  // means changing the expected rows as well.
  void SetUp() override {
    LaunchFixture::SetUp();
    SceneManager::RegisterScene(SceneLoader::kLevelEndScene, BuildLevelEndScene);
    UseTestLanguage({{"level.results.profit", "Profit"},
                     {"level.results.loss", "Loss"},
                     {"level.results.revenue", "Revenue"},
                     {"level.results.spending", "Spending"},
                     {"level.results.interest", "Interest"},
                     {"level.results.spill_penalty", "Spill"},
                     {"level.results.period_fee", "Closing fee"},
                     {"level.results.first_depletion_bonus", "Bonus"},
                     {"level.results.campaign_entry", "Entry"},
                     {"level.results.no_sales", "Nothing sold"},
                     {"level.results.no_screenshot", "No picture"},
                     {"level.results.quantity", "{value} t"},
                     {"level.results.market_revenue", "{value}"},
                     {"level.results.average_price", "{value}/t"}});
  }

  // The level-end scene showing the statistics, a frame after it started.
  LevelResultsPanel& Show(std::shared_ptr<LevelStatistics> statistics) {
    // The statistics go into the loader's state before the scene is loaded, because the panel
    // fills itself from there when it starts. The extra frame after the scene is reached gives the
    // panel time to do so.
    SceneLoader::State().LevelStatistics = std::move(statistics);
    SceneLoader::LoadLevelEndScene(false);
    StepUntilScene(SceneLoader::kLevelEndScene);
    StepFrames(1);
    // Throws instead of using an ASSERT macro, because those return without a value and so can't
    // be used in a function that returns a reference. The test then fails here and not on an empty
    // reference.
    const Ref<LevelResultsPanel> panel = LevelResultsPanel::Instance();
    if (!panel) throw std::logic_error("no results panel");
    return *panel;
  }

  // The texts of the summary rows, in order.
  static std::vector<std::string> Rows(const LevelResultsPanel& panel) {
    std::vector<std::string> texts;
    // Passing true includes inactive objects, so the rows are found even while another tab hides
    // the summary. A normal line gives two texts, label then amount, while the blank separator
    // before the result gives a single empty one.
    for (const Ref<Text>& text : panel.rowsParent->GetComponentsInChildren<Text>(true)) {
      texts.push_back(text->text());
    }
    return texts;
  }

  // Unlocks are kept in the current profile, so a test that checks for a locked achievement
  // empties the list first, or an earlier unlock would still count.
  static void ClearAchievements() { SaveProfile::Current().UnlockedAchievements.clear(); }
};

// Runs a table of results through one panel and compares the full set of unlocked achievements
// each time. Limits are inclusive: 10,000 unlocks the first step, while 10,000 less an entry value
// of 0.5 gives 9,999.5 and unlocks nothing. A higher result also unlocks the steps below it, so
// 100,000 brings all four.
TEST_F(LevelResultsPanelTest, TheResultUnlocksTheAchievementsItReachesInclusively) {
  struct Case {
    const char* name;
    int32_t revenue;
    float entryValue;
    int32_t firstBonus;
    int32_t spillPenalty;
    std::vector<std::string_view> unlocked;
  };
  const auto& profit = LevelResultsPanel::kProfitAchievements;
  const std::vector<Case> cases = {
      {"just below the first", 9'999, 0.0f, 0, 0, {}},
      {"exactly the first", 10'000, 0.0f, 0, 0, {profit[0]}},
      {"9,999.5 after the entry", 10'000, 0.5f, 0, 0, {}},
      {"exactly the second", 25'000, 0.0f, 0, 0, {profit[0], profit[1]}},
      {"all four at once", 100'000, 0.0f, 0, 0, {profit[0], profit[1], profit[2], profit[3]}},
      {"a first depletion bonus", 0, 0.0f, 1, 0, {LevelResultsPanel::kBonusAchievement}},
      {"a spill penalty of 10,000",
       20'000,
       0.0f,
       0,
       10'000,
       {profit[0], LevelResultsPanel::kSpillPenaltyAchievement}},
      {"a spill penalty below it", 20'000, 0.0f, 0, 9'999, {profit[0]}},
  };
  // The component sits on a bare object without the level-end scene, so Fill and
  // UnlockAchievements have to work with none of the scene's texts connected to it.
  const Ref<LevelResultsPanel> panel =
      GameObject::Create("Results")->AddComponent<LevelResultsPanel>();
  SceneLoader::State().IsCampaignMode = true;  // the entry value counts in campaign mode
  // Each case is checked against the complete list of ids, so an achievement unlocked by mistake
  // fails the test just as a missing one does.
  std::vector<std::string_view> all(profit.begin(), profit.end());
  all.push_back(LevelResultsPanel::kBonusAchievement);
  all.push_back(LevelResultsPanel::kSpillPenaltyAchievement);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearAchievements();
    auto statistics = Sold(c.revenue);
    statistics->FirstDepletionBonus = Money(c.firstBonus);
    // The second market's revenue offsets both the penalty and the bonus. With a penalty of 10,000
    // the sum is 20,000 + 10,000 - 10,000 = 20,000, and with a bonus of 1 it is 0 - 1 + 1 = 0, so
    // the result stays at the case's revenue.
    statistics->SpillPenalty = Money(c.spillPenalty);
    // The penalty is a cost: the revenue keeps the result where the case puts it.
    statistics->RevenueByMarket[1] = Money(c.spillPenalty - c.firstBonus);
    // Fill works out the result and UnlockAchievements judges it, so they have to run in this
    // order. The same panel is filled again for each case, which also shows that nothing carries
    // over from the previous one.
    panel->Fill(statistics, c.entryValue);
    panel->UnlockAchievements();
    for (const std::string_view id : all) {
      const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end();
      EXPECT_EQ(Achievements::IsUnlocked(id), expected) << id;
    }
  }
  // The panel still holds the last case: 20,000 + 9,999 of revenue less a penalty of 9,999.
  EXPECT_EQ(panel->Result(), 20'000.0f);
}

// With spending of 300 and no revenue the result is -300. The last row gives the loss by its label
// and shows the plain amount, "$300", while Result keeps the sign. Revenue and spending are listed
// even when they are zero, unlike the other lines.
TEST_F(LevelResultsPanelTest, ALevelWithoutSalesShowsTheNoSalesTextAndBlankMarkets) {
  auto statistics = std::make_shared<LevelStatistics>();
  statistics->TotalSpending = Money(300);
  LevelResultsPanel& panel = Show(statistics);
  EXPECT_TRUE(panel.noSalesText->enabled());
  EXPECT_EQ(panel.noSalesText->text(), "Nothing sold");
  for (const auto* row : {&panel.firstMarketTexts, &panel.secondMarketTexts, &panel.totalsTexts}) {
    for (const Ref<Text>& text : *row) EXPECT_EQ(text->text(), "");
  }
  EXPECT_EQ(Rows(panel),
            (std::vector<std::string>{"Revenue", "$0", "Spending", "-$300", "", "Loss", "$300"}));
  EXPECT_EQ(panel.Result(), -300.0f);
}

// The arguments are quantity, then revenue. The average price is revenue divided by quantity, 10 /
// 4 = 2.50, so a quantity of zero needs its own answer: 500 / 0 would be infinite in floating
// point.
TEST_F(LevelResultsPanelTest, AMarketWithRevenueButNoQuantityShowsAPriceOfZero) {
  const auto texts = LevelResultsPanel::MarketTexts(0.0f, 500.0f);
  EXPECT_EQ(texts[0], "0 t");
  EXPECT_EQ(texts[1], "$500");
  EXPECT_EQ(texts[2], "$0.00/t");
  EXPECT_EQ(LevelResultsPanel::MarketTexts(4.0f, 10.0f)[2], "$2.50/t");
}

// The result is 12,000 + 3,000 - 2,000 - 150 - 50 = 12,800. The closing fee and the bonus are zero
// here, so they get no row. The average price of the totals comes from the summed figures, 15,000
// / 50 = 300.
TEST_F(LevelResultsPanelTest, TheSummaryShowsTheLinesThatAreNotZeroAndTheSalesTable) {
  auto statistics = Sold(12'000, 40);
  statistics->RevenueByMarket[1] = Money(3'000);
  statistics->QuantityByMarket[1] = Money(10);
  statistics->TotalSpending = Money(2'000);
  statistics->InterestTotal = Money(150);
  statistics->SpillPenalty = Money(50);
  LevelResultsPanel& panel = Show(statistics);
  EXPECT_EQ(Rows(panel),
            (std::vector<std::string>{"Revenue", "$15,000", "Spending", "-$2,000", "Interest",
                                      "-$150", "Spill", "-$50", "", "Profit", "$12,800"}));
  EXPECT_FALSE(panel.noSalesText->enabled());
  EXPECT_EQ(panel.firstMarketTexts[0]->text(), "40 t");
  EXPECT_EQ(panel.firstMarketTexts[2]->text(), "$300.00/t");
  EXPECT_EQ(panel.secondMarketTexts[1]->text(), "$3,000");
  EXPECT_EQ(panel.totalsTexts[0]->text(), "50 t");
  EXPECT_EQ(panel.totalsTexts[2]->text(), "$300.00/t");
  EXPECT_EQ(panel.totalsTexts[0]->color(), panel.colours->TotalsColor);
  EXPECT_EQ(panel.EntryValue(), 0.0f);  // outside campaign mode
  // The test never calls UnlockAchievements itself: showing the scene has to do it, and 12,800 is
  // above the first step of 10,000.
  EXPECT_TRUE(Achievements::IsUnlocked(LevelResultsPanel::kProfitAchievements[0]));
}

// A cost reads as a cost whichever row it is on: the closing fee (a negative amount) in the cost
// colour with the money format's own sign, as the spending beside it, not in a bonus's colour.
TEST_F(LevelResultsPanelTest, TheClosingFeeReadsAsACostAndABonusAsIncome) {
  auto statistics = Sold(12'000);
  statistics->TotalSpending = Money(400);
  statistics->PeriodCloseFee = Money(-250);
  statistics->FirstDepletionBonus = Money(100);
  // Replaces the revenue from Sold so that the result comes out round: 12,550 - 400 - 250 + 100 =
  // 12,000. The fee is stored as a negative amount, so it is added to the result, whereas spending
  // is stored as a positive amount and subtracted.
  statistics->RevenueByMarket[0] = Money(12'550);
  LevelResultsPanel& panel = Show(statistics);
  EXPECT_EQ(Rows(panel),
            (std::vector<std::string>{"Revenue", "$12,550", "Spending", "-$400", "Closing fee",
                                      "-$250", "Bonus", "$100", "", "Profit", "$12,000"}));
  const auto texts = panel.rowsParent->GetComponentsInChildren<Text>(true);
  // Stops the test before the fixed indices below are used. The four lines give eight texts, the
  // separator one and the result two. Labels are at even positions up to the separator, so 4 and 5
  // are the fee and 7 is the bonus amount.
  ASSERT_EQ(texts.size(), 11u);
  const auto& colours = panel.colours->RowColors;
  EXPECT_EQ(texts[5]->color(), colours[2]) << "the fee in the cost colour";
  EXPECT_EQ(texts[4]->color(), colours[2]);
  EXPECT_EQ(texts[7]->color(), colours[1]) << "the bonus in the income colour";
}

// In campaign mode the entry's income that the level's end booked is a cost of the result (a
// negative one a gain); outside campaign mode it is neither shown nor counted.
struct EntryIncomeCase {
  // Becomes the last part of the test's name, so it has to be unique and may hold only letters,
  // digits and underscores.
  const char* name;
  bool campaignMode;
  // Positive when the entry earned money, which lowers the result of this level: 12,000 - 1,500 =
  // 10,500. At -319 the result rises to 12,319.
  int32_t entryIncome;
  std::vector<std::string> rows;
  float result;
};

// The session's values live with the test's engine: each case starts from none.
class CampaignEntryIncomeTest : public LevelResultsPanelTest,
                                public ::testing::WithParamInterface<EntryIncomeCase> {};

TEST_P(CampaignEntryIncomeTest, IsACostInCampaignModeOnly) {
  const EntryIncomeCase& c = GetParam();
  // The mode and the income are both set before Show, because the panel works out its rows and its
  // result while the scene starts.
  SceneLoader::State().IsCampaignMode = c.campaignMode;
  GameSession::SetCampaignEntryIncome(c.entryIncome);
  LevelResultsPanel& panel = Show(Sold(12'000));
  EXPECT_EQ(Rows(panel), c.rows);
  EXPECT_EQ(panel.Result(), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CampaignEntryIncomeTest,
    ::testing::Values(
        EntryIncomeCase{
            "campaign",
            true,
            1'500,
            {"Revenue", "$12,000", "Spending", "$0", "Entry", "-$1,500", "", "Profit", "$10,500"},
            10'500.0f},
        // A negative income (the entry's level lost) adds to the result, and its one sign
        // is the result's.
        EntryIncomeCase{
            "campaign_with_a_loss",
            true,
            -319,
            {"Revenue", "$12,000", "Spending", "$0", "Entry", "$319", "", "Profit", "$12,319"},
            12'319.0f},
        EntryIncomeCase{"campaign_without_income",
                        true,
                        0,
                        {"Revenue", "$12,000", "Spending", "$0", "", "Profit", "$12,000"},
                        12'000.0f},
        EntryIncomeCase{"outside_campaign_mode",
                        false,
                        1'500,
                        {"Revenue", "$12,000", "Spending", "$0", "", "Profit", "$12,000"},
                        12'000.0f}),
    [](const ::testing::TestParamInfo<EntryIncomeCase>& info) { return info.param.name; });

// A single default command is enough to mark the level as replayed. The result of 50,000 is still
// shown and would reach the first two profit steps, so a locked first step proves that the replay
// held the unlocking back. The panel's two object groups also swap: one is shown just for such a
// level, the other is hidden.
TEST_F(LevelResultsPanelTest, ALevelThatReplayedRecordedCommandsUnlocksNothing) {
  ClearAchievements();
  SceneLoader::State().RecordedCommands = std::vector<simulation::RecordedCommand>{{}};
  LevelResultsPanel& panel = Show(Sold(50'000));
  EXPECT_EQ(panel.Result(), 50'000.0f);
  EXPECT_FALSE(Achievements::IsUnlocked(LevelResultsPanel::kProfitAchievements[0]));
  EXPECT_TRUE(panel.argumentOnlyObjects[0]->activeSelf());
  EXPECT_FALSE(panel.argumentHiddenObjects[0]->activeSelf());
}

// Highlighting and selecting are separate calls on a tab's label, and the test makes them in the
// order a press would. Choosing the tab that is already open must change nothing and stay silent.
TEST_F(LevelResultsPanelTest, OnlyANewTabPlaysTheClickAndTheOldOneLosesItsHighlight) {
  LevelResultsPanel& panel = Show(Sold(100));
  // A clip of 4,410 samples at 44,100 per second lasts a tenth of a second. No frame is stepped
  // after SelectTab, so a click that was started is still playing when it is checked.
  panel.clickClip = AudioClip::Create("click", 4410, 1, 44100);
  const Ref<Text> first = panel.tabLabels[0];
  const Ref<Text> second = panel.tabLabels[1];
  EXPECT_EQ(panel.CurrentTab(), first);
  EXPECT_EQ(first->transform()->localScale(), panel.highlightScale);

  panel.HighlightTab(first);
  panel.SelectTab(first);
  EXPECT_FALSE(panel.audioSource->isPlaying());
  EXPECT_EQ(first->transform()->localScale(), panel.highlightScale);

  // The old tab returns to a scale of one only when another tab is chosen, so exactly one of these
  // two labels is enlarged at a time.
  panel.HighlightTab(second);
  panel.SelectTab(second);
  EXPECT_TRUE(panel.audioSource->isPlaying());
  EXPECT_EQ(panel.CurrentTab(), second);
  EXPECT_EQ(first->transform()->localScale(), Vector3::one());
  EXPECT_EQ(second->transform()->localScale(), panel.highlightScale);
}

TEST_F(LevelResultsPanelTest, TheSpendingTabShowsTheSpendingRingOfTheLevel) {
  std::shared_ptr<LevelStatistics> statistics = Sold(100);
  statistics->WalkerSpending = Money(300);
  statistics->UnlockSpending = Money(100);
  statistics->TotalSpending = Money(400);
  LevelResultsPanel& panel = Show(statistics);
  // Presses a tab by invoking its button directly, with no event system needed. The label is a
  // child of the button, hence the step up to the parent.
  const auto tab = [&panel](std::size_t i) {
    panel.tabLabels[i]->transform()->parent()->GetComponent<Button>()->onClick.Invoke();
  };
  // The ring is inactive until its tab is opened, so the search from the scene's root has to
  // include inactive objects.
  const Ref<SpendingChart> chart =
      panel.transform()->root()->GetComponentInChildren<SpendingChart>(true);
  ASSERT_TRUE(chart);
  EXPECT_FALSE(chart->gameObject()->activeInHierarchy());
  tab(2);
  EXPECT_TRUE(chart->gameObject()->activeInHierarchy());
  ASSERT_EQ(chart->slices.size(), 4u);  // walkers and unlocks, each with its gap
  EXPECT_FLOAT_EQ(chart->totalAmount, 400.0f);
  tab(0);
  EXPECT_FALSE(chart->gameObject()->activeInHierarchy());
  // Opening the tab a second time must not add the slices again, which would make eight of them.
  tab(2);
  EXPECT_EQ(chart->slices.size(), 4u);  // filled once
}

// A tab shows its own page and none other, everything it draws lies inside the window, and the
// tabs still take presses (through the event system, as a player's click) whichever was chosen.
TEST_F(LevelResultsPanelTest, EachTabShowsItsOwnPageInsideTheWindowAndTheTabsStayPressable) {
  std::shared_ptr<LevelStatistics> statistics = Sold(500);
  statistics->WalkerSpending = Money(300);
  statistics->UnlockSpending = Money(100);
  statistics->TotalSpending = Money(400);
  LevelResultsPanel& panel = Show(statistics);
  CanvasFixture::MakeEventSystem();
  namespace names = level_end_scene;
  // Corners 0 and 2 are opposite each other, the lowest and the highest in both directions, so
  // they are enough to describe an upright rectangle.
  const auto rectOf = [](const Ref<RectTransform>& rt) {
    std::array<Vector3, 4> c{};
    rt->GetWorldCorners(c);
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
  };
  const Ref<GameObject> window = GameObject::Find("LevelResults/Window");
  ASSERT_TRUE(window);
  const Rect frame = rectOf(window->transform().As<RectTransform>());
  // Visits all five tabs, then returns to two of them, so pages are also tested after having been
  // hidden. The list has to end with 0, because the checks after the loop expect the summary page
  // to be open.
  for (const std::size_t tab : {2u, 1u, 0u, 3u, 4u, 2u, 0u}) {
    SCOPED_TRACE("tab " + std::to_string(tab + 1));
    // Tabs are counted from 0 in the panel's lists and from 1 in the object names, so index 2 is
    // pressed through the path that ends in 3.
    ClickPath(names::kTabPathPrefix + std::to_string(tab + 1));
    StepFrames(2);
    EXPECT_EQ(panel.CurrentTab(), panel.tabLabels[tab]);
    for (std::size_t page = 0; page < names::kPageNames.size(); ++page) {
      const Ref<Transform> found =
          window->transform()->Find(std::string("Pages/") + names::kPageNames[page]);
      ASSERT_TRUE(found) << names::kPageNames[page];
      const Ref<GameObject> go = found->gameObject();
      EXPECT_EQ(go->activeInHierarchy(), page == tab) << names::kPageNames[page];
      // Hidden pages are checked for being hidden and nothing more; the positions of their parts
      // are measured when their own turn comes.
      if (page != tab) continue;
      for (const Ref<Graphic>& graphic : go->GetComponentsInChildren<Graphic>(false)) {
        // A disabled graphic isn't drawn, so it may lie anywhere.
        if (!graphic->enabled()) continue;
        const Rect r = rectOf(graphic->rectTransform());
        EXPECT_GE(r.x, frame.x - 0.5f) << graphic->gameObject()->name();
        EXPECT_LE(r.xMax(), frame.xMax() + 0.5f) << graphic->gameObject()->name();
        EXPECT_GE(r.y, frame.y - 0.5f) << graphic->gameObject()->name();
        EXPECT_LE(r.yMax(), frame.yMax() + 0.5f) << graphic->gameObject()->name();
      }
    }
  }
  const Ref<SpendingChart> chart =
      panel.transform()->root()->GetComponentInChildren<SpendingChart>(true);
  ASSERT_TRUE(chart);
  // The spending tab was opened twice in the loop, and the ring still has one set of slices with
  // their gaps.
  EXPECT_EQ(chart->slices.size(), 4u);
  // The sales figures are on the sales page alone, not under the summary.
  EXPECT_FALSE(panel.firstMarketTexts[0]->gameObject()->activeInHierarchy());
  ClickPath(std::string(names::kTabPathPrefix) + "2");
  StepFrames(1);
  EXPECT_TRUE(panel.firstMarketTexts[0]->gameObject()->activeInHierarchy());
  EXPECT_FALSE(panel.rowsParent->gameObject()->activeInHierarchy());
}

// The window's title, tabs, pages, note line and buttons lie inside it and apart, and each text
// has room for its line, with the shipped English texts and with longer ones: a tab or button
// label longer than its box widens it and moves its neighbours.
TEST_F(LevelResultsPanelTest, TheWindowsPartsLieApartWithShortAndLongTexts) {
  namespace names = level_end_scene;
  // Each list is one language, with the longer texts in the second. The title has to stay the
  // first entry, as the loop below names the language by it in failure messages.
  const std::vector<std::vector<std::pair<std::string, std::string>>> languages = {
      {{"level.results.title", "Level results"},
       {"level.results.tab.summary", "Summary"},
       {"level.results.tab.sales", "Sales"},
       {"level.results.tab.spending", "Spending"},
       {"level.results.tab.chart", "Chart"},
       {"level.results.tab.statistics", "Statistics"},
       {names::kPlayAgainKey, "Play again"},
       {names::kContinueKey, "Continue"}},
      {{"level.results.title", "Die Ergebnisse des abgeschlossenen Levels"},
       {"level.results.tab.summary", "Übersicht"},
       {"level.results.tab.sales", "Verkäufe"},
       {"level.results.tab.spending", "Ausgabenübersicht"},
       {"level.results.tab.chart", "Diagramm"},
       {"level.results.tab.statistics", "Statistik"},
       {names::kPlayAgainKey, "Dieses Level noch einmal spielen"},
       {names::kContinueKey, "Weiter zum Hauptmenü"}},
  };
  std::vector<std::string> parts = {"Title", "Pages", "NoteLine", "Buttons/PlayAgain",
                                    "Buttons/Continue"};
  for (int32_t tab = 1; tab <= 5; ++tab) parts.push_back("Tabs/Tab" + std::to_string(tab));
  const auto bounds = [](const Transform& t) {
    std::array<Vector3, 4> c;
    t.gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  for (const auto& texts : languages) {
    SCOPED_TRACE(texts[0].second);
    // The language is set before the scene is loaded, so that the labels are written and the boxes
    // sized with these texts from the start.
    UseTestLanguage(texts);
    Show(Sold(500));
    StepFrames(2);
    const Ref<GameObject> window = GameObject::Find("LevelResults/Window");
    ASSERT_TRUE(window);
    // Corners are in world units, so half a unit of the window's own layout is scaled to match: at
    // a scale of 0.5 the tolerance is 0.25. The text widths below are compared in local units and
    // use 0.5 as it is.
    const float tolerance = 0.5f * window->transform()->lossyScale().x;
    const Rect frame = bounds(*window->transform());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Ref<Transform> a = window->transform()->Find(parts[i]);
      ASSERT_TRUE(a) << parts[i];
      const Rect ra = bounds(*a);
      EXPECT_TRUE(ra.xMin() >= frame.xMin() - tolerance && ra.xMax() <= frame.xMax() + tolerance &&
                  ra.yMin() >= frame.yMin() - tolerance && ra.yMax() <= frame.yMax() + tolerance)
          << parts[i] << " leaves the window";
      for (const Ref<Text>& text : a->gameObject()->GetComponentsInChildren<Text>()) {
        EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width + 0.5f)
            << "\"" << text->text() << "\" is cut";
      }
      // Starting at i + 1 compares each pair once, 45 pairs for the ten parts, and never a part
      // with itself.
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Rect rb = bounds(*window->transform()->Find(parts[j]));
        // Two upright rectangles are apart as soon as one lies wholly to the left, right, below or
        // above the other. Edges that touch, or overlap by no more than the tolerance, still count
        // as apart.
        const bool apart = ra.xMax() <= rb.xMin() + tolerance ||
                           rb.xMax() <= ra.xMin() + tolerance ||
                           ra.yMax() <= rb.yMin() + tolerance || rb.yMax() <= ra.yMin() + tolerance;
        EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j];
      }
    }
  }
}

// The contrast of two colours (1 to 21; 4.5 reads as body text).
float Contrast(Color a, Color b) {
  // Relative luminance as the web accessibility guidelines define it: each sRGB channel is turned
  // into linear light, then weighted by how bright it looks. Alpha is ignored, so the result holds
  // for opaque colours.
  const auto luminance = [](Color x) {
    const auto channel = [](float v) {
      return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(x.r) + 0.7152f * channel(x.g) + 0.0722f * channel(x.b);
  };
  const float la = luminance(a);
  const float lb = luminance(b);
  // The lighter colour goes on top, so the order of the arguments doesn't matter. White on black
  // gives 1.05 / 0.05 = 21 and two equal colours give 1. The added 0.05 also keeps the divisor
  // above zero.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A colour's contrast with the results panel's dark face.
float ContrastWithThePanel(Color c) { return Contrast(c, popup_parts::kPanelColour); }

// Every text of the summary and the sales table reads on the panel's dark face.
TEST_F(LevelResultsPanelTest, TheSummaryAndSalesTextsStandOutFromThePanel) {
  std::shared_ptr<LevelStatistics> statistics = Sold(500);
  statistics->TotalSpending = Money(700);  // a loss, in the cost colour
  // Adds a third cost line and brings the result to 500 - 700 - 50 = -250, so the colours of the
  // loss row are covered too.
  statistics->SpillPenalty = Money(50);
  LevelResultsPanel& panel = Show(statistics);
  std::vector<Ref<Text>> texts = panel.rowsParent->GetComponentsInChildren<Text>(true);
  for (const auto* row : {&panel.firstMarketTexts, &panel.secondMarketTexts, &panel.totalsTexts}) {
    texts.insert(texts.end(), row->begin(), row->end());
  }
  // Keeps the loop from passing on too few texts. The summary alone makes nine here, two for each
  // of three lines, the separator and two for the result, so the table has to add its own.
  ASSERT_GE(texts.size(), 10u);
  for (const Ref<Text>& text : texts) {
    if (text->text().empty()) continue;
    SCOPED_TRACE(text->text());
    EXPECT_GE(ContrastWithThePanel(text->color()), 4.5f);
  }
}

// The spending ring's amounts and category names, as drawn in the game's opening window: large
// enough to read, the names light on the dark panel, the amounts on their slices.
TEST_F(LevelResultsPanelTest, TheSpendingRingsLabelsReadOnThePanel) {
  // The screen size is set before the scene is shown, so the layout and the font sizes measured
  // below belong to this window.
  SetScreen(1152, 648, 96.0f);
  std::shared_ptr<LevelStatistics> statistics = Sold(500);
  statistics->WalkerSpending = Money(300);
  statistics->UnlockSpending = Money(100);
  statistics->TotalSpending = Money(400);
  Show(statistics);
  CanvasFixture::MakeEventSystem();
  // Recording starts before the press and runs for the two frames after it, so the last record has
  // the ring already drawn. It is copied before the recording stops.
  ScreenProbe::Get().StartRecording();
  ClickPath(std::string(level_end_scene::kTabPathPrefix) + "3");
  StepFrames(2);
  const base::ScreenRecord record = ScreenProbe::Get().last();
  ScreenProbe::Get().StopRecording();
  int labels = 0;
  for (const base::ScreenElement& e : record.elements) {
    // Keeps only visible texts under the ring's two label groups. Names are judged against the
    // panel, amounts against the slice behind them.
    if (!e.text || e.visible.Empty() ||
        (e.path.find("SpendingChart(Clone)/Names/") == std::string::npos &&
         e.path.find("SpendingChart(Clone)/Values/") == std::string::npos)) {
      continue;
    }
    SCOPED_TRACE(e.text->value);
    ++labels;
    EXPECT_GE(e.text->fontPixels, 13.0f);
    const Color text(e.color.r / 255.0f, e.color.g / 255.0f, e.color.b / 255.0f, 1.0f);
    if (e.path.find("/Values/") == std::string::npos) {
      EXPECT_GE(ContrastWithThePanel(text), 4.5f);
      continue;
    }
    // An amount lies on its slice: it reads on the slice drawn under its middle.
    const base::ScreenElement* slice = nullptr;
    // The record lists elements in the order they are drawn. The search stops at the label itself
    // and keeps the last match, so it ends with the topmost image of the ring beneath the label's
    // centre, not one drawn over it.
    for (const base::ScreenElement& under : record.elements) {
      if (&under == &e) break;
      if (under.kind == "Image" && under.path.find("SpendingChart(Clone)") != std::string::npos &&
          under.visible.Contains(e.visible.CentreX(), e.visible.CentreY())) {
        slice = &under;
      }
    }
    ASSERT_NE(slice, nullptr);
    EXPECT_GE(Contrast(text, Color(slice->color.r / 255.0f, slice->color.g / 255.0f,
                                   slice->color.b / 255.0f, 1.0f)),
              4.5f);
  }
  // Without this count the loop would also pass if no label had been drawn at all.
  EXPECT_EQ(labels, 4) << "two categories, each with its amount and its name";
  // Every category's label colour, not only the two shown.
  const Ref<SpendingChart> chart =
      GameObject::Find("LevelResults")->GetComponentInChildren<SpendingChart>(true);
  ASSERT_TRUE(chart);
  // The ring's list holds its label colours from index 7 on, so the entries before that are
  // skipped and the message counts from 0 again.
  for (std::size_t i = 7; i < chart->chartColors.size(); ++i) {
    EXPECT_GE(ContrastWithThePanel(chart->chartColors[i]), 4.5f) << "label colour " << i - 7;
  }
}

// Goes through three results: no picture, a valid one and bytes that can't be decoded. The first
// and the last must look the same, with the image off and the replacement text on.
TEST_F(LevelResultsPanelTest, TheScreenshotShowsWhenTheStatisticsCarryOne) {
  LevelResultsPanel& without = Show(Sold(100));
  EXPECT_FALSE(without.screenshotImage->enabled());
  EXPECT_TRUE(without.noScreenshotText->enabled());
  EXPECT_EQ(without.noScreenshotText->text(), "No picture");

  // The width of 8 is what later identifies this picture on the panel, after it has been through
  // PNG encoding and decoding.
  const Ref<Texture2D> picture = Texture2D::Create(8, 4);
  auto statistics = Sold(100);
  LevelResultsPanel::AttachScreenshot(*statistics, picture->EncodeToPNG());
  // Going back to the menu ends the first results scene, so the panel behind `without` must not be
  // used from here on.
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  LevelResultsPanel& with = Show(statistics);
  ASSERT_TRUE(with.screenshotImage->sprite());
  EXPECT_EQ(with.screenshotImage->sprite()->texture()->width(), 8);
  EXPECT_TRUE(with.screenshotImage->enabled());
  EXPECT_FALSE(with.noScreenshotText->enabled());
  // This reference doesn't keep the sprite alive. It turns false once the sprite is destroyed,
  // which is how the check below can tell that leaving the scene released it.
  const Ref<Sprite> sprite = with.screenshotImage->sprite();
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  StepFrames(1);
  EXPECT_FALSE(sprite);  // freed with the panel

  auto broken = Sold(100);
  // Three bytes are no valid image. Attaching them must not throw, and the panel has to fall back
  // to the text.
  LevelResultsPanel::AttachScreenshot(*broken, {1, 2, 3});
  LevelResultsPanel& bad = Show(broken);
  EXPECT_FALSE(bad.screenshotImage->enabled());
  EXPECT_TRUE(bad.noScreenshotText->enabled());
}

TEST_F(LevelResultsPanelTest, ContinueLeavesForTheMenuAndPlayAgainRestartsTheLevel) {
  LevelResultsPanel& panel = Show(Sold(100));
  panel.Continue();
  StepUntilScene(SceneLoader::kMenuScene);

  // Play again needs a level that was launched before. The setup with seed 3 stays in the loader's
  // state while the results scene replaces the game, and the same seed afterwards shows that the
  // same level was started, not a new one.
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 3),
                               simulation::testing_support::LoadConfig("standard"));
  StepUntilScene(SceneLoader::kGameScene);
  LevelResultsPanel& again = Show(Sold(100));
  (void)again;
  // A static call: it works from the loader's state and needs no panel.
  LevelResultsPanel::PlayAgain();
  StepUntilScene(SceneLoader::kGameScene);
  ASSERT_TRUE(SceneLoader::State().LevelSetup);
  EXPECT_EQ(SceneLoader::State().LevelSetup->Seed, 3u);
  EXPECT_TRUE(SceneLoader::State().HasLevelSetup);
}

}  // namespace
}  // namespace frontend
