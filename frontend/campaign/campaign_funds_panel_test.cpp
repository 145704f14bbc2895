// The bank's entries besides the adjuster on the campaign screen: which entries a state offers,
// the extra allowance's request, the kept action of a chosen entry (run by the confirm, forgotten
// by the cancel), and the resource screen over the campaign screen.
#include "frontend/campaign/campaign_funds_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_results_panel.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "simulation/model/level_statistics.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Kind = CampaignPanel::Kind;
using Funds = CampaignFundsPanel;
using platform::engine::Object;
using platform::engine::Ref;

class CampaignFundsEntriesTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    WriteData("Scenes/platform_texts.asset.json", R"({"texts": {
      "keys": ["Short campaign", "campaign_b"],
      "values": ["Campaigns/ShortMap", "Campaigns/ShortMap"]}})");
  }
  void TearDown() override {
    SceneLoader::State().LevelStatistics.reset();
    ShortCampaignFixture::TearDown();
  }
  // The bank of a new game whose campaign `prepare` set, its entries made.
  Funds& OpenBank(const std::function<void(simulation::Campaign&)>& prepare,
                  const std::string& name = "") {
    if (ActiveScene() == SceneLoader::kCampaignScene) {
      SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
      StepUntilScene(SceneLoader::kMenuScene);
    }
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    if (!name.empty()) definition->Name = name;
    StartGame(prepare, definition);
    OpenScreen();
    Funds& bank = PanelOf<Funds>(Kind::Bank);
    if (!bank.frame) bank.BuildHeader();
    bank.RefreshContent(false);
    return bank;
  }
  static std::vector<int32_t> EntryIds(const Funds& bank) {
    std::vector<int32_t> ids;
    for (const auto& entry : bank.entries) ids.push_back(entry->id);
    return ids;
  }
};

TEST_F(CampaignFundsEntriesTest, EachStateOffersItsEntries) {
  struct Case {
    const char* name;
    std::string definitionName;
    std::function<void(simulation::Campaign&)> prepare;
    bool statistics;
    std::vector<int32_t> ids;
  };
  const auto pastLast = [](simulation::Campaign& c) { c.Round = c.Def().RoundCount() + 1; };
  const Case cases[] = {
      {"the first round", "", [](simulation::Campaign&) {}, false, {Funds::kAdjusterEntry}},
      {"an extra allowance",
       "",
       [](simulation::Campaign& c) { c.Player().ExtraValue = 2; },
       false,
       {Funds::kAdjusterEntry, Funds::kExtraEntry}},
      // The last level's figures from round 3 on, while the launch state holds them.
      {"round 2 with figures",
       "",
       [](simulation::Campaign& c) { c.Round = 2; },
       true,
       {Funds::kAdjusterEntry}},
      {"round 3 with figures",
       "",
       [](simulation::Campaign& c) { c.Round = 3; },
       true,
       {Funds::kAdjusterEntry, Funds::kLevelFiguresEntry}},
      {"round 3 without figures",
       "",
       [](simulation::Campaign& c) { c.Round = 3; },
       false,
       {Funds::kAdjusterEntry}},
      // Past the last round: only the campaign's figures, which campaign B keeps for a level
      // under way.
      {"past the last round", "", pastLast, false, {Funds::kCampaignFiguresEntry}},
      {"campaign B past the last round", "campaign_b", pastLast, false, {}},
      {"campaign B past the last round in a level",
       "campaign_b",
       [pastLast](simulation::Campaign& c) {
         pastLast(c);
         c.LevelInProgress = true;
       },
       false,
       {Funds::kCampaignFiguresEntry}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.statistics) {
      SceneLoader::State().LevelStatistics = std::make_shared<simulation::LevelStatistics>();
    } else {
      SceneLoader::State().LevelStatistics.reset();
    }
    Funds& bank = OpenBank(c.prepare, c.definitionName);
    EXPECT_EQ(EntryIds(bank), c.ids);
  }
}

