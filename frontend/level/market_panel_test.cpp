#include "frontend/level/market_panel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/level/level_views.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;

TEST(MarketPanelLabels, TheMiddleShowsTheCountAndTheNeighboursWhatTheWagonsAllow) {
  using Texts = std::vector<std::string>;
  struct Case {
    int32_t labels, count, wagons;
    bool neighbours;
    Texts expected;
  };
  const std::vector<Case> cases = {
      {5, 2, 5, true, {"4", "3", "2", "1", "0"}},
      {5, 0, 1, true, {"", "1", "0", "", ""}},
      {5, 2, 5, false, {"", "", "2", "", ""}},
      {1, 3, 5, true, {"3"}},
      {3, 5, 5, true, {"", "5", "4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.labels << " labels, " << c.count << " of " << c.wagons);
    EXPECT_EQ(MarketPanel::LabelTexts(c.labels, c.count, c.wagons, c.neighbours), c.expected);
  }
}

TEST(MarketPanelLabels, TheHoldCurveAcceleratesAndStaysFinite) {
  EXPECT_EQ(MarketPanel::HoldCurve(0.0f), 1);
  EXPECT_EQ(MarketPanel::HoldCurve(0.25f), 2);  // 1.25^4 = 2.44
  EXPECT_EQ(MarketPanel::HoldCurve(1.0f), 16);
  // Past about 214 s the curve leaves the int32 range: it stops at its top.
  EXPECT_EQ(MarketPanel::HoldCurve(300.0f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(MarketPanel::HoldCurve(1e30f), std::numeric_limits<int32_t>::max());
}

class MarketPanelTest : public WorldViewFixture {
 protected:
  void SetUp() override {
    WorldViewFixture::SetUp();
    LaunchSmall();
    SetMoney(100000.0f);
    // Three idle wagons.
    for (float x = -100.0f; x <= 100.0f && level->Query().State().TimedObjects.size() < 3;
         x += 7.0f) {
      const FixedQ16 at = FixedQ16::FromFloat(x);
      if (level->Query().IsValidWagonPosition(at)) {
        Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget, {at.raw});
      }
    }
    ASSERT_EQ(level->Query().State().TimedObjects.size(), 3u);
    for (const Ref<GameObject>& view : LevelViews::For(*level).MarketViews) {
      const Ref<MarketPanel> p = view ? view->GetComponent<MarketPanel>() : nullptr;
      if (p && p->MarketIndex() == 0) panel = p;
    }
    ASSERT_TRUE(panel);
    ASSERT_NE(panel->BoundMarket(), nullptr);
  }
  // A screen point far from every node.
  Vector3 OpenSpot() const {
    return camera->WorldToScreenPoint(panel->transform()->position() + Vector3(0, 30.0f, 0));
  }
  Ref<MarketPanel> panel;
};

TEST_F(MarketPanelTest, SetCountSendsAndCallsBackOneWagonAtATime) {
  panel->SetCount(2);
  EXPECT_EQ(panel->WagonCount(), 0) << "a closed panel takes no count";
  panel->OpenAtPointer(OpenSpot());
  ASSERT_TRUE(panel->IsOpen());
  panel->SetCount(3);
  EXPECT_EQ(panel->WagonCount(), 3);
  StepTick();
  panel->SetCount(1);
  EXPECT_EQ(panel->WagonCount(), 1);
  // While the tutorial holds the markets, nothing.
  TutorialController::MarketInputLocked = true;
  panel->SetCount(3);
  TutorialController::MarketInputLocked = false;
  EXPECT_EQ(panel->WagonCount(), 1);
}

TEST_F(MarketPanelTest, AHeldPlusActsOnceAtOnceAndAgainAsTheHoldGoesOn) {
  panel->SetPlusHeld(true);
  EXPECT_EQ(panel->WagonCount(), 1);
  StepSeconds(0.25);
  panel->SetPlusHeld(false);
  EXPECT_EQ(panel->WagonCount(), 2);
  StepSeconds(0.5);
  EXPECT_EQ(panel->WagonCount(), 2);
  panel->SetMinusHeld(true);
  panel->SetMinusHeld(false);
  EXPECT_EQ(panel->WagonCount(), 1);
}

TEST_F(MarketPanelTest, ATapOnANodeOpensNothingAndTheCountFollowsTheWagons) {
  const auto& nodes = level->Query().State().Nodes;
  ASSERT_FALSE(nodes.empty());
  const Vector3 node = GridMath::GridToWorld(nodes.front()->Position.ToPacked());
  panel->OpenAtPointer(camera->WorldToScreenPoint(node));
  EXPECT_FALSE(panel->IsOpen());
  panel->OpenAtPointer(OpenSpot());
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(panel->plusButton->gameObject()->activeSelf());
  EXPECT_EQ(panel->labels[2]->text(), "0");
  panel->SendWagon();
  StepFrames(1);
  EXPECT_EQ(panel->labels[2]->text(), "1");
  panel->Close();
  engine().input().TouchBegin(0, Vector2(5, 5));
  StepFrames(1);
  engine().input().TouchEnd(0);
  StepFrames(1);
  EXPECT_FALSE(panel->plusButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->countLabel->gameObject()->activeSelf());
  EXPECT_EQ(panel->countLabel->text(), "1");
}

TEST_F(MarketPanelTest, ACheapSaleUnlocksItsFeatOutsideReplaysOnly) {
  simulation::Market& market = *level->Query().State().Markets.front();
  market.Price = FixedQ16::FromFloat(0.2f);
  simulation::MarketEventArgs sale(&market);
  sale.Amount = FixedQ16::FromInt(10);
  level->IsReplayMode = true;
  market.Sold.Raise(nullptr, sale);
  EXPECT_FALSE(Achievements::IsUnlocked(MarketPanel::kCheapSaleAchievement));
  level->IsReplayMode = false;
  market.Sold.Raise(nullptr, sale);
  EXPECT_TRUE(Achievements::IsUnlocked(MarketPanel::kCheapSaleAchievement));
  EXPECT_TRUE(panel->saleParticles->isPlaying());
}

}  // namespace
}  // namespace frontend
