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
#include "frontend/campaign/campaign_ui.h"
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
  screen.TogglePanel(Kind::None, false);
  StepSeconds(1.1);
  EXPECT_TRUE(reminder.Reminded());
  EXPECT_TRUE(Queued(screen, CampaignIdleReminder::kReminderKey));
  EXPECT_GE(platform::engine::Time::time() - opened, CampaignIdleReminder::kFirstWait);
}

TEST_F(CampaignHintsTest, TheIdleReminderIsNotShownBeforeTenSeconds) {
  CampaignUI& screen = OpenAfterLevel(2);
  screen.hintQueue->HideCurrent();
  screen.TogglePanel(Kind::None, false);
  ASSERT_TRUE(CampaignIdleReminder::IsIdle(screen));
  StepSeconds(9.5);
  EXPECT_FALSE(screen.gameObject()->GetComponent<CampaignIdleReminder>()->Reminded());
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

}  // namespace
}  // namespace frontend
