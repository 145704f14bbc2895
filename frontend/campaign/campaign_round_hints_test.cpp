// The campaign screen's round hints and result notices on the campaign scene: the scheduled
// entries' hints by round, the bank's own hint, the first round's reveal of the rows with the
// bank's clean-up after it, the hub's opener on the rows, and the decided campaign's notice in
// the level panel's bubble.
#include "frontend/campaign/campaign_round_hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_result_notice.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/level_bubble.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/button.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Kind = CampaignPanel::Kind;
using RoundHintsOf = CampaignRoundHints;
using platform::engine::Ref;

class CampaignRoundHintsTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    // A variant of the short campaign leads to its map as well.
    WriteData("Scenes/platform_texts.asset.json", R"({"texts": {
      "keys": ["Short campaign", "Short campaign_variant"],
      "values": ["Campaigns/ShortMap", "Campaigns/ShortMap"]}})");
  }

  // The short definition, its name and scheduled records replaced.
  static std::shared_ptr<const simulation::CampaignDefinition> Scheduled(
      std::vector<simulation::ScheduledRecord> records, const std::string& name = "") {
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    definition->ScheduledRecords = std::move(records);
    if (!name.empty()) definition->Name = name;
    return definition;
  }

  static std::vector<std::string> Texts(const CampaignUI& screen) {
    std::vector<std::string> texts;
    if (screen.hintQueue->Current && screen.hintQueue->Current->Message) {
      texts.push_back(*screen.hintQueue->Current->Message);
    }
    for (const auto& item : screen.hintQueue->Items) {
      if (item->Message) texts.push_back(*item->Message);
    }
    return texts;
  }
  static std::vector<std::string> RoundHintTexts(const CampaignUI& screen) {
    std::vector<std::string> found;
    for (const std::string& text : Texts(screen)) {
      for (const RoundHintsOf::Entry& entry : RoundHintsOf::kEntries) {
        if (text == entry.key) found.push_back(text);
      }
    }
    return found;
  }
  static RoundHintsOf& RoundHints(CampaignUI& screen) {
    return *screen.gameObject()->GetComponent<RoundHintsOf>();
  }
};

