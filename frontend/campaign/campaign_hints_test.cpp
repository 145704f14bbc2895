// The campaign screen's guidance after a level: the hints of the round, the tutorial's first
// round, the once-only round-news hints, and the mid-stage hint of long campaigns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_hints_controller.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "simulation/campaign/campaign.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"

namespace frontend {
namespace {

using Kind = CampaignPanel::Kind;
using Hints = CampaignHintsController;
using platform::engine::Ref;

class CampaignHintsTest : public ShortCampaignFixture {
 protected:
  void SetUp() override {
    ShortCampaignFixture::SetUp();
    Hints::ResetFinalTour();
  }

  // The short definition, its last stage repeated until there are `stages`, the last one
  // `lastRounds` rounds long.
  static std::shared_ptr<const simulation::CampaignDefinition> Definition(int32_t stages = 0,
                                                                          int32_t lastRounds = 0) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    const std::size_t seats = definition->ParticipantTemplates.size();
    while (stages > 0 && definition->Stages.size() < static_cast<std::size_t>(stages)) {
      simulation::Stage stage = definition->Stages.back();
      stage.LevelPositions.resize(seats * static_cast<std::size_t>(lastRounds),
                                  stage.LevelPositions.front());
      definition->Stages.push_back(std::move(stage));
    }
    return definition;
  }

  // A campaign in `round` back from a level, its screen open; `prepare` changes it first.
  CampaignUI& OpenAfterLevel(int32_t round,
                             const std::function<void(simulation::Campaign&)>& prepare = nullptr) {
    return OpenShortCampaignScreen(
        [&](simulation::Campaign& campaign) {
          campaign.Round = round;
          if (prepare) prepare(campaign);
        },
        {.AfterLevel = true});
  }

