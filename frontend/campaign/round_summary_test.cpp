// The round summary's reveal on the campaign screen of the short sample campaign: the round's
// record read from the level progress, the cards sliding in from the lowest result to the best,
// the best card's ribbons, the stamps of the cards with a message, and the animations' bounds.
#include "frontend/campaign/round_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/screen_record.h"
#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/round_report_data.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/screen_check/screen_rules.h"

namespace frontend {
namespace {

using platform::engine::AnimationCurve;
using platform::engine::Ref;

class RoundRevealTest : public ShortCampaignFixture {
 protected:
  // A game in round 2 whose round 1 is recorded with these results (one per participant, in
  // campaign order; the last participant of `outSlots` is out), on its screen with the hints
  // answered, the summary's reveal just started.
  RoundSummary& OpenRoundTwo(const std::vector<int32_t>& scores,
                             std::vector<int32_t> outSlots = {}) {
    StartGame([&](simulation::Campaign& campaign) {
      campaign.Round = 2;
      report::RoundEntry entry;
      entry.Round = 1;
      for (std::size_t i = 0; i < campaign.Participants.size() && i < scores.size(); ++i) {
        report::RoundItem item;
        item.Slot = static_cast<int32_t>(i);
        item.Score = scores[i];
        item.Amount = 1000 * static_cast<int32_t>(i + 1);
        if (std::find(outSlots.begin(), outSlots.end(), item.Slot) != outSlots.end()) {
          item.Message = report::kOutMessageKey;
        }
        entry.Items.push_back(item);
      }
      GameSession::GetLevelProgress()->LevelSections.push_back(report::ToSection(entry));
    });
    CampaignUI& screen = OpenScreen();
    for (int i = 0; i < 4000 && !screen.roundSummary; ++i) {
      if (screen.hintQueue->IsShown()) screen.hintQueue->Dismiss();
      StepFrames(1);
    }
    if (!screen.roundSummary) throw std::logic_error("the round summary did not open");
    return *screen.roundSummary;
  }

  // A turn in degrees as -180 .. 180 (Euler angles read 0 .. 360).
  static float Turn(const Ref<platform::engine::RectTransform>& rect) {
    const float z = rect->localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }

  static float BodyY(const Ref<RoundSummaryCard>& card) { return card->body->anchoredPosition().y; }