TEST_F(CampaignRoundHintsTest, TheEntriesOfTheCurrentRoundAreQueuedInEntryOrder) {
  struct Case {
    int32_t round;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {2,
       {RoundHintsOf::kEntries[0].key, RoundHintsOf::kEntries[1].key, RoundHintsOf::kEntries[3].key,
        RoundHintsOf::kEntries[5].key}},
      {3, {RoundHintsOf::kEntries[2].key}},
      {1, {}},
  };
  // Listed out of order: the hints follow the entries' order, not the list's.
  const auto definition = Scheduled({{"records.final", 2},
                                     {"shop.last_items", 2},
                                     {"records.standings", 3},
                                     {"records.open", 2},
                                     {"shop.new_items", 2},
                                     {"other.record", 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.round);
    StartGame([&c](simulation::Campaign& campaign) { campaign.Round = c.round; }, definition);
    CampaignUI& screen = OpenScreen();
    EXPECT_EQ(RoundHintTexts(screen), c.expected);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignRoundHintsTest, TheBanksOwnHintDependsOnTheCampaignsNameAndLeadsOnWhenAnswered) {
  struct Case {
    const char* name;
    const char* text;
    Kind opened;
  };
  const Case cases[] = {{"Short campaign_variant", RoundHintsOf::kBankKeyC, Kind::Records},
                        {"Short campaign", RoundHintsOf::kBankKey, Kind::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Past the first round, where the bank is open to the player, and short of money.
    StartGame(
        [](simulation::Campaign& campaign) {
          campaign.Round = 2;
          campaign.Player().SetMoney(-10);
        },
        Scheduled({}, c.name));
    CampaignUI& screen = OpenScreen();
    const std::vector<std::string> texts = Texts(screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end());
    // Answered, it opens the records (through their own opening hint), or shows the bank's icon.
    CampaignPanel& bank = *screen.Panel(Kind::Bank);
    bank.HideIcon();
    AnswerHints(screen);
    EXPECT_EQ(screen.currentPanel, c.opened);
    if (c.opened == Kind::None) {
      EXPECT_TRUE(bank.icon->activeSelf());
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignRoundHintsTest, TheFirstRoundRevealsTheRowsOneBySecondThenPointsAtTheBank) {
  // A new campaign's screen: the rows wait hidden until the first hints are answered.
  CampaignUI& screen = OpenShortCampaignScreen();
  ASSERT_EQ(Campaign().Round, 1);
  RoundHintsOf& hints = RoundHints(screen);
  ASSERT_FALSE(screen.rows.empty());
  const auto shownRows = [&] {
    return std::count_if(screen.rows.begin(), screen.rows.end(),
                         [](const auto& pair) { return pair.second->gameObject()->activeSelf(); });
  };
  EXPECT_EQ(shownRows(), 0);
  EXPECT_TRUE(hints.Revealing());
  AnswerHints(screen);
  // The round's summary follows the first hints, then the hub's year card: the rows, and the
  // bank's hint after them, wait until neither stands over the screen.
  StepFrames(2);
  ASSERT_TRUE(screen.roundSummary);
  StepSeconds(2.0 + RoundHintsOf::kRevealStep * static_cast<float>(screen.rows.size()));
  EXPECT_EQ(shownRows(), 0) << "revealed under the round's summary";
  for (const std::string& text : Texts(screen)) EXPECT_NE(text, RoundHintsOf::kRevealedKey);
  screen.roundSummary->NextStep();
  PrefabPanel& hub = *screen.Hub();
  StepUntil([&] { return hub.IsSubScreenOpen(); });
  StepSeconds(2.0);
  EXPECT_EQ(shownRows(), 0) << "revealed under the hub's year card";
  // Back on the year card, as the player goes back to the screen.
  hub.levelInstance->GetComponent<CampaignLevelMenu>()->Close();
  screen.TogglePanel(Kind::None, false);
  StepUntil([&] { return shownRows() > 0; });
  const float start = platform::engine::Time::time();
  StepUntil([&] { return shownRows() == static_cast<std::ptrdiff_t>(screen.rows.size()); });
  // One row a second.
  EXPECT_GE(platform::engine::Time::time() - start,
            RoundHintsOf::kRevealStep * static_cast<float>(screen.rows.size() - 1) - 0.1f);
  // The screen's idle reminder may come meanwhile (its answer opens the hub); the bank's hint
  // waits until the player has answered it and closed the hub again.
  StepUntil([&] {
    const auto& current = screen.hintQueue->Current;
    if (screen.hintQueue->IsShown() && current && current->Message != RoundHintsOf::kRevealedKey) {
      screen.hintQueue->Dismiss();
    }
    if (hub.levelInstance && hub.levelInstance->activeInHierarchy()) {
      hub.levelInstance->GetComponent<CampaignLevelMenu>()->Close();
    }
    if (screen.currentPanel != Kind::None) screen.TogglePanel(Kind::None, false);
    return !hints.Revealing();
  });
  const std::vector<std::string> texts = Texts(screen);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), RoundHintsOf::kRevealedKey);

  // Its button shows the bank's icon, then takes the bank's hints and closes the bank.
  CampaignPanel& bank = *screen.Panel(Kind::Bank);
  bank.HideIcon();
  hints.ShowBankIcon();
  EXPECT_TRUE(bank.icon->activeSelf());
  StepFrames(2);
  for (const auto& item : screen.hintQueue->Items) {
    EXPECT_NE(item->Message.value_or(""), RoundHintsOf::kRevealedKey);
  }
  EXPECT_FALSE(screen.hintQueue->IsShown() && screen.hintQueue->Current &&
               screen.hintQueue->Current->Message == std::string(RoundHintsOf::kRevealedKey));
  EXPECT_NE(screen.currentPanel, Kind::Bank);
}

TEST_F(CampaignRoundHintsTest, ALaterVisitOfTheFirstRoundRevealsNothing) {
  OpenShortCampaignScreen();
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  StepUntilScene(SceneLoader::kMenuScene);
  CampaignUI& screen = OpenScreen();
  ASSERT_EQ(Campaign().Round, 1);
  EXPECT_FALSE(RoundHints(screen).Revealing());
  for (const auto& [participant, row] : screen.rows) EXPECT_TRUE(row->gameObject()->activeSelf());
}

TEST_F(CampaignRoundHintsTest, ARowsClickOpensTheHub) {
  CampaignUI& screen = OpenShortCampaignScreen();
  PrefabPanel& hub = *screen.Hub();
  ASSERT_FALSE(hub.levelInstance);
  const auto& [participant, row] = *screen.rows.begin();
  const auto button = row->gameObject()->GetComponent<platform::engine::Button>();
  ASSERT_TRUE(button);
  button->onClick.Invoke();
  StepFrames(5);
  EXPECT_TRUE(hub.levelInstance);
}

TEST_F(CampaignRoundHintsTest, ADecidedCampaignsResultShowsInTheLevelBubbleThenTheEndControl) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    CampaignUI& screen = OpenShortCampaignScreen();
    const auto notices = screen.gameObject()->GetComponents<CampaignResultNotice>();
    ASSERT_EQ(notices.size(), 2u);
    ASSERT_TRUE(notices[0]->endObject);
    const Ref<LevelBubble> bubble = screen.sideView->ItemView;
    ASSERT_TRUE(bubble);
    bubble->gameObject()->SetActive(false);
    notices[0]->endObject->SetActive(false);
    (won ? screen.FlagOnEvent : screen.FlagOffEvent).Raise(ScreenEventArgs{&screen});
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(bubble->MessageText->text(),
              won ? CampaignResultNotice::kWonKey : CampaignResultNotice::kLostKey);
    EXPECT_TRUE(bubble->ExtraObject->activeSelf());
    EXPECT_FALSE(bubble->FirstObject->activeSelf());
    EXPECT_FALSE(bubble->LockObject->activeSelf());
    EXPECT_FALSE(bubble->PlayArea->activeSelf());
    StepFrames(3);
    EXPECT_FALSE(notices[0]->endObject->activeSelf());
    // Closed, the end control takes over.
    bubble->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_TRUE(notices[0]->endObject->activeSelf());
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

}  // namespace
}  // namespace frontend
