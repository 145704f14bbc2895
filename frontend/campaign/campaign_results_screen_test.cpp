// The campaign results after the closing ceremony: one money stack per participant by place, the
// notice they wait for, the button that hurries and then goes on, and the winner's extras.
#include "frontend/campaign/campaign_results_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/money_stack_panel.h"
#include "frontend/ui/widgets/curved_text.h"
#include "frontend/ui/widgets/localized_composite_text.h"
#include "frontend/ui/widgets/looping_mover.h"
#include "frontend/ui/widgets/pulse_marker.h"
#include "frontend/ui/widgets/random_spawner.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

TEST(CampaignResultsRounds, TheRoundsBeforeTheCurrentOneAtMostAllOfThem) {
  struct Case {
    int32_t round, count, played;
  };
  for (const Case c : {Case{1, 5, 0}, Case{4, 5, 3}, Case{6, 5, 5}, Case{9, 5, 5}, Case{0, 5, 0},
                       Case{3, -1, 0}}) {
    EXPECT_EQ(campaign_results::RoundsPlayed(c.round, c.count), c.played)
        << c.round << " of " << c.count;
  }
}

class CampaignResultsTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override {
    UseTestLanguage({{"campaign.results.count", "{count} levels"},
                     {"campaign.results.participants", "{count} participants"},
                     {"campaign.results.faster", "Faster"},
                     {"campaign.button.continue", "Continue"},
                     {"campaign.name.campaign_b", "Short campaign"}});
    RegisterCampaignPrefabs();
    std::ifstream file(::testing_support::SourcePath("data/campaigns/short.json"));
    const std::string json((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // Named as the game's short campaign is: by its id.
    simulation::CampaignDefinition definition = simulation::ReadCampaignDefinitionJson(json);
    definition.Name = "campaign_b";
    GameSession::StartNewGame(
        std::make_shared<const simulation::CampaignDefinition>(std::move(definition)), 7,
        std::string());
    simulation::Campaign& campaign = *GameSession::Campaign();
    campaign.Participants.resize(3);
    // The third is the winner: it leads by share, though the first has more money.
    campaign.Participants[0]->SetMoney(12300);
    campaign.Participants[1]->SetMoney(2500);
    campaign.Participants[2]->SetMoney(4000);
    campaign.Participants[2]->Share = 60;
    campaign.Round = 4;
  }

  // The ceremony ends (its Continue) and hands over to the results.
  Ref<CampaignResultsScreen> FinishTheCeremony() {
    StartEndCeremony(nullptr);
    const Ref<CampaignEndCeremony> ceremony = Object::FindObjectOfType<CampaignEndCeremony>();
    EXPECT_TRUE(ceremony);
    if (!ceremony) return {};
    ceremony->Finish();
    EXPECT_FALSE(ceremony->gameObject()->activeSelf());
    return Object::FindObjectOfType<CampaignResultsScreen>();
  }

  static Ref<MoneyStackPanel> Panel(const Ref<GameObject>& stack) {
    return stack->GetComponent<MoneyStackPanel>();
  }
};

TEST_F(CampaignResultsTest, TheCeremonysEndCountsEachParticipantsMoneyOntoAStackByPlace) {
  const Ref<CampaignResultsScreen> screen = FinishTheCeremony();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->Stacks().size(), 3u);
  // The winner first, then by share and money.
  const float targets[] = {4000.0f, 12300.0f, 2500.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Ref<MoneyStackPanel> panel = Panel(screen->Stacks()[i]);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Owner(), screen);
    EXPECT_FLOAT_EQ(panel->Target(), targets[i]);
    EXPECT_FALSE(panel->nameText->text().empty());
    EXPECT_NE(panel->countText->text().find("3 levels"), std::string::npos)
        << panel->countText->text();
  }
  // The campaign's name, not its definition's id.
  EXPECT_EQ(screen->subtitle->target->text(), "Short campaign \xC2\xB7 3 participants");
  // The notice shows first and the stacks wait for it.
  EXPECT_TRUE(screen->IsLabelShowing());
  StepSeconds(1.0);
  for (const Ref<GameObject>& stack : screen->Stacks()) EXPECT_EQ(Panel(stack)->Dropped(), 0.0f);
  StepSeconds(20.0);
  for (const Ref<GameObject>& stack : screen->Stacks()) {
    EXPECT_TRUE(Panel(stack)->IsFull());
    EXPECT_EQ(Panel(stack)->amountText->text().empty(), false);
  }
}

