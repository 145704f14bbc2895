/*
 * Checks the wagon view against a running small level: wagons are bought and routed through real
 * commands, and the view that the level made for each is then looked up and inspected. Some tests
 * also write the wagon's position or contents directly to reach exact states. Commands and events
 * act at once, but a view's Start and Update need a stepped frame, so the place of each StepFrames
 * call matters.
 */
#include "frontend/level/timed_object_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/animator.h"
#include "simulation/model/level_state.h"
#include "simulation/model/timed_object.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedQ32;

TEST(TimedObjectViewModes, TheMarketCodeNamesTheMode) {
  EXPECT_EQ(TimedObjectView::ModeOf(1), 0);
  EXPECT_EQ(TimedObjectView::ModeOf(2), 1);
  EXPECT_EQ(TimedObjectView::ModeOf(0), 2);
  EXPECT_EQ(TimedObjectView::ModeOf(3), 2);
}

class TimedObjectViewTest : public WorldViewFixture {
 protected:
  // Ample money keeps a purchase from failing for its price.
  void SetUp() override {
    WorldViewFixture::SetUp();
    LaunchSmall();
    SetMoney(100000.0f);
  }
  // Tries 29 positions from -100 to 96 until one purchase adds a wagon, and returns null if none
  // does. The level's state owns the returned wagon.
  simulation::TimedObject* BuyWagon() {
    const std::size_t before = level->Query().State().TimedObjects.size();
    for (float x = -100.0f; x <= 100.0f; x += 7.0f) {
      const FixedQ16 at = FixedQ16::FromFloat(x);
      if (!level->Query().IsValidWagonPosition(at)) continue;
      if (Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget, {at.raw}) &&
          level->Query().State().TimedObjects.size() > before) {
        return level->Query().State().TimedObjects.back().get();
      }
    }
    return nullptr;
  }
  // Matches by wagon address, so it tells apart the views of several wagons; null when no active
  // view shows this one.
  Ref<TimedObjectView> ViewOf(const simulation::TimedObject* wagon) const {
    for (const Ref<TimedObjectView>& v :
         level->transform()->GetComponentsInChildren<TimedObjectView>(false)) {
      if (v->timedObject == wagon) return v;
    }
    return nullptr;
  }
  static const Ref<Sprite>& Body(const Ref<TimedObjectView>& v) {
    return v->bodyRenderer->sprite();
  }
  static const Ref<Sprite>& Sign(const Ref<TimedObjectView>& v) {
    return v->signRenderer->sprite();
  }
};

TEST_F(TimedObjectViewTest, AWagonShowsTheMarketItServesAndTheUpgradedLookAfterATier) {
  simulation::TimedObject* wagon = BuyWagon();
  ASSERT_NE(wagon, nullptr);
  StepFrames(1);
  const Ref<TimedObjectView> view = ViewOf(wagon);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Mode(), 2);
  // No tier is bought yet, so the look is 1 and its sprites start at 3: body 5, sign 11.
  EXPECT_EQ(Body(view), view->sprites[3 + 2]);
  EXPECT_EQ(Sign(view), view->sprites[6 + 3 + 2]);
  EXPECT_TRUE(view->basicWheel->activeSelf());
  EXPECT_FALSE(view->upgradedWheelA->activeSelf());

  ASSERT_TRUE(Issue(CommandType::SendToMarket1));
  // The command leaves MarketCode at 2, which is mode 1, so the sign moves from sprite 11 to 10.
  EXPECT_EQ(wagon->MarketCode, 2);
  EXPECT_EQ(view->Mode(), 1);
  EXPECT_EQ(Sign(view), view->sprites[6 + 3 + 1]);
  // Another wagon's change is not this one's.
  view->OnWagonChanged(nullptr);
  EXPECT_EQ(view->Mode(), 1);

  // The upgraded half runs only when the level allows a tier here. Look 0 then gives body 1 and
  // sign 7, with the market unchanged.
  if (level->Query().CanAffordNextTier() && !level->Query().IsTierLimitReached()) {
    ASSERT_TRUE(Issue(CommandType::BuyNextTier));
    EXPECT_TRUE(view->IsUpgraded());
    EXPECT_EQ(Body(view), view->sprites[0 + 1]);
    EXPECT_EQ(Sign(view), view->sprites[6 + 0 + 1]);
    EXPECT_TRUE(view->upgradedWheelA->activeSelf());
    EXPECT_FALSE(view->basicWheel->activeSelf());
  }
}

TEST_F(TimedObjectViewTest, AWagonAssignedBeforeItsViewStartsShowsItsMarketAtOnce) {
  // The routing event comes before the view subscribes, so mode 1 has to come from Start reading
  // the wagon; the default would be 2.
  simulation::TimedObject* wagon = BuyWagon();
  ASSERT_NE(wagon, nullptr);
  // Assigned in the same frame, before the view's first frame.
  ASSERT_TRUE(Issue(CommandType::SendToMarket1));
  StepFrames(1);
  EXPECT_EQ(ViewOf(wagon)->Mode(), 1);
}