  static std::vector<std::string> QueuedTexts(const CampaignUI& screen) {
    std::vector<std::string> texts;
    for (const auto& item : screen.hintQueue->Items) {
      if (item->Message) texts.push_back(*item->Message);
    }
    return texts;
  }
  static bool Queued(const CampaignUI& screen, const std::string& text) {
    const auto texts = QueuedTexts(screen);
    const bool current = screen.hintQueue->Current && screen.hintQueue->Current->Message == text;
    return current || std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  static Hints& Controller(CampaignUI& screen) {
    return *screen.gameObject()->GetComponent<Hints>();
  }
};

TEST_F(CampaignHintsTest, TheReturnedFromLevelFlagIsConsumedByTheFirstRoundNews) {
  CampaignUI& screen = OpenAfterLevel(Hints::kRoundSix);
  EXPECT_TRUE(Queued(screen, Hints::kRoundSixKey));
  EXPECT_FALSE(SceneLoader::State().CampaignLevelEnded);
  screen.hintQueue->HideCurrent();
  Controller(screen).ShowRoundHints();
  EXPECT_FALSE(Queued(screen, Hints::kRoundSixKey));
}

TEST_F(CampaignHintsTest, ACampaignWithoutParticipantsGetsNoRoundHintsAndNoError) {
  // (Only a malformed save holds one: there is no player to guide.)
  CampaignUI& screen = OpenAfterLevel(Hints::kRoundSix);
  screen.hintQueue->Items.clear();
  screen.hintQueue->HideCurrent();
  auto participants = std::move(Campaign().Participants);
  Campaign().Participants.clear();
  SceneLoader::State().CampaignLevelEnded = true;
  EXPECT_NO_THROW(Controller(screen).ShowRoundHints());
  EXPECT_TRUE(QueuedTexts(screen).empty());
  Campaign().Participants = std::move(participants);
}

TEST_F(CampaignHintsTest, TheMidStageHintNeedsFourStagesAndNoMajority) {
  struct Case {
    int32_t stages;
    int32_t lastRounds;
    int32_t share;
    int32_t offset;
    bool shown;
  };
  // A 5-round fourth stage: its middle is two rounds in.
  for (const Case c : {Case{4, 5, 50, 2, true}, Case{4, 5, 51, 2, false}, Case{4, 5, 0, 1, false},
                       Case{4, 4, 0, 2, true}, Case{3, 5, 0, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.stages << " stages, " << c.lastRounds << " rounds, share "
                                    << c.share << ", +" << c.offset);
    const auto definition = Definition(c.stages, c.lastRounds);
    CampaignUI& screen = OpenAfterLevel(1, [&](simulation::Campaign& campaign) {
      campaign.Definition = definition;
      const int32_t index = std::min<int32_t>(3, c.stages - 1);
      campaign.Round = campaign.GetRoundsUntil(index) + c.offset;
      campaign.Player().Share = c.share;
    });
    EXPECT_EQ(Queued(screen, Hints::kMidStageKey), c.shown);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignHintsTest, TheTutorialsFirstRoundHidesTheBankAndReplacesTheQueueWithItsTwoHints) {
  CampaignUI& screen = OpenAfterLevel(1, [](simulation::Campaign&) {
    GameSession::SetOptionA(true);
    // (The round-value hint, seen before, would come first.)
    GameSession::Options().TextListA.emplace_back(Hints::kRoundValueMarker);
  });
  ASSERT_NE(screen.Panel(Kind::Bank), nullptr);
  EXPECT_FALSE(screen.Panel(Kind::Bank)->gameObject()->activeSelf());
  EXPECT_TRUE(Controller(screen).IsWaitingForFirstRound());
  // The queue held other hints before; the tutorial's two now come first.
  std::vector<std::string> texts;
  if (screen.hintQueue->Current && screen.hintQueue->Current->Message) {
    texts.push_back(*screen.hintQueue->Current->Message);
  }
  for (const std::string& text : QueuedTexts(screen)) texts.push_back(text);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], Hints::kTutorialKeys[0]);
  EXPECT_EQ(texts[1], Hints::kTutorialKeys[1]);
}

TEST_F(CampaignHintsTest, TheIdleReminderWaitsTenSecondsAndThenForAnIdleScreen) {
  CampaignUI& screen = OpenAfterLevel(Hints::kRoundSix);
  const float opened = platform::engine::Time::time();
  auto& reminder = *screen.gameObject()->GetComponent<CampaignIdleReminder>();
  // The round's hints stay unanswered: the screen is not idle.
  StepSeconds(12.0);
  EXPECT_FALSE(reminder.Reminded());
  EXPECT_FALSE(Queued(screen, CampaignIdleReminder::kReminderKey));
  // Answered (the round report held the queue), the next check (a second at most) reminds.
  screen.hintQueue->Resume();
  for (int i = 0; i < 2000 && (screen.hintQueue->HasItems() || screen.hintQueue->HasTarget());
       ++i) {
    if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
    StepFrames(1);
  }
  ASSERT_FALSE(screen.hintQueue->HasItems() || screen.hintQueue->HasTarget())
      << testing::PrintToString(QueuedTexts(screen)) << " shown "
      << (screen.hintQueue->Current && screen.hintQueue->Current->Message
              ? *screen.hintQueue->Current->Message
              : std::string())
      << " panel " << static_cast<int>(screen.currentPanel);
  // The round report and the round's summary, open since the screen came back, are closed too.
  const bool report = screen.roundReport && screen.roundReport->activeSelf();
  const bool summary = static_cast<bool>(screen.roundSummary);
  if (report) screen.roundReport->GetComponent<RoundReportPanel>()->Close();
  if (screen.roundSummary) screen.roundSummary->ContinueCampaign();
  screen.TogglePanel(Kind::None, false);
  StepSeconds(1.1);
  SCOPED_TRACE(testing::Message() << "report " << report << " summary " << summary << " idle "
                                  << CampaignIdleReminder::IsIdle(screen));
  EXPECT_TRUE(reminder.Reminded());
  EXPECT_TRUE(Queued(screen, CampaignIdleReminder::kReminderKey));
  EXPECT_GE(platform::engine::Time::time() - opened, CampaignIdleReminder::kFirstWait);
}

TEST_F(CampaignHintsTest, TheIdleReminderIsNotShownBeforeTenSeconds) {
  CampaignUI& screen = OpenAfterLevel(2);
  screen.hintQueue->HideCurrent();
  if (screen.roundReport && screen.roundReport->activeSelf()) {
    screen.roundReport->GetComponent<RoundReportPanel>()->Close();
  }
  StepUntil([&] { return static_cast<bool>(screen.roundSummary); });
  screen.roundSummary->ContinueCampaign();
  StepFrames(1);
  screen.hintQueue->HideCurrent();
  screen.TogglePanel(Kind::None, false);
  ASSERT_TRUE(CampaignIdleReminder::IsIdle(screen));
  StepSeconds(9.5);
  EXPECT_FALSE(screen.gameObject()->GetComponent<CampaignIdleReminder>()->Reminded());
}

// The hub's level menu is the player's while it is open: the screen's hint bubble waits behind
// it (it covered Back and Play) and comes back as the menu closes.
TEST_F(CampaignHintsTest, AHintWaitsBehindTheHubsLevelMenu) {
  CampaignUI& screen =
      OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.Round = 3; });
  StepUntil([&] { return static_cast<bool>(screen.roundSummary); });
  screen.roundSummary->ContinueCampaign();
  StepFrames(1);
  screen.OpenPrefabPanel().Done();
  // (The hub loads its level menu over a few frames.)
  StepFrames(5);
  ASSERT_TRUE(screen.hintQueue && screen.hintQueue->Canvas);
  ASSERT_TRUE(screen.Hub() && screen.Hub()->levelInstance);
  const Ref<CampaignLevelMenu> menu =
      screen.Hub()->levelInstance->GetComponent<CampaignLevelMenu>();
  ASSERT_TRUE(menu && menu->isActiveAndEnabled());
  EXPECT_FALSE(screen.hintQueue->Canvas->enabled());
  menu->Close();
  StepFrames(1);
  EXPECT_TRUE(screen.hintQueue->Canvas->enabled());
}

