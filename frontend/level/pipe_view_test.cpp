/*
 * Checks the pipe views against the links they follow, in levels run by the world view fixture.
 * Most tests lay a pipe with a real build command, look up the view that LevelPipes made for the
 * new link, step ticks or frames, and compare scales, orders, colours and pool counts with values
 * worked out from the link. The flow tests pause the game first and then call the view's flow
 * methods by hand, so frames do not disturb the numbers. The dashed line is tested apart from any
 * pipe. The last two tests resume a cut recording and compare the views with the state the level
 * reached.
 */
#include "frontend/level/pipe_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/dashed_line.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/level_view_table.h"
#include "frontend/level/object_pool.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/level/level_digest.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedQ32;
using simulation::FixedVector2;
using simulation::LevelLink;

// The pool counts pieces by prefab, so the counters below look up the prefab by its path.
Ref<Prefab> PrefabAt(const char* path) { return Resources::Load<Prefab>(path); }

// Lays pipes by command and finds their views. All pipes of a test start from one root node,
// placed by the first BuildPipe.
class PipeViewTest : public WorldViewFixture {
 protected:
  // A storage attachment with plenty of money, and a pipe from its root node laid `dx` to the
  // side; the new link.
  LevelLink* BuildPipe(float dx) {
    // Set again at each call, so that earlier pipes do not leave too little money for this one.
    SetMoney(100000.0f);
    if (root == nullptr) root = PlaceAttachment();
    if (root == nullptr) return nullptr;
    const std::optional<FixedVector2> spot = LinkSpot(*root, dx);
    if (!spot) return nullptr;
    // The count tells a link really added from a command that was accepted without one; the newest
    // link is the last in the list.
    const std::size_t before = level->Query().State().Links.size();
    // The command carries the position as raw fixed-point numbers, so the spot reaches the
    // simulation unrounded.
    if (!Issue(CommandType::BuildLink, root->Id, {spot->X.raw, spot->Y.raw})) return nullptr;
    const auto& links = level->Query().State().Links;
    return links.size() > before ? links.back().get() : nullptr;
  }
  // Null when no live view is bound to the link, whether it never had one or the view has gone.
  Ref<PipeView> ViewOf(const LevelLink* link) const {
    for (const Ref<PipeView>& view : LevelPipes::For(*level).Views()) {
      if (view && view->BoundLink() == link) return view;
    }
    return nullptr;
  }
  // The layers are one unit long at scale 1, so the x scale is the drawn length in world units. A
  // layer that is gone gives -1, which no real length matches.
  static float Length(const Ref<SpriteRenderer>& layer) {
    return layer ? layer->transform()->localScale().x : -1.0f;
  }
  // Like the two counters after it, this counts the pieces of the whole level, not those of one
  // view.
  int HeadsOut() const {
    return level->LevelPool->InUseCount(PrefabAt(level_view_prefabs::kDrillHead));
  }
  int SegmentsOut() const {
    return level->LevelPool->InUseCount(PrefabAt(level_view_prefabs::kOilSegment));
  }
  int DotsOut() const {
    return level->LevelPool->InUseCount(PrefabAt(level_view_prefabs::kFlowDot));
  }

  // The recording cut at `endTick` (its later commands dropped), resumed in the level's scene.
  LevelScript& ResumeCutAt(simulation::RecordedLevel& recording, int32_t endTick) {
    // Changes the caller's recording, which a test can then replay without the dropped commands.
    // Commands at endTick itself stay.
    recording.EndTick = endTick;
    std::erase_if(recording.Commands,
                  [endTick](const simulation::RecordedCommand& c) { return c.Tick > endTick; });
    LaunchResume(recording);
    return WaitForLevel();
  }

  const simulation::LevelNode* root = nullptr;
};

