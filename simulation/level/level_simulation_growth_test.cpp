// The growth-loop update over hand-built networks of working links (active links between two
// option nodes): which deposit a loop encloses, its rate, the links' flags and the loop events,
// as loops form, are kept and are lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers
using Steps = LevelSimulationInternals;

// Sets the option flag directly instead of calling ToggleNodeOption, which would run the
// growth-loop update itself. The hand-built tests can so choose when the first update happens.
LevelNode& OptionNode(LevelSimulation& s, FixedVector2 at) {
  LevelNode& node = *s.CreateNode(at);
  node.Activate();
  node.IsOptionOn = true;
  return node;
}

// Appends a link that needs no digging. Its id is the list's size before the append, so id and
// index agree, as code that looks up Links[id] requires. The returned reference outlives later
// appends, because the list owns each link through a pointer.
LevelLink& ActiveLink(LevelSimulation& s, const LevelNode& a, const LevelNode& b) {
  auto& links = s.LevelState().Links;
  const auto id = static_cast<int32_t>(links.size());
  links.push_back(std::make_unique<LevelLink>(&s, a.Id, b.Id, id, true, 0));
  return *links.back();
}

// Working links from each point to the next (and from the last back to the first when closed).
std::vector<LevelLink*> Path(LevelSimulation& s, const std::vector<FixedVector2>& points,
                             bool closed) {
  // For n points this gives n - 1 links, or n when closed; link i starts at point i. A closed path
  // needs at least one point, since the closing link reads both the front and the back node.
  std::vector<LevelNode*> nodes;
  for (const FixedVector2 p : points) nodes.push_back(&OptionNode(s, p));
  std::vector<LevelLink*> links;
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    links.push_back(&ActiveLink(s, *nodes[i], *nodes[i + 1]));
  }
  if (closed) links.push_back(&ActiveLink(s, *nodes.back(), *nodes.front()));
  return links;
}

// At y = 100 the triangle spans x from about -28.6 to 28.6, and at y = 125 from about -14.3 to
// 14.3, so the deposits that the tests place there lie inside.
const std::vector<FixedVector2> kTriangle = {P(-40, 80), P(40, 80), P(0, 150)};

// Records only what is raised after its construction, so a test creates it after any update whose
// events it does not want to count. The handlers capture `this`: the object must stay where it was
// built while it is subscribed.
struct LoopEvents {
  std::vector<NetworkGroupEventArgs> formed, kept;
  std::vector<NetworkNoticeEventArgs> lost;
  std::vector<Subscription> subscriptions;
  explicit LoopEvents(LevelSimulation& s) {
    subscriptions.push_back(s.GrowthLoopFormed.Subscribe(
        [this](EventSender, const NetworkGroupEventArgs& a) { formed.push_back(a); }));
    subscriptions.push_back(s.GrowthLoopKept.Subscribe(
        [this](EventSender, const NetworkGroupEventArgs& a) { kept.push_back(a); }));
    subscriptions.push_back(s.GrowthLoopLost.Subscribe(
        [this](EventSender, const NetworkNoticeEventArgs& a) { lost.push_back(a); }));
  }
};

// In list order: entry i belongs to the link with id i.
std::vector<bool> Flags(const LevelSimulation& s) {
  std::vector<bool> flags;
  for (const auto& link : s.LevelState().Links) flags.push_back(link->GrowthFlag);
  return flags;
}

TEST(GrowthLoopTest, ATriangleAroundADepositFormsAndIsKept) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 100), I(5), true);
  auto s = level.Build();
  const std::vector<LevelLink*> loop = Path(*s, kTriangle, true);
  LoopEvents events(*s);
  Steps::UpdateGrowthLoops(*s);
  EXPECT_GT(deposit.GrowthRate, FixedQ16::Zero);
  EXPECT_EQ(Flags(*s), (std::vector<bool>{true, true, true}));
  ASSERT_EQ(events.formed.size(), 1u);
  EXPECT_EQ(events.formed[0].Subject, &deposit);
  EXPECT_EQ(events.formed[0].Items.size(), 3u);
  const FixedQ16 rate = deposit.GrowthRate;
  // The same network again: kept, with the same rate.
  Steps::UpdateGrowthLoops(*s);
  EXPECT_EQ(events.formed.size(), 1u);
  ASSERT_EQ(events.kept.size(), 1u);
  // Compared unsorted: the kept event must give the same links in the same order as the formed
  // one.
  EXPECT_EQ(events.kept[0].Items, events.formed[0].Items);
  EXPECT_EQ(deposit.GrowthRate, rate);
  EXPECT_TRUE(events.lost.empty());
}