// The one button hurries while the stacks count, then goes on to what follows, once.
TEST_F(CampaignResultsTest, TheButtonHurriesWhileCountingThenGoesOnOnce) {
  const Ref<CampaignResultsScreen> screen = FinishTheCeremony();
  ASSERT_TRUE(screen);
  int32_t wentOn = 0;
  screen->then = [&wentOn] { ++wentOn; };
  const std::string faster = screen->goOnLabel->text();
  StepSeconds(2.0);
  ASSERT_FALSE(screen->AllFull());
  screen->goOnButton->onClick.Invoke();
  EXPECT_TRUE(screen->IsFast());
  EXPECT_FLOAT_EQ(Panel(screen->Stacks()[0])->DelayFactor(), screen->delayFactor);
  EXPECT_EQ(wentOn, 0);
  EXPECT_TRUE(screen);
  StepSeconds(20.0);
  ASSERT_TRUE(screen->AllFull());
  EXPECT_NE(screen->goOnLabel->text(), faster) << "the button now says it goes on";
  // A second press in the same frame (the screen goes at its end) does not go on again.
  screen->goOnButton->onClick.Invoke();
  screen->goOnButton->onClick.Invoke();
  StepFrames(1);
  EXPECT_EQ(wentOn, 1);
  EXPECT_FALSE(screen) << "the screen is gone";
  EXPECT_FALSE(Object::FindObjectOfType<CampaignResultsScreen>());
}

// When every stack is full only the winner's shows its badge, band and sparks; the sparks pulse
// and go.
TEST_F(CampaignResultsTest, OnlyTheWinnersStackShowsItsExtrasWhenAllAreDone) {
  const Ref<CampaignResultsScreen> screen = FinishTheCeremony();
  ASSERT_TRUE(screen);
  StepFrames(1);
  for (const Ref<GameObject>& stack : screen->Stacks()) {
    EXPECT_FALSE(Panel(stack)->extraA->activeSelf());
  }
  StepSeconds(20.0);
  for (std::size_t i = 0; i < screen->Stacks().size(); ++i) {
    SCOPED_TRACE(i);
    const Ref<MoneyStackPanel> panel = Panel(screen->Stacks()[i]);
    EXPECT_TRUE(panel->IsDone());
    for (const auto& extra : {panel->extraA, panel->extraB, panel->extraC}) {
      EXPECT_EQ(extra->activeSelf(), i == 0);
    }
  }
  const Ref<GameObject> sparks = Panel(screen->Stacks()[0])->extraC;
  ASSERT_TRUE(sparks->GetComponent<RandomSpawner>());
  EXPECT_GT(sparks->transform()->childCount(), 0) << "sparks were made";
  // Each spark pulses once and removes itself: the spawner keeps only the recent ones.
  EXPECT_LT(sparks->transform()->childCount(), 30);
  const Ref<GameObject> spark = sparks->transform()->GetChild(0)->gameObject();
  EXPECT_TRUE(spark->GetComponent<PulseMarker>());
  StepSeconds(1.0);
  EXPECT_FALSE(spark) << "the spark is gone after its pulse";
}

// Shown again, the screen makes a new set: the stacks made before go, and no more stacks than
// the row holds are made.
TEST_F(CampaignResultsTest, ShownAgainItReplacesItsStacksAndKeepsToItsRow) {
  const Ref<CampaignResultsScreen> screen = FinishTheCeremony();
  ASSERT_TRUE(screen);
  const Ref<GameObject> before = screen->Stacks().front();
  end_ceremony::Results results;
  for (int32_t i = 0; i < 6; ++i) {
    end_ceremony::ResultEntry entry;
    entry.Number = i;
    entry.Place = i + 1;
    entry.Key = "P" + std::to_string(i);
    entry.Values = {{end_ceremony::kMoneyKey, 100.0f * static_cast<float>(i)}};
    results.Entries.push_back(entry);
  }
  screen->Show(results, 2, "Again");
  StepFrames(2);
  EXPECT_FALSE(before);
  EXPECT_EQ(screen->Stacks().size(), campaign_results::kMostStacks);
  EXPECT_EQ(MoneyStackPanel::All().size(), campaign_results::kMostStacks);
}

// The screen's decorations move: the notes drift across and the title is bent.
TEST_F(CampaignResultsTest, TheNotesDriftAndTheTitleIsBent) {
  const Ref<CampaignResultsScreen> screen = FinishTheCeremony();
  ASSERT_TRUE(screen);
  ASSERT_FALSE(screen->drifters.empty());
  const Ref<LoopingMover> drifter = screen->drifters.front();
  StepFrames(2);
  const float x = drifter->transform()->position().x;
  StepSeconds(2.0);
  EXPECT_GT(drifter->transform()->position().x, x);
  EXPECT_GT(drifter->distance, 100.0f);
  const Ref<CurvedText> bend = screen->titleText->gameObject()->GetComponent<CurvedText>();
  ASSERT_TRUE(bend);
  EXPECT_GT(bend->refreshCount(), 0);
  EXPECT_FALSE(screen->titleText->text().empty());
}

}  // namespace
}  // namespace frontend