// Follows one pipe through its whole life, checking at each stage both what is drawn and what has
// gone back to the pool.
TEST_F(PipeViewTest, APipeIsDugThenDrawnWholeThenGrowsToItsTopLevelAndGoesWhenAbandoned) {
  LaunchSmall();
  LevelLink* link = BuildPipe(0.0f);
  ASSERT_NE(link, nullptr);
  Ref<PipeView> view = ViewOf(link);
  ASSERT_TRUE(view) << "the new link has no view";
  const float scale = GridMath::GetScale();
  EXPECT_EQ(view->StartPosition().x, GridMath::GridToWorld(link->From->Position.ToPacked()).x);
  ASSERT_TRUE(view->Route());
  EXPECT_FALSE(view->Route()->Dashes().empty());

  // Digging: the start part grows with the start progress behind its head; the end node does
  // not dig, so the end part stays hidden.
  bool sawHead = false;
  // The condition runs after each step, so the checks in it hold throughout the digging and not
  // just at its end. The active link returns first, because the digging checks no longer apply to
  // it.
  ASSERT_TRUE(StepTicksUntil([&] {
    if (link->IsActive) return true;
    EXPECT_TRUE(view->Route()) << "the route goes only when the pipe is dug";
    // With a length of 40 and a progress of 0.25 the start part is 10 simulation units, times the
    // grid scale.
    EXPECT_NEAR(Length(view->body1), scale * (link->Length * link->FromProgress).ToFloat(), 1e-4f);
    if (link->FromProgress.raw > 0) {
      // Remembers that a head was seen, since the check after it would pass unnoticed if the
      // progress never left 0.
      sawHead = sawHead || static_cast<bool>(view->StartHead());
      EXPECT_TRUE(view->StartHead());
    }
    // The end progress runs down from 1, so a value of 1 means that nothing has been dug from the
    // end node.
    if (link->ToProgress == FixedQ16::One) {
      EXPECT_FALSE(view->endBody1->gameObject()->activeSelf());
    }
    return false;
  }));
  EXPECT_TRUE(sawHead);
  // Gives the view a frame to follow the finished dig.
  StepFrames(1);

  // Dug: the whole pipe, no route, no end part, the heads back in the pool.
  EXPECT_FALSE(view->Route());
  // The end layer is now gone, while during the dig it was just inactive.
  EXPECT_FALSE(view->endBody1);
  EXPECT_FALSE(view->StartHead());
  EXPECT_EQ(HeadsOut(), 0);
  EXPECT_NEAR(Length(view->body1), scale * link->Length.ToFloat(), 1e-4f);

  // Upgrades to the top level: the next level grows over the old pipe while it is built.
  int upgrades = 0;
  // The cap ends the loop even if the top level is never reached.
  while (!level->Query().IsLinkAtMaxLevel(*link) && upgrades < 10) {
    SetMoney(100000.0f);
    // The y scale of a layer is its width; it is kept to measure what this upgrade adds.
    const float width = view->body2->transform()->localScale().y;
    ASSERT_TRUE(Issue(CommandType::UpgradeLink, link->Id));
    ++upgrades;
    ASSERT_TRUE(view->NextBody1());
    // While it is built, the next level's first layer lies above the old pipe, whose own layers
    // use +1 and +2.
    EXPECT_EQ(view->NextBody1()->sortingOrder(), view->SortingBase() + 4);
    EXPECT_TRUE(view->StartHead());
    // An upgrade takes the oil off the pipe until the new level stands.
    EXPECT_TRUE(view->OilSegments().empty());
    ASSERT_TRUE(StepTicksUntil([&] { return !link->IsUpgrading; }));
    StepFrames(1);
    EXPECT_FALSE(view->NextBody1());
    EXPECT_FALSE(view->StartHead());
    EXPECT_EQ(HeadsOut(), 0);
    // One level adds widthPerLevel simulation units, so with its default of 1 the layer grows by
    // exactly one grid scale.
    EXPECT_NEAR(view->body2->transform()->localScale().y, width + scale * view->widthPerLevel,
                1e-4f);
    // The finished pipe is back on its usual order, leaving +4 free for the next upgrade.
    EXPECT_EQ(view->body2->sortingOrder(), view->SortingBase() + 2);
  }
  ASSERT_GT(upgrades, 0);
  // At the top level the pipe takes no taps and is not highlighted any more.
  EXPECT_FALSE(view->IsUpgradable());
  // Set by hand, since a tap would no longer select this pipe.
  view->IsSelected = true;
  StepFrames(1);
  EXPECT_NE(view->body2->color, view->colours.HighlightedSecond);
  const Vector3 middle = (view->StartPosition() + view->EndPosition()) * 0.5f;
  // The middle lies right on the pipe, so finding nothing here comes from the top level and not
  // from the distance.
  EXPECT_FALSE(LevelPipes::For(*level).FindPipeAt(camera->WorldToScreenPoint(middle)));

  // Abandoned: the view goes and leaves nothing of the pool out.
  link->Mark();
  StepFrames(1);
  // A reference to a destroyed object tests false, though this variable still holds it.
  EXPECT_FALSE(view);
  EXPECT_FALSE(ViewOf(link));
  // This is the level's one pipe, so both counts must come down to 0.
  EXPECT_EQ(SegmentsOut(), 0);
  EXPECT_EQ(DotsOut(), 0);
}