TEST(GrowthLoopTest, NoDepositGrowsInALoopAroundTwoOrInNoLoopAtAll) {
  struct Case {
    const char* name;
    bool secondDeposit;
    bool closed;
  };
  for (const Case c : {Case{"a loop around two deposits", true, true},
                       Case{"a chain that closes no loop", false, false}}) {
    SCOPED_TRACE(c.name);
    NetworkLevel level;
    ObservableStore& deposit = level.AddStore(P(0, 100), I(5), true);
    // Also inside the triangle, so the loop is closed but encloses two deposits.
    if (c.secondDeposit) level.AddStore(P(0, 125), I(5), true);
    auto s = level.Build();
    // Left open, the path has two links and lacks the side from (0, 150) back to (-40, 80).
    Path(*s, kTriangle, c.closed);
    LoopEvents events(*s);
    Steps::UpdateGrowthLoops(*s);
    EXPECT_EQ(deposit.GrowthRate, FixedQ16::Zero);
    for (const bool flag : Flags(*s)) EXPECT_FALSE(flag);
    EXPECT_TRUE(events.formed.empty());
  }
}

TEST(GrowthLoopTest, OfNestedLoopsTheSmallerIsKept) {
  NetworkLevel level;
  level.AddStore(P(0, 100), I(5), true);
  auto s = level.Build();
  // Both loops enclose the deposit: this one has an area of 240 * 210 = 50400, the triangle 80 *
  // 70 / 2 = 2800. The larger is built first, so taking the first loop in list order would fail
  // the test.
  const std::vector<LevelLink*> outer =
      Path(*s, {P(-120, 40), P(120, 40), P(120, 250), P(-120, 250)}, true);
  const std::vector<LevelLink*> inner = Path(*s, kTriangle, true);
  LoopEvents events(*s);
  Steps::UpdateGrowthLoops(*s);
  ASSERT_EQ(events.formed.size(), 1u);
  EXPECT_EQ(events.formed[0].Items, inner);
  for (const LevelLink* link : outer) EXPECT_FALSE(link->GrowthFlag);
  for (const LevelLink* link : inner) EXPECT_TRUE(link->GrowthFlag);
}

// A chord across a four-sided loop: the deposit now lies in the smaller of the two halves.
TEST(GrowthLoopTest, ANewWorkingLinkIsTracedAgain) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(-10, 100), I(5), true);
  auto s = level.Build();
  // (20, 115) is the midpoint of the side from (40, 80) to (0, 150), so the outline is still that
  // of the triangle, with an area of 2800.
  const std::vector<LevelLink*> loop =
      Path(*s, {P(-40, 80), P(40, 80), P(20, 115), P(0, 150)}, true);
  Steps::UpdateGrowthLoops(*s);
  const FixedQ16 rate = deposit.GrowthRate;
  ASSERT_GT(rate, FixedQ16::Zero);
  LevelState& state = s->LevelState();
  // Joins (-40, 80) to (20, 115). At x = -10 the chord is at y = 97.5, so the deposit at y = 100
  // falls just on the side of (0, 150), in a loop of area 1400.
  LevelLink& chord = ActiveLink(*s, *state.Nodes[0], *state.Nodes[2]);
  LoopEvents events(*s);
  Steps::UpdateGrowthLoops(*s);
  // Kept, not formed, although the links differ: the deposit was already enclosed before the chord
  // came.
  ASSERT_EQ(events.kept.size(), 1u);
  // The deposit lies below the chord, on the side of (0, 150).
  std::vector<LevelLink*> items = events.kept[0].Items;
  // Sorted by address on both sides, so that the check does not depend on where the trace starts
  // or which way it runs.
  std::sort(items.begin(), items.end());
  std::vector<LevelLink*> expected = {loop[2], loop[3], &chord};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(items, expected);
  EXPECT_FALSE(loop[0]->GrowthFlag);
  EXPECT_FALSE(loop[1]->GrowthFlag);
  EXPECT_NE(deposit.GrowthRate, rate);
}