  // Steps until the reveal has ended (or 20 s of frames), calling `each` every frame.
  void StepThroughReveal(RoundSummary& summary, const std::function<void()>& each = nullptr) {
    for (int i = 0; i < 64 * 20 && !summary.revealed; ++i) {
      StepFrames(1);
      if (each) each();
    }
    ASSERT_TRUE(summary.revealed);
  }
};

// The year stands clear of whatever the screen shows under the summary's shade: with the hub's
// panel open behind it (its frame's title lies under the top bar), in the longest of the
// languages' titles and both window shapes, no text is read through the year.
TEST_F(RoundRevealTest, TheYearReadsOverWhateverTheScreenShowsBehindIt) {
  UseTestLanguage({{"campaign.hub.text", "Das nächste Level und die Ergebnisse der Runde"}});
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{960, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    RoundSummary& summary = OpenRoundTwo({100, 200, 300});
    CampaignUI& screen = *CampaignUI::Instance();
    ASSERT_TRUE(screen.TogglePanel(CampaignPanel::Kind::Hub, false));
    StepThroughReveal(summary);
    platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
    probe.StartRecording();
    StepFrames(2);
    const base::ScreenRecord record = probe.last();
    probe.StopRecording();
    ASSERT_NE(record.FindTextContaining("Das n"), nullptr) << "the hub's frame behind";
    for (const testing_support::ScreenFinding& f :
         testing_support::ScreenRules::Check(record, nullptr, {"round summary", "de", nullptr})) {
      EXPECT_FALSE(f.element.ends_with("RoundSummary(Clone)/Year")) << f.Line();
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(RoundRevealTest, CardsSlideInFromTheLowestResultAndTheFirstOfEqualBestsWins) {
  struct Case {
    std::vector<int32_t> scores;
    std::vector<int32_t> slideOrder;
    int32_t winner;
  };
  const Case cases[] = {
      {{300, 100, 200}, {1, 2, 0}, 0},
      // Equal best results: the first in campaign order wins and slides in before the other.
      {{900, 500, 900}, {1, 0, 2}, 0},
      {{50, 50, 50}, {0, 1, 2}, 0},
      {{-20, 4000, 10}, {0, 2, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    RoundSummary& summary = OpenRoundTwo(c.scores);
    ASSERT_EQ(summary.cards.size(), c.scores.size());
    EXPECT_FALSE(summary.continueObject->activeSelf());
    // Cards start to move in the order they are revealed.
    std::vector<int32_t> started;
    std::vector<float> startY;
    StepThroughReveal(summary, [&] {
      if (startY.empty() && summary.cards.front()->body->anchoredPosition().y != 0.0f) {
        for (const auto& card : summary.cards) startY.push_back(BodyY(card));
      }
      if (startY.empty()) return;
      for (std::size_t i = 0; i < summary.cards.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (BodyY(summary.cards[i]) != startY[i] &&
            std::find(started.begin(), started.end(), index) == started.end()) {
          started.push_back(index);
        }
      }
    });
    EXPECT_EQ(started, c.slideOrder);
    for (std::size_t i = 0; i < summary.cards.size(); ++i) {
      const RoundSummaryCard& card = *summary.cards[i];
      EXPECT_EQ(card.IsCurrent, static_cast<int32_t>(i) == c.winner) << i;
      EXPECT_EQ(card.badge->activeSelf(), card.IsCurrent) << i;
      EXPECT_EQ(card.ribbonGroup->activeSelf(), card.IsCurrent) << i;
      EXPECT_EQ(BodyY(summary.cards[i]), summary.slideTarget);
    }
    EXPECT_TRUE(summary.continueObject->activeSelf());
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(RoundRevealTest, TheRevealEndsWithEveryLineShownTheStampsLandedAndTheRibbonsOpen) {
  RoundSummary& summary = OpenRoundTwo({1200, 300, 800}, {2});
  const Ref<RoundSummaryCard> out = summary.cards.at(2);
  const Ref<RoundSummaryCard> best = summary.cards.at(0);
  // The lines are hidden until they pop in.
  ASSERT_GT(best->itemParent->childCount(), 0);
  EXPECT_FALSE(best->itemParent->GetChild(0)->gameObject()->activeSelf());
  StepThroughReveal(summary);
  // The best card's ribbons run on a little past the end of the sequence.
  StepSeconds(1.0);
  EXPECT_EQ(GameSession::GetLevelProgress()->ShownRound, 2);
  for (const auto& card : summary.cards) {
    for (int32_t i = 0; i < card->itemParent->childCount(); ++i) {
      const auto item = card->itemParent->GetChild(i);
      EXPECT_TRUE(item->gameObject()->activeSelf());
      EXPECT_EQ(item->localScale().x, 1.0f);
    }
    // Only the card with a message is stamped.
    EXPECT_EQ(card->stamp->activeSelf(), card.get() == out.get());
  }
  EXPECT_TRUE(out->stampSpriteImage->gameObject()->activeSelf());
  EXPECT_EQ(out->tintGraphic->color().a, 1.0f);
  const float stampScale = out->stamp->transform()->localScale().x;
  EXPECT_NEAR(stampScale, 1.0f, summary.stamp.scaleRange + 1e-4f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Turn(best->ribbons[i]), 0.0f, 1e-3f);
    EXPECT_EQ(best->ribbons[i]->localScale().x, 1.0f);
    EXPECT_EQ(best->slidingRects[i]->anchoredPosition().y, best->slidingRects[0]->rect().height);
  }

  // Shown again, the cards stand at their places at once and the reveal is not run again.
  summary.gameObject()->SetActive(false);
  summary.gameObject()->SetActive(true);
  StepFrames(1);
  ASSERT_EQ(summary.cards.size(), 3u);
  EXPECT_TRUE(summary.continueObject->activeSelf());
  EXPECT_TRUE(summary.cards[0]->itemParent->GetChild(0)->gameObject()->activeSelf());
  StepSeconds(2.0);
  EXPECT_EQ(BodyY(summary.cards[0]), 0.0f);
}

// Hidden before its reveal ended and shown again, the summary stands finished, and the game is
// saved as at the reveal's end: Continue never shows over a round the save does not hold.
TEST_F(RoundRevealTest, ASummaryShownAgainBeforeItsRevealEndedSavesTheGame) {
  RoundSummary& summary = OpenRoundTwo({300, 100, 200});
  GameSession::SetSaveFileName("reveal");
  StepFrames(8);
  ASSERT_FALSE(summary.revealed);
  EXPECT_FALSE(SaveManager::SaveExists("reveal"));
  summary.gameObject()->SetActive(false);
  summary.gameObject()->SetActive(true);
  EXPECT_TRUE(summary.continueObject->activeSelf());
  EXPECT_TRUE(summary.revealed);
  const std::optional<SaveGame> saved = SaveManager::LoadSaveGame("reveal");
  ASSERT_TRUE(saved && saved->levelProgress);
  EXPECT_EQ(saved->levelProgress->ShownRound, 2);
}

TEST_F(RoundRevealTest, ASlideOvershootsItsPlaceButTheStampAndTheRibbonsStopAtTheirEnds) {
  RoundSummary& summary = OpenRoundTwo({100, 200, 300}, {0});
  // Curves that rise past 1: the slide follows them, the stamp's size and the ribbons do not.
  const AnimationCurve overshoot({{0.0f, 0.0f}, {0.5f, 1.6f}, {1.0f, 1.0f}});
  summary.slide.curve = overshoot;
  summary.stamp.scaleCurve = overshoot;
  summary.winner.scaleCurve = overshoot;
  summary.winner.rotationCurve = overshoot;
  summary.ShowRound(2);
  const Ref<RoundSummaryCard> stamped = summary.cards.at(0);
  const Ref<RoundSummaryCard> best = summary.cards.at(2);
  float farthest = 0.0f;
  float smallestStamp = 1e9f;
  float largestRibbon = 0.0f;
  float smallestAngle = 1e9f;
  float largestAngle = -1e9f;
  StepThroughReveal(summary, [&] {
    for (const auto& card : summary.cards) farthest = std::max(farthest, BodyY(card));
    if (stamped->stamp->activeSelf()) {
      smallestStamp = std::min(smallestStamp, stamped->stamp->transform()->localScale().x);
    }
    if (best->ribbonGroup->activeSelf()) {
      largestRibbon = std::max(largestRibbon, best->ribbons[0]->localScale().x);
      smallestAngle = std::min(smallestAngle, Turn(best->ribbons[0]));
      largestAngle = std::max(largestAngle, Turn(best->ribbons[0]));
    }
  });
  // The cards slide up to y 0 and pass it on the way.
  EXPECT_GT(farthest, summary.slideTarget + 1.0f);
  for (const auto& card : summary.cards) EXPECT_EQ(BodyY(card), summary.slideTarget);
  EXPECT_GE(smallestStamp, 1.0f - summary.stamp.scaleRange - 1e-4f);
  EXPECT_LE(largestRibbon, 1.0f);
  // The angle runs from the start angle down to 0 and not past it.
  EXPECT_GE(smallestAngle, -1e-3f);
  EXPECT_LE(largestAngle, summary.winner.startAngle + 1e-3f);
  EXPECT_NEAR(Turn(best->ribbons[0]), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace frontend