// Three pipes from one root check that the orders do not overlap and that a tap picks the right
// one of several neighbours.
TEST_F(PipeViewTest, PipesTakeSortingBasesInTurnAndATapPressesTheNearestWithinItsWidth) {
  LaunchSmall();
  // Paused, so that the links stand still while bases and taps are compared.
  PauseState::SetPaused(true, false, false);
  std::vector<LevelLink*> links;
  for (float dx : {-12.0f, 0.0f, 12.0f}) {
    LevelLink* link = BuildPipe(dx);
    ASSERT_NE(link, nullptr) << dx;
    links.push_back(link);
  }
  std::vector<int32_t> bases;
  for (LevelLink* link : links) bases.push_back(ViewOf(link)->SortingBase());
  // Each pipe takes six orders: the first 0 to 5, the second 6 to 11, the third from 12.
  EXPECT_EQ(bases, (std::vector<int32_t>{0, 6, 12}));
  // The second pipe's base 6, plus 1 for its first layer.
  EXPECT_EQ(ViewOf(links[1])->body1->sortingOrder(), 7);

  LevelPipes& pipes = LevelPipes::For(*level);
  const auto tapAt = [&](Vector3 world) {
    return pipes.FindPipeAt(camera->WorldToScreenPoint(world));
  };
  for (LevelLink* link : links) {
    const Ref<PipeView> view = ViewOf(link);
    const Vector3 a = view->StartPosition();
    const Vector3 b = view->EndPosition();
    // The pipes meet at the root, so the point is taken past the middle, where they have spread
    // apart.
    const Vector3 along = a + (b - a) * 0.6f;
    EXPECT_EQ(tapAt(along), view) << "a tap on the pipe presses it";
  }
  // Far from every pipe (beyond width1): none.
  const Vector3 far = ViewOf(links[1])->EndPosition() + Vector3(0, -40.0f, 0);
  EXPECT_FALSE(tapAt(far));
}

// Sends real touches through the engine's input, so the way from press and release to the tooltip
// is covered as well as the search for the pipe.
TEST_F(PipeViewTest, ATapOnAPipeOpensItsUpgradeTooltipAndATapOffItOpensNothing) {
  LaunchSmall();
  LevelLink* link = BuildPipe(0.0f);
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(StepTicksUntil([&] { return link->IsActive; }));
  StepFrames(1);
  const Ref<PipeView> view = ViewOf(link);
  // Press and release fall in separate frames, so that each is seen on its own.
  const auto tap = [&](Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    engine().input().TouchBegin(0, Vector2(s.x, s.y));
    StepFrames(1);
    engine().input().TouchEnd(0);
    StepFrames(1);
  };
  // The miss comes first, while no tooltip has been open yet.
  tap(view->EndPosition() + Vector3(30.0f, -30.0f, 0));
  EXPECT_FALSE(tooltip->Current());
  tap((view->StartPosition() + view->EndPosition()) * 0.5f);
  // The tooltip knows its pipe by the base class, so the view is converted before the pointers are
  // compared.
  EXPECT_EQ(tooltip->Current().get(), static_cast<UpgradableLinkView*>(view.get()));
  EXPECT_TRUE(view->IsSelected);
  // The view takes on its highlighted colours in a frame after the selection.
  StepFrames(1);
  EXPECT_EQ(view->body2->color, view->colours.HighlightedSecond);
}