TEST(GrowthLoopTest, SwitchingAnOptionOffLosesTheLoop) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 100), I(5), true);
  auto s = level.Build();
  Path(*s, kTriangle, true);
  Steps::UpdateGrowthLoops(*s);
  ASSERT_GT(deposit.GrowthRate, FixedQ16::Zero);
  // Subscribed after the first update, so the loop's forming is not recorded.
  LoopEvents events(*s);
  // Command 302 on an active node runs the update.
  ASSERT_TRUE(s->ToggleNodeOption(*s->LevelState().Nodes[2]));
  EXPECT_EQ(deposit.GrowthRate, FixedQ16::Zero);
  ASSERT_EQ(events.lost.size(), 1u);
  EXPECT_EQ(events.lost[0].Subject, &deposit);
  // With (0, 150) switched off, only the link between the other two nodes still works, and one
  // link closes no loop.
  for (const bool flag : Flags(*s)) EXPECT_FALSE(flag);
}

TEST(GrowthLoopTest, WithoutDepositGrowthNothingChanges) {
  LevelConfig config = NetworkConfig();
  config.DepositGrowthFactor = FixedQ16::Zero;
  NetworkLevel level(config);
  ObservableStore& deposit = level.AddStore(P(0, 100), I(5), true);
  auto s = level.Build();
  const std::vector<LevelLink*> loop = Path(*s, kTriangle, true);
  // Values that no update produced: an update that cleared or recomputed anything would overwrite
  // them, whereas untouched defaults would prove nothing.
  loop[0]->GrowthFlag = true;
  deposit.GrowthRate = Q(0.25);
  LoopEvents events(*s);
  Steps::UpdateGrowthLoops(*s);
  EXPECT_TRUE(loop[0]->GrowthFlag);
  EXPECT_EQ(deposit.GrowthRate, Q(0.25));
  EXPECT_TRUE(events.formed.empty() && events.lost.empty());
}

// Dug in by the tick: the loop forms when its last link is dug through, and the deposit inside
// grows from then on.
TEST(GrowthLoopTest, ADugLoopMakesTheDepositGrow) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 60), I(5), true);
  auto s = level.Build();
  LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
  LevelLink* down = BuildLink(*s, root, P(0, 30));
  TickUntil(*s, [&] { return down->IsActive; });
  // The top corner of the loop. The link from the root stays outside it, as the root's option is
  // not switched on here.
  LevelNode& a = *down->To;
  LevelLink* left = BuildLink(*s, a, P(-30, 90));
  LevelLink* right = BuildLink(*s, a, P(30, 90));
  TickUntil(*s, [&] { return left->IsActive && right->IsActive; });
  // Ends at the position of the right corner's node, closing the triangle (0, 30), (-30, 90), (30,
  // 90). At y = 60 it spans x from -15 to 15, around the deposit.
  LevelLink* bottom = BuildLink(*s, *left->To, right->To->Position);
  ASSERT_NE(bottom, nullptr);
  // Switched on while the bottom link is still being dug, so these updates find no closed loop.
  for (LevelNode* node : {&a, left->To, right->To}) ASSERT_TRUE(s->ToggleNodeOption(*node));
  LoopEvents events(*s);
  // The dig step sets IsActive and runs the growth-loop update in the same pass, so the event has
  // been raised by the time the wait ends.
  TickUntil(*s, [&] { return bottom->IsActive; });
  ASSERT_EQ(events.formed.size(), 1u);
  EXPECT_GT(deposit.GrowthRate, FixedQ16::Zero);
  // The update only sets the rate; the outline grows in the tick's own deposit step, hence the
  // further ticks before the radius is compared.
  const FixedQ16 radius = deposit.Radius;
  for (int i = 0; i < 16; ++i) s->Tick();
  EXPECT_GT(deposit.Radius, radius);
  EXPECT_TRUE(deposit.IsGrowing());
}

}  // namespace
}  // namespace simulation
