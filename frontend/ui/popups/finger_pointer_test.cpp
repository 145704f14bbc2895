/*
 * Runs the real pointer prefab on a test canvas and steps frames by hand, so that travel, arrival
 * and idling can be checked at known times. Callbacks append to arrivals, which shows both whether
 * and in what order they ran. The fixture starts each pointer at (100, 100), and the distances in
 * the tests count from there.
 */
#include "frontend/ui/popups/finger_pointer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Vector3;

class FingerPointerTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    pointer = Object::Instantiate(
        Resources::Load<Prefab>(popup_prefabs::kFingerPointer)->As<FingerPointer>(),
        CanvasFixture::MakeCanvas()->transform());
    ASSERT_TRUE(pointer);
    // The targets depend on this start: x = 36 lies to its left, 236 and 300 to its right.
    pointer->Icon->SetAnchoredPosition({100, 100});
  }
  int32_t AnimatorState() const {
    return pointer->Animator->GetInteger(FingerPointer::kStateParameter);
  }

  Ref<FingerPointer> pointer;
  std::vector<std::string> arrivals;
};

TEST_F(FingerPointerTest, ItTravelsAtItsSpeedFacingTheWayItGoesAndReportsItsArrival) {
  pointer->MoveTo([this] { arrivals.push_back("left:" + std::to_string(pointer->State())); }, 36,
                  100, 0, 64);  // one unit a frame
  EXPECT_EQ(pointer->State(), 1);
  EXPECT_EQ(AnimatorState(), 1);
  EXPECT_TRUE(
      pointer->Animator->GetCurrentAnimatorStateInfo(0).IsName(FingerPointer::kMovingState));
  EXPECT_LT(pointer->transform()->localScale().x, 0.0f) << "faces left";
  StepFrames(32);
  // 32 frames at one unit each lead from 100 to 68. The whole way takes 64 frames, so the 40
  // frames that follow are enough to arrive.
  EXPECT_NEAR(pointer->Icon->anchoredPosition().x, 68.0f, 1.0f);
  EXPECT_TRUE(arrivals.empty());
  StepFrames(40);
  EXPECT_EQ(pointer->Icon->anchoredPosition3D(), (Vector3{36, 100, 0}));
  EXPECT_EQ(arrivals, std::vector<std::string>{"left:0"}) << "at rest when it arrives";

  pointer->MoveTo(nullptr, 236, 100, 0, 1000);
  EXPECT_GT(pointer->transform()->localScale().x, 0.0f) << "faces right again";
}

TEST_F(FingerPointerTest, AMoveToWhereItIsArrivesAtOnceAndALaterMoveReplacesTheNotice) {
  // The target is the position that MoveTo compares with, so it completes without starting a
  // coroutine.
  pointer->MoveTo([this] { arrivals.push_back("here"); }, pointer->transform()->position(), 50);
  EXPECT_EQ(arrivals, std::vector<std::string>{"here"}) << "before MoveTo returned";
  EXPECT_EQ(pointer->State(), 0);

  pointer->MoveTo([this] { arrivals.push_back("first"); }, 300, 100, 0, 640);
  pointer->MoveTo([this] { arrivals.push_back("second"); }, 100, 300, 0, 640);
  // The second way is 200 units long at 10 units a frame, about 20 frames; 40 leave room for a
  // wrongly kept first callback to show up.
  StepFrames(40);
  EXPECT_EQ(arrivals, (std::vector<std::string>{"here", "second"}));
  EXPECT_EQ(pointer->Icon->anchoredPosition3D(), (Vector3{100, 300, 0}));
}

TEST_F(FingerPointerTest, ASpeedOfZeroThrowsAfterTheMoveStartedAndDestroyingEndsItSilently) {
  EXPECT_THROW(pointer->MoveTo(nullptr, 300, 100, 0, 0), std::invalid_argument);
  // The exception leaves the state at 1, and the next MoveTo has to work from there.
  EXPECT_EQ(pointer->State(), 1);

  pointer->MoveTo([this] { arrivals.push_back("never"); }, 300, 100, 0, 64);
  Object::Destroy(pointer->gameObject());
  // The move would have taken about 200 frames, so a surviving coroutine would have reported by
  // now.
  StepFrames(300);
  EXPECT_TRUE(arrivals.empty());
}

TEST_F(FingerPointerTest, WithOneIdleVariantTheIdlePlaysOnceAndNeverAgain) {
  pointer->IdleVariants = 1;
  pointer->IdleMin = pointer->IdleMax = 2.0f;  // each idle lasts 1 s, the next comes 2 s later
  // The first pick is due at time 0, so a single frame starts an idle.
  StepFrames(1);
  EXPECT_EQ(pointer->State(), 2);
  StepSeconds(1.1);
  EXPECT_EQ(pointer->State(), 0);
  // These 3 seconds span the picks due about 2 and 4 seconds after the start. Both draw variant 2
  // again, which equals lastIdle_, so the state stays 0.
  for (int i = 0; i < 6; ++i) {
    StepSeconds(0.5);
    EXPECT_EQ(pointer->State(), 0) << "the same variant as the last is not played again";
  }
}

}  // namespace
}  // namespace frontend