// Raises the four stop events by hand, as a level need not hold every kind of obstacle on the
// pipe's way.
TEST_F(PipeViewTest, EachDiggingStopShowsItsMessageWithTheAmountAtTheStop) {
  LaunchSmall();
  LevelLink* link = BuildPipe(0.0f);
  ASSERT_NE(link, nullptr);
  const Ref<PipeView> view = ViewOf(link);
  struct Case {
    simulation::Event<simulation::LinkProgressEventArgs>* event;
    const char* key;
  };
  const std::vector<Case> cases = {{&link->DigResultA, PipeView::kBuriedItemKey},
                                   {&link->DigResultB, PipeView::kArtifactKey},
                                   {&link->DigResultC, PipeView::kRockKey},
                                   {&link->DigResultD, PipeView::kLavaKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Built with the same key, parameter name and money format as the view's message, so the test
    // does not depend on the language or the wording.
    const std::string expected = Localization::GetWithParams(
        c.key, {PipeView::kAmountParameter, PlatformHelpers::FormatMoney(false, 125.0f)});
    c.event->Raise(nullptr, simulation::LinkProgressEventArgs(link, link->To->Position,
                                                              FixedQ32::FromInt(125)));
    // The message is looked for among all texts on screen after one frame, because messages of
    // earlier cases may still be there.
    StepFrames(1);
    const std::vector<std::string> shown = Texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end());
  }
  // Stopped and abandoned in one step: the message stays, the view goes.
  link->DigResultC.Raise(
      nullptr, simulation::LinkProgressEventArgs(link, link->To->Position, FixedQ32::FromInt(5)));
  // Raised and marked with no frame between, so the view handles both before the next check.
  link->Mark();
  StepFrames(1);
  EXPECT_FALSE(view);
}

// The flow on a dug pipe, driven by hand (the game paused, so the frames leave it alone).
class PipeFlowTest : public PipeViewTest {
 protected:
  // Digs the pipe before pausing, since a paused level would never finish it. A fatal failure here
  // skips the test body, so the tests use link and view without checking them.
  void SetUp() override {
    PipeViewTest::SetUp();
    LaunchSmall();
    link = BuildPipe(0.0f);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(StepTicksUntil([&] { return link->IsActive; }));
    StepFrames(1);
    PauseState::SetPaused(true, false, false);
    view = ViewOf(link);
    ASSERT_TRUE(view);
  }
  // The flows set at once to the targets.
  void SetFlows(float oil, float second) {
    // Keeping 0 and adding 1 makes a single step land on the target, though the oil is still held
    // to 0.98. The factors are put back because a test may also call SmoothFlows directly.
    const float kept = view->keptFlux;
    const float added = view->newFlux;
    view->keptFlux = 0.0f;
    view->newFlux = 1.0f;
    view->SmoothFlows(oil, second);
    view->keptFlux = kept;
    view->newFlux = added;
    // The segments are laid from the pattern, so it has to follow the new flow at once.
    view->SetOilPattern();
  }
  LevelLink* link = nullptr;
  Ref<PipeView> view;
};