TEST_F(CampaignFundsEntriesTest, AChosenEntryKeepsItsActionForTheConfirmAndTheCancelForgetsIt) {
  Funds& bank = OpenBank([](simulation::Campaign& c) { c.Player().ExtraValue = 2; });
  simulation::Participant& player = Campaign().Player();
  const int32_t money = player.Money();
  // Chosen, the extra allowance's entry shows its text with the price; cancelled, nothing runs.
  bank.OnEntryClicked(Funds::kExtraEntry, "");
  EXPECT_TRUE(bank.HasKeptCallback());
  EXPECT_EQ(bank.captionText->text(), Funds::kExtraDescriptionKey);
  bank.HideContent();
  EXPECT_FALSE(bank.HasKeptCallback());
  EXPECT_EQ(player.ExtraValue, 2);
  // Confirmed, the unit is cashed in through the screen's request.
  bank.OnEntryClicked(Funds::kExtraEntry, "");
  bank.Close();
  EXPECT_FALSE(bank.HasKeptCallback());
  EXPECT_EQ(player.ExtraValue, 1);
  EXPECT_EQ(player.Money(), money + Campaign().Def().LoanUnitAmount);
  // The adjuster keeps no action: its confirm is the base close.
  bank.OnEntryClicked(Funds::kAdjusterEntry, "");
  EXPECT_FALSE(bank.HasKeptCallback());
  EXPECT_TRUE(bank.adjusterView->activeSelf());
}

TEST_F(CampaignFundsEntriesTest, WithoutAnAllowanceTheRequestOnlyWarns) {
  Funds& bank = OpenBank(nullptr);
  CampaignUI& screen = *CampaignUI::Instance();
  int requests = 0;
  const base::Subscription counted =
      screen.UnitSaleRequested.Subscribe([&requests](const ScreenRequest&) { ++requests; });
  ASSERT_EQ(Campaign().Player().ExtraValue, 0);
  bank.RequestExtra();
  EXPECT_EQ(requests, 0);
  Campaign().Player().ExtraValue = 1;
  bank.RequestExtra();
  EXPECT_EQ(requests, 1);
}

TEST_F(CampaignFundsEntriesTest, TheResourceScreenShowsTheFiguresOverTheCampaignScreen) {
  struct Case {
    bool campaignFigures;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.campaignFigures ? "campaign" : "level");
    SceneLoader::State().LevelStatistics = std::make_shared<simulation::LevelStatistics>();
    Funds& bank = OpenBank([](simulation::Campaign& campaign) {
      campaign.Round = 3;
      campaign.Statistics = std::make_shared<simulation::LevelStatistics>();
    });
    CampaignUI& screen = *CampaignUI::Instance();
    bank.OpenResourceScreen(c.campaignFigures);
    EXPECT_EQ(SceneLoader::State().LevelEndSceneMode, c.campaignFigures);
    EXPECT_EQ(screen.currentPanel, Kind::None);
    StepFrames(2);
    const auto panels = Object::FindObjectsOfType<LevelResultsPanel>();
    ASSERT_EQ(panels.size(), 1u);
    const Ref<LevelResultsPanel> results = panels[0];
    EXPECT_EQ(ActiveScene(), SceneLoader::kCampaignScene);
    // Over the campaign screen it offers no new level; Continue closes it.
    EXPECT_EQ(results->Statistics(),
              c.campaignFigures ? Campaign().Statistics : SceneLoader::State().LevelStatistics);
    for (const auto& hidden : results->overlayHiddenObjects) EXPECT_FALSE(hidden->activeSelf());
    results->Continue();
    StepFrames(2);
    EXPECT_TRUE(Object::FindObjectsOfType<LevelResultsPanel>().empty());
    EXPECT_EQ(ActiveScene(), SceneLoader::kCampaignScene);
  }
}

}  // namespace
}  // namespace frontend