TEST_F(TimedObjectViewTest, OnASnowLevelTheWagonPlaysItsSnowClips) {
  for (const bool snow : {false, true}) {
    SCOPED_TRACE(snow ? "snow" : "normal");
    // Set before the purchase because the view's Start reads the palette once. The second pass
    // adds another wagon to the same level.
    level->AltPaletteCache = snow;
    simulation::TimedObject* wagon = BuyWagon();
    ASSERT_NE(wagon, nullptr);
    StepFrames(1);
    const Ref<TimedObjectView> view = ViewOf(wagon);
    ASSERT_TRUE(view);
    const Ref<RuntimeAnimatorController> controller = view->animator->runtimeAnimatorController;
    ASSERT_TRUE(controller);
    EXPECT_EQ(static_cast<bool>(view->overrideController), snow);
    // Comparing with snow checks both directions: on a normal level the controller must not hold
    // the alternative clip.
    EXPECT_EQ(controller->ClipNamed(TimedObjectView::kDriveClip) == view->altClipA, snow);
    EXPECT_EQ(controller->ClipNamed(TimedObjectView::kIdleClip) == view->altClipB, snow);
    // Overriding replaces the two clips and adds none.
    EXPECT_EQ(controller->animationClips().size(), 2u);
  }
}

TEST_F(TimedObjectViewTest, TheVehicleFacesItsWayFillsItsTankAndHoldsStillWhilePaused) {
  simulation::TimedObject* wagon = BuyWagon();
  ASSERT_NE(wagon, nullptr);
  StepFrames(1);
  // The frame stepped above let the view start and subscribe, so it hears this change.
  PauseState::SetPaused(true, false, false);
  StepFrames(1);
  const Ref<TimedObjectView> view = ViewOf(wagon);
  ASSERT_TRUE(view);
  const auto at = [](FixedQ16 x) {
    return GridMath::GridToWorld(simulation::FixedVector2(x, FixedQ16::Zero).ToPacked()).x;
  };
  // Paused: the wagon moves, the view does not, and its animator stands.
  const FixedQ16 start = wagon->X;
  wagon->X = start + FixedQ16::FromInt(10);
  StepFrames(1);
  EXPECT_NEAR(view->transform()->position().x, at(start), 1e-4f);
  EXPECT_EQ(view->animator->speed, 0.0f);
  PauseState::SetPaused(false, false, false);
  EXPECT_EQ(view->animator->speed, 1.0f);

  struct Case {
    const char* name;
    int dx;
    float sign;
  };
  // The order matters: each move starts from the last position, and each "still" case expects the
  // facing left by the case before it, right first and left later.
  for (const Case& c : std::vector<Case>{
           {"right", 10, 1.0f}, {"still", 0, 1.0f}, {"left", -10, -1.0f}, {"still", 0, -1.0f}}) {
    SCOPED_TRACE(c.name);
    wagon->X = wagon->X + FixedQ16::FromInt(c.dx);
    const FixedQ16 x = wagon->X;
    const int32_t tick = level->Tick();
    PauseState::SetPaused(true, false, false);
    PauseState::SetPaused(false, false, false);
    StepFrames(1);
    // Once the simulation has ticked, the wagon may no longer be at the x set above, so the case
    // is skipped.
    if (level->Tick() != tick) continue;  // the wagon drove on its own meanwhile
    EXPECT_NEAR(view->transform()->position().x, at(x), 1e-4f);
    EXPECT_GT(view->transform()->localScale().x * c.sign, 0.0f);
  }

  struct Fill {
    float share;
    float expected;
  };
  // No tier is bought in this test, so the view uses the first capacity as well.
  const float capacity = level->Query().Config().TierCapacities.empty()
                             ? 0.0f
                             : level->Query().Config().TierCapacities.front().ToFloat();
  ASSERT_GT(capacity, 0.0f);
  // A share of 3 means contents of three times the capacity, which must still give a bar of full
  // height and no more.
  for (const Fill& f : std::vector<Fill>{{0.0f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}}) {
    SCOPED_TRACE(f.share);
    wagon->Contents =
        simulation::ContentPair(FixedQ32::FromFloat(capacity * f.share), FixedQ32::Zero);
    PauseState::SetPaused(true, false, false);
    PauseState::SetPaused(false, false, false);
    StepFrames(1);
    EXPECT_NEAR(view->fillBar->localScale().y, view->fillScale * f.expected, 1e-3f);
  }
}

TEST_F(TimedObjectViewTest, EveryWagonBoughtLiftsTheOlderOnes) {
  simulation::TimedObject* first = BuyWagon();
  ASSERT_NE(first, nullptr);
  StepFrames(1);
  const Ref<TimedObjectView> older = ViewOf(first);
  ASSERT_TRUE(older);
  const int32_t before = older->bodyRenderer->sortingOrder();
  simulation::TimedObject* second = BuyWagon();
  ASSERT_NE(second, nullptr);
  // Checked without stepping a frame: the older view is lifted while the purchase command runs,
  // for example from 0 to 4.
  EXPECT_EQ(older->bodyRenderer->sortingOrder(), before + TimedObjectView::kFrontSteps);
  StepFrames(1);
  // The new view keeps the starting order, since its own purchase does not lift it.
  EXPECT_EQ(ViewOf(second)->bodyRenderer->sortingOrder(), before);
}

}  // namespace
}  // namespace frontend
