// The campaign screen's walker: its stops (the drawn number of idles less one, then on again),
// the seated walker that only idles, and the stop of variant B coming in from the right.
#include "frontend/campaign/campaign_walker.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;

class CampaignWalkerTest : public platform::engine::EngineFixture {
 protected:
  // A walker that is set up and stands (the coin flips of its start are undone).
  CampaignWalker& MakeWalker() {
    const Ref<GameObject> go = GameObject::Create("Walker");
    walker_ = go->AddComponent<CampaignWalker>();
    walker_->animator = go->AddComponent<platform::engine::Animator>();
    StepFrames(1);
    go->SetActive(true);
    walker_->walking = false;
    walker_->arrived = true;  // no idle ends by itself
    return *walker_;
  }
  // What each ChooseNext did until the walker walked: the number of idles played.
  static int32_t IdlesOfAStop(CampaignWalker& walker, int32_t drawn) {
    walker.idleCount = drawn;
    walker.walking = false;
    const int32_t before = walker.IdlesPlayed();
    for (int i = 0; i < 10 && !walker.walking; ++i) walker.ChooseNext();
    return walker.IdlesPlayed() - before;
  }

  Ref<CampaignWalker> walker_;
};

TEST_F(CampaignWalkerTest, AStopOfNDrawnIdlesPlaysNMinusOneThenWalksOn) {
  CampaignWalker& walker = MakeWalker();
  for (const auto& [drawn, idles] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}}) {
    SCOPED_TRACE(drawn);
    EXPECT_EQ(IdlesOfAStop(walker, drawn), idles);
    EXPECT_TRUE(walker.walking);
  }
}

TEST_F(CampaignWalkerTest, ASeatedWalkerOnlyIdles) {
  CampaignWalker& walker = MakeWalker();
  walker.SitDown();
  walker.idleCount = 0;
  for (int i = 0; i < 5; ++i) walker.ChooseNext();
  EXPECT_FALSE(walker.walking);
  EXPECT_EQ(walker.IdlesPlayed(), 5);
}

TEST_F(CampaignWalkerTest, OnlyVariantBFromTheRightStopsAtStopXAndOnlyOnceTheRoundIsReached) {
  struct Case {
    bool variantB;
    bool fromLeft;
    bool stopEnabled;
    bool stops;
  };
  for (const Case c : {Case{true, false, true, true}, Case{false, false, true, false},
                       Case{true, true, true, false}, Case{true, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.variantB << c.fromLeft << c.stopEnabled);
    CampaignWalker& walker = MakeWalker();
    walker.variantB = c.variantB;
    walker.fromLeft = c.fromLeft;
    walker.stopEnabled = c.stopEnabled;
    walker.arrived = false;
    walker.stopX = 0.0f;
    walker.speedA = walker.speedB = 600.0f;
    walker.minWalkTime = walker.maxWalkTime = 100.0f;
    walker.walking = true;
    walker.nextStopTime = 1e9f;
    walker.transform()->SetLocalPosition(Vector3(c.fromLeft ? -300.0f : 300.0f, 5.0f, 0.0f));
    StepSeconds(1.0);
    const float x = walker.transform()->localPosition().x;
    if (c.stops) {
      EXPECT_TRUE(walker.arrived);
      EXPECT_FALSE(walker.walking);
      EXPECT_EQ(x, 0.0f);
      EXPECT_TRUE(
          walker.animator->GetCurrentAnimatorStateInfo(0).IsName(CampaignWalker::kArriveState));
    } else {
      EXPECT_TRUE(walker.walking);
      EXPECT_NE(x, 0.0f);
    }
  }
}

}  // namespace
}  // namespace frontend