TEST_F(CampaignHintsTest, TheIdleReminderWaitsWhileAViewOrTheLevelPanelHoldsTheScreen) {
  struct Case {
    const char* name;
    // Puts the screen in the case's state, and takes it out again (nothing for an idle screen).
    std::function<void(CampaignUI&)> hold;
    std::function<void(CampaignUI&)> release;
  };
  const Case cases[] = {
      {"nothing open", nullptr, nullptr},
      // The round's summary is open as the screen enters the round (the 1901 panel).
      {"round summary", [](CampaignUI&) {},
       [](CampaignUI& s) { s.roundSummary->ContinueCampaign(); }},
      {"level panel open", [](CampaignUI& s) { s.sideView->Open(); },
       [](CampaignUI& s) { s.sideView->Close(); }},
      {"level panel pinned", [](CampaignUI& s) { s.sideView->SetPinned(true); },
       [](CampaignUI& s) { s.sideView->SetPinned(false); }},
      // The summary's Continue opens the hub's level menu over the screen.
      {"hub's level menu", [](CampaignUI& s) { s.OpenPrefabPanel().Done(); },
       [](CampaignUI& s) { s.Hub()->levelInstance->GetComponent<CampaignLevelMenu>()->Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CampaignUI& screen =
        OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.Round = 3; });
    const float opened = platform::engine::Time::time();
    StepUntil([&] { return static_cast<bool>(screen.roundSummary); });
    const bool summary = c.name == std::string("round summary");
    if (!summary) screen.roundSummary->ContinueCampaign();
    StepFrames(1);
    screen.hintQueue->Items.clear();
    screen.hintQueue->HideCurrent();
    screen.TogglePanel(Kind::None, false);
    if (c.hold) c.hold(screen);
    // (The hub loads its level menu over a few frames.)
    StepFrames(5);
    ASSERT_EQ(CampaignIdleReminder::IsIdle(screen), !c.hold);
    auto& reminder = *screen.gameObject()->GetComponent<CampaignIdleReminder>();
    StepSeconds(CampaignIdleReminder::kFirstWait - 0.5 - (platform::engine::Time::time() - opened));
    EXPECT_FALSE(reminder.Reminded());
    StepSeconds(2.0);
    EXPECT_EQ(reminder.Reminded(), !c.hold);
    EXPECT_EQ(Queued(screen, CampaignIdleReminder::kReminderKey), !c.hold);
    if (c.release) {
      // Let go, the next check (a second at most) reminds.
      StepSeconds(3.0);
      EXPECT_FALSE(reminder.Reminded());
      c.release(screen);
      StepSeconds(CampaignIdleReminder::kRecheckWait + 0.1);
      EXPECT_TRUE(reminder.Reminded());
      EXPECT_TRUE(Queued(screen, CampaignIdleReminder::kReminderKey));
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignHintsTest, TheRoundControlGivesWayOnlyWhenTheCampaignIsOverForGood) {
  struct Case {
    int32_t share;
    bool out;
    bool pastLast;
    bool pending;
    bool finished;
  };
  const auto definition = Definition();
  // A share of exactly 50 is no majority: that player keeps the round control.
  for (const Case c : {Case{50, false, true, false, false}, Case{51, false, true, false, true},
                       Case{10, true, true, false, true}, Case{51, false, false, false, false},
                       Case{51, false, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "share " << c.share << " out " << c.out << " past "
                                    << c.pastLast << " pending " << c.pending);
    auto campaign = simulation::Campaign::Create(definition, 7);
    campaign->Player().Share = c.share;
    campaign->Player().IsOut = c.out;
    campaign->Round = c.pastLast ? definition->RoundCount() + 1 : 1;
    if (c.pending) campaign->PendingEvents.emplace_back();
    EXPECT_EQ(CampaignEndWatcher::IsFinished(*campaign), c.finished);
  }
}

TEST_F(CampaignHintsTest, OnTheScreenTheEndControlTakesTheLevelPanelsPlaceOnceTheCampaignIsOver) {
  // Past the last round: a majority ends it, a share of 50 keeps the level panel.
  for (const int32_t share : {51, 50}) {
    SCOPED_TRACE(share);
    CampaignUI& screen = OpenShortCampaignScreen([share](simulation::Campaign& campaign) {
      campaign.Round = campaign.Def().RoundCount() + 1;
      campaign.Player().Share = share;
    });
    const auto& watcher = *screen.gameObject()->GetComponent<CampaignEndWatcher>();
    ASSERT_TRUE(watcher.roundButton && watcher.endObject);
    EXPECT_EQ(watcher.roundButton, screen.sideView->gameObject());
    EXPECT_EQ(watcher.roundButton->activeSelf(), share <= 50);
    EXPECT_EQ(watcher.endObject->activeSelf(), share > 50);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

}  // namespace
}  // namespace frontend