// Runs the smoothing up to its limits, down to 0 and up again from 0.
TEST_F(PipeFlowTest, SmoothedFlowsSnapToZeroOnlyWhenFallingAndOilStaysBelowItsLimit) {
  SetFlows(0.0f, 0.0f);
  // After 200 steps 0.85 to the power of 200 is negligible, so the second flow stands at 1 while
  // the oil is cut to exactly its limit.
  for (int i = 0; i < 200; ++i) view->SmoothFlows(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(view->OilFlow(), PipeView::kOilFlowLimit);
  EXPECT_NEAR(view->SecondFlow(), 1.0f, 1e-5f);
  int steps = 0;
  // From 0.98 the oil is about 0.0104 after 28 steps and would be 0.0088 after 29, so it snaps to
  // 0 there. The second flow, from 1, goes from 0.0106 to 0 in the same step, and the last check
  // needs both to start from 0.
  while (view->OilFlow() != 0.0f && steps < 1000) {
    view->SmoothFlows(0.0f, 0.0f);
    ++steps;
    if (view->OilFlow() != 0.0f) {
      // A falling flow is either 0 or at least the threshold, with nothing in between.
      EXPECT_GE(std::fabs(view->OilFlow()), view->snapThreshold);
    }
  }
  EXPECT_EQ(view->OilFlow(), 0.0f);
  // Rising from 0 toward a small flow: 0.15 x 0.05 stays below the threshold but is kept.
  view->SmoothFlows(0.05f, 0.05f);
  EXPECT_NEAR(view->OilFlow(), 0.0075f, 1e-6f);
  EXPECT_NEAR(view->SecondFlow(), 0.0075f, 1e-6f);
}

// Checks from which node the segments are laid and which way they point, for both directions of
// flow.
TEST_F(PipeFlowTest, OilSegmentsFollowTheFlowAndNoFlowDrawsNone) {
  SetFlows(0.0f, 0.0f);
  EXPECT_EQ(view->OilPattern()[0], 0.0f);
  // Without flow the gap fills the whole period, so the walk along the pipe goes on but draws
  // nothing.
  EXPECT_EQ(view->OilPattern()[1], view->segmentLength);
  view->UpdateOilSegments(0.0f);
  EXPECT_TRUE(view->OilSegments().empty());

  struct Case {
    float flow;
    Vector3 anchor;
    float turn;
  };
  // Segments are turned relative to the pipe's own layer, so the test holds for a pipe at any
  // angle.
  const float bodyZ = view->body1->transform()->localEulerAngles().z;
  // Oil flowing to the end node is laid from there and turned half round; oil flowing back is laid
  // from the start node and points as the pipe does.
  const std::vector<Case> cases = {{0.5f, view->EndPosition(), 180.0f},
                                   {-0.5f, view->StartPosition(), 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    SetFlows(c.flow, 0.0f);
    view->UpdateOilSegments(0.0f);
    ASSERT_FALSE(view->OilSegments().empty());
    const Ref<Transform> first = view->OilSegments().front();
    // A segment already sliding past the node is cut to begin there, so the first one sits on the
    // anchor as long as the phase is below 0.5.
    EXPECT_NEAR(Vector3::Distance(first->localPosition(), c.anchor), 0.0f, 1e-3f);
    // Adding 720 keeps the remainder from being negative; taking the shorter way round below lets
    // 359.995 count as 0.005.
    const float turn = std::fmod(first->localEulerAngles().z - bodyZ + 720.0f, 360.0f);
    EXPECT_NEAR(std::min(turn, 360.0f - turn), c.turn, 1e-2f);
    // Turning the flow round reuses the segments, so none may be out of the pool beyond those the
    // view holds.
    EXPECT_EQ(SegmentsOut(), static_cast<int>(view->OilSegments().size()));
  }
  SetFlows(0.0f, 0.0f);
  view->UpdateOilSegments(0.0f);
  EXPECT_TRUE(view->OilSegments().empty());
  EXPECT_EQ(SegmentsOut(), 0);
}

// A flow of 0.3 with five dots a group gives 1.5, so each group has one full dot and one at half
// alpha.
TEST_F(PipeFlowTest, DotGroupsGrowWithTheSecondFlowAndTheRearDotShowsWhatIsLeft) {
  SetFlows(0.0f, 0.3f);
  view->UpdateDots(0.0f);
  const float length =
      std::sqrt(std::pow(link->To->Position.X.ToFloat() - link->From->Position.X.ToFloat(), 2.0f) +
                std::pow(link->To->Position.Y.ToFloat() - link->From->Position.Y.ToFloat(), 2.0f));
  // The same spacing as in UpdateDots: it widens by three units per dot and level.
  const float spacing =
      view->groupSpacing + static_cast<float>(view->dotsPerGroup * link->Level * 3);
  const int groups = static_cast<int>(std::ceil(length / spacing));
  // Two dots for each group, with one group more than fits the length, hidden dots included.
  ASSERT_EQ(view->Dots().size(), static_cast<std::size_t>(2 * (groups + 1)));
  EXPECT_EQ(DotsOut(), static_cast<int>(view->Dots().size()));
  int shown = 0;
  for (std::size_t i = 0; i < view->Dots().size(); ++i) {
    const Ref<Transform>& dot = view->Dots()[i];
    if (!dot->gameObject()->activeSelf()) continue;
    ++shown;
    const float alpha = dot->GetComponent<SpriteRenderer>()->color.a;
    // With two dots a group stored one after the other, even indices are each group's first dot,
    // the rear one when the flow runs forward.
    EXPECT_NEAR(alpha, i % 2 == 0 ? 0.5f : 1.0f, 1e-5f) << "dot " << i;
  }
  // Without a visible dot the loop above would have checked nothing.
  EXPECT_GT(shown, 0);
  // Backwards the rear dot is the group's last.
  SetFlows(0.0f, -0.3f);
  view->UpdateDots(0.0f);
  for (std::size_t i = 0; i < view->Dots().size(); ++i) {
    const Ref<Transform>& dot = view->Dots()[i];
    if (!dot->gameObject()->activeSelf()) continue;
    // The strength is unchanged and so is the layout; the half dot has just moved to the odd
    // indices.
    EXPECT_NEAR(dot->GetComponent<SpriteRenderer>()->color.a, i % 2 == 1 ? 0.5f : 1.0f, 1e-5f);
  }
  SetFlows(0.0f, 0.0f);
  view->UpdateDots(0.0f);
  // No strength means no dots a group, so they are returned and not merely hidden.
  EXPECT_TRUE(view->Dots().empty());
  EXPECT_EQ(DotsOut(), 0);
}

// The dashed line alone, on a level of its own.
class DashedLineTest : public WorldViewFixture {};

// Sets one line to several lengths in turn, so each case also shows that dashes left by the case
// before are hidden.
TEST_F(DashedLineTest, DashesCoverEveryOtherDashLengthAndAShorterLineHidesTheSurplus) {
  LaunchSmall();
  const float scale = GridMath::GetScale();
  Ref<DashedLine> line = Object::Instantiate(
      PrefabAt(level_view_prefabs::kPipeRoute)->As<DashedLine>(), level->transform());
  ASSERT_TRUE(line);
  line->dashLength = 5.0f;
  struct Case {
    float length;
    std::vector<std::pair<float, float>> dashes;  // simulation units along the line
    bool invalid;
  };
  // Dashes and gaps are both 5 long and the last dash is cut at the line's end: a length of 12
  // gives 0 to 5, a gap, then 10 to 12.
  const std::vector<Case> cases = {{12.0f, {{0, 5}, {10, 12}}, false},
                                   {31.0f, {{0, 5}, {10, 15}, {20, 25}, {30, 31}}, true},
                                   {4.0f, {{0, 4}}, false},
                                   {0.0f, {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    line->Set(Ref<LevelScript>(level), c.length, Quaternion::identity(), Vector3(1, 2, 0),
              Vector3(1 + c.length, 2, 0));
    line->Build(c.invalid);
    std::vector<std::pair<float, float>> drawn;
    for (const Ref<Transform>& dash : line->Dashes()) {
      if (!dash->gameObject()->activeSelf()) continue;
      // Takes off the line's start at x = 1 and the grid scale, which gives the dash's place in
      // simulation units.
      const float a = (dash->localPosition().x - 1.0f) / scale;
      // Rounded to hundredths so that the pairs can be compared exactly.
      drawn.emplace_back(std::round(a * 100) / 100,
                         std::round((a + dash->localScale().x / scale) * 100) / 100);
      EXPECT_EQ(dash->GetComponent<SpriteRenderer>()->color,
                c.invalid ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1));
      // The dashes hang under the level's object and not under the line.
      EXPECT_EQ(dash->parent(), level->transform());
    }
    EXPECT_EQ(drawn, c.dashes);
  }
  // The longest line made four; the shorter ones kept them, inactive.
  EXPECT_EQ(line->Dashes().size(), 4u);
  // Dashes of 0.1 or less draw nothing and hide nothing.
  line->Set(Ref<LevelScript>(level), 12.0f, Quaternion::identity(), Vector3(), Vector3(12, 0, 0));
  // Leaves two dashes showing, 0 to 5 and 10 to 12, for the next build to leave alone.
  line->Build(false);
  line->dashLength = 0.1f;
  line->Set(Ref<LevelScript>(level), 0.0f, Quaternion::identity(), Vector3(), Vector3());
  line->Build(false);
  // Still two, although the line now has no length.
  EXPECT_EQ(std::count_if(line->Dashes().begin(), line->Dashes().end(),
                          [](const Ref<Transform>& d) { return d->gameObject()->activeSelf(); }),
            2);
  line->Clear();
  EXPECT_TRUE(line->Dashes().empty());
}

// A saved level run forward with the pipes live: every link has its view, nothing sounded, and
// the level stands where a headless replay stands.
TEST_F(PipeViewTest, ALevelRunForwardHasEveryPipeSilentlyAndTheHeadlessDigest) {
  // Left half-way, its pipes laid.
  simulation::RecordedLevel recording = StandardRecording();
  const int32_t end = recording.EndTick / 2;
  // Cuts the recording in place, so the headless replay further down runs the same shortened list
  // of commands.
  LevelScript& resumed = ResumeCutAt(recording, end);
  ASSERT_FALSE(resumed.HasFailed) << resumed.FailureReason();
  // Stops the level so that its tick and state hold still during the comparison.
  PauseState::SetPaused(true, false, false);
  // The level plays on live from the end of its record; headless, the same ticks without
  // commands.
  ASSERT_GE(resumed.Tick(), end);
  // The replay has to reach the very tick the live level stands at, or the digests would differ by
  // the ticks played since.
  recording.EndTick = resumed.Tick();
  const std::shared_ptr<simulation::LevelSimulation> headless = recording.Replay();
  // Equal digests show that the views did not change the simulation they followed.
  EXPECT_EQ(resumed.Query().Digest(), simulation::LevelDigest(*headless));
  std::size_t live = 0;
  // Abandoned links are left out, as their views have gone.
  for (const auto& link : resumed.Query().State().Links) live += link->IsAbandoned() ? 0 : 1;
  ASSERT_GT(live, 0u) << "the recording lays no pipe";
  EXPECT_EQ(LevelPipes::For(resumed).Views().size(), live);
  // The log holds what was played so far; no clip of a pipe may be in it, however many were dug
  // during the run.
  for (const AudioLogEntry& e : AudioLog::entries()) {
    EXPECT_EQ(e.clip.find("pipe_"), std::string::npos) << e.clip;
  }
}

// A level left while a pipe was being dug: once run forward, that pipe shows its route, its
// digging head and the length dug so far, as one followed step by step would; the pipes dug to
// their end during the run show neither, and no head is left out of the pool.
TEST_F(PipeViewTest, APipeStillDugWhenTheRunForwardEndsShowsItsRouteHeadAndLength) {
  simulation::RecordedLevel recording = StandardRecording();
  // Ends up as the tick of the last build command in the recording's first half.
  int32_t built = -1;
  for (const simulation::RecordedCommand& c : recording.Commands) {
    if (c.Code == static_cast<int32_t>(CommandType::BuildLink) && c.Tick < recording.EndTick / 2) {
      built = c.Tick;
    }
  }
  ASSERT_GE(built, 0) << "the recording lays no pipe";
  // The cut keeps the command at that tick and leaves its pipe a short way into the dig.
  LevelScript& resumed = ResumeCutAt(recording, built + 8);  // a few ticks into the digging
  ASSERT_FALSE(resumed.HasFailed) << resumed.FailureReason();
  const float scale = GridMath::GetScale();
  int digging = 0;
  int heads = 0;
  for (const auto& owned : resumed.Query().State().Links) {
    const LevelLink& link = *owned;
    if (link.IsAbandoned()) continue;
    SCOPED_TRACE(link.Id);
    const std::vector<Ref<PipeView>>& views = LevelPipes::For(resumed).Views();
    const auto found = std::find_if(views.begin(), views.end(), [&](const Ref<PipeView>& v) {
      return v && v->BoundLink() == &link;
    });
    ASSERT_NE(found, views.end());
    const Ref<PipeView>& view = *found;
    // Compared for dug and undug pipes alike, so a view that missed steps during the run would
    // show here.
    EXPECT_NEAR(Length(view->body1), scale * (link.Length * link.FromProgress).ToFloat(), 1e-4f);
    if (link.IsActive) {
      EXPECT_FALSE(view->Route());
      // A pipe finished during the run must not keep a head that its dig steps would have placed.
      EXPECT_FALSE(view->StartHead());
      continue;
    }
    ++digging;
    ASSERT_TRUE(view->Route());
    EXPECT_FALSE(view->Route()->Dashes().empty());
    // Exactly when something has been dug from the start node is there a head at its tip.
    EXPECT_EQ(static_cast<bool>(view->StartHead()), link.FromProgress.raw > 0);
    // Adds up the heads the views still hold, to compare with the pool's own count at the end.
    heads += view->StartHead() ? 1 : 0;
    heads += view->EndHead() ? 1 : 0;
  }
  // Makes sure that the checks of an unfinished pipe ran at least once.
  EXPECT_GT(digging, 0) << "no pipe is being dug where the record ends";
  ASSERT_TRUE(resumed.LevelPool);
  // A head in use that no digging view holds would make the pool's count the larger one.
  EXPECT_EQ(resumed.LevelPool->InUseCount(PrefabAt(level_view_prefabs::kDrillHead)), heads);
}

}  // namespace
}  // namespace frontend
