// The flow step in lanes against the flow link by link: the vector form of a group against the
// portable one, and whole networks stepped both ways, with the cases that send a tick back to
// link by link (a warm node, an option) and those that build the lanes again (an abandoned
// link, an upgrade).

#include "simulation/level/link_flow_lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "testing/simulation/case_random.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers
using Steps = LevelSimulationInternals;
using link_flow_lanes::Group;
using link_flow_lanes::kLanes;

// An amount near `around` (raw FixedQ32), give or take `spread` raw units of FixedQ16, with
// low bits of its own: the flow never touches them.
FixedQ32 Near(CaseRandom& random, int64_t around, int32_t spread) {
  return FixedQ32::FromRaw(around + int64_t{random.Raw(-spread, spread)} * 65536 +
                           random.Raw(0, 65535));
}

struct KernelCase {
  std::string name;
  int64_t around;  // the amounts, raw
  int32_t spread;  // raw FixedQ16 units around it
  bool second;     // whether the second kind is there
  int32_t capLow;  // the capacities drawn from [capLow, capHigh] raw
  int32_t capHigh;
  // Every stillEvery-th group (none for 0) has equal amounts at both ends of each lane.
  std::size_t stillEvery = 0;
  // First capacities of 0: the first kind moves by the carry alone.
  bool carryAlone = false;
  // The lanes (a bit each) whose ends hold the same second kind: none of it moves there, and
  // none is carried.
  unsigned sameSecond = 0;
};

TEST(LinkFlowLanesTest, TheVectorFormLeavesWhatThePortableOneLeaves) {
  const link_flow_lanes::EvenOutFunction vector = link_flow_lanes::EvenOutVector();
  if (vector == nullptr) GTEST_SKIP() << "no vector form on this processor";
  const KernelCase cases[] = {
      {"near the residual, nothing or crumbs", 3276 * 65536, 4, true, 0, 65536},
      {"nodes within two raw units move nothing", 1LL << 36, 1, true, 0, 65536},
      {"large differences are capped", 1LL << 36, 1 << 22, true, 0, 1 << 20},
      {"no second kind", 1LL << 36, 1 << 22, false, 0, 1 << 20},
      {"negative capacities turn the clamps around", 1LL << 36, 1 << 22, true, -(1 << 20), 0},
      {"amounts and limits that wrap", 0, INT32_MAX, true, INT32_MIN, INT32_MAX},
      {"groups with nothing to move among groups that move", 1LL << 36, 1 << 22, true, 0, 1 << 20,
       2},
      {"nothing to move anywhere", 1LL << 36, 1 << 22, true, 0, 1 << 20, 1},
      {"the first kind moves by the carry alone", 1LL << 36, 1 << 22, true, 0, 1 << 20, 0, true},
      {"the second kind moves in lanes 2 and 3 alone", 1LL << 36, 1 << 22, true, 0, 1 << 20, 0,
       false, 0b0011},
      {"the second kind moves in lanes 0 and 1 alone", 1LL << 36, 1 << 22, true, 0, 1 << 20, 0,
       false, 0b1100},
  };
  const link_flow_lanes::Settings settings{Q(0.5), FixedQ32::FromDouble(0.05),
                                           FixedQ32::FromDouble(0.025)};
  CaseRandom random{41};
  for (const KernelCase& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr std::size_t kGroups = 64;
    // Each group's lanes have amounts of their own; both forms start from the same ones.
    std::vector<ContentPair> portable(kGroups * kLanes * 3);
    for (ContentPair& pair : portable) {
      pair.First = Near(random, c.around, c.spread);
      pair.Second = c.second ? Near(random, c.around, c.spread) : FixedQ32::Zero;
    }
    // Equal FixedQ16 views at both ends; the link still shows what was drawn for it, and a lane
    // that moves nothing must clear it.
    for (std::size_t g = 0; c.stillEvery != 0 && g < kGroups; g += c.stillEvery) {
      for (std::size_t k = 0; k < kLanes; ++k) {
        ContentPair* const at = &portable[(g * kLanes + k) * 3];
        at[1] = ContentPair(FixedQ32::FromRaw((at[0].First.raw & ~int64_t{0xFFFF}) + 0x1234),
                            FixedQ32::FromRaw(at[0].Second.raw | 0xFFFF));
      }
    }
    for (std::size_t g = 0; g < kGroups; ++g) {
      for (std::size_t k = 0; k < kLanes; ++k) {
        ContentPair* const at = &portable[(g * kLanes + k) * 3];
        if ((c.sameSecond >> k & 1) != 0) at[1].Second = at[0].Second;
      }
    }
    std::vector<ContentPair> vectored = portable;
    const auto groupsOver = [&](std::vector<ContentPair>& amounts, CaseRandom draws) {
      std::vector<Group> groups(kGroups);
      for (std::size_t g = 0; g < kGroups; ++g) {
        for (std::size_t k = 0; k < kLanes; ++k) {
          ContentPair* const at = &amounts[(g * kLanes + k) * 3];
          groups[g].From[k] = at;
          groups[g].To[k] = at + 1;
          groups[g].Link[k] = at + 2;
          groups[g].Cap[k].First = c.carryAlone ? 0 : draws.Raw(c.capLow, c.capHigh);
          groups[g].Cap[k].Second = draws.Raw(c.capLow, c.capHigh);
        }
      }
      return groups;
    };
    const std::vector<Group> portableGroups = groupsOver(portable, random);
    const std::vector<Group> vectorGroups = groupsOver(vectored, random);
    random.Next();
    link_flow_lanes::EvenOutPortable(portableGroups.data(), kGroups, settings);
    vector(vectorGroups.data(), kGroups, settings);
    for (std::size_t i = 0; i < portable.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(vectored[i].First.raw, portable[i].First.raw);
      EXPECT_EQ(vectored[i].Second.raw, portable[i].Second.raw);
    }
  }
}

// Two copies of one level with a mesh of links below one attachment, dug through: one flows in
// lanes, the other link by link.
struct TwinNetworks {
  std::unique_ptr<LevelSimulation> lanes;
  std::unique_ptr<LevelSimulation> plain;
  LevelConfig config;

  explicit TwinNetworks(LevelConfig c = NetworkConfig()) : config(std::move(c)) {
    lanes = Build();
    plain = Build();
  }

  std::unique_ptr<LevelSimulation> Build() {
    NetworkLevel level(config);
    auto s = level.Build();
    s->LevelState().Money = M(1000000);
    LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
    // Three rows fanning out, each node joined to two below it: links share nodes on both
    // sides, as a player's network does.
    std::vector<LevelNode*> row{&root};
    for (int depth = 1; depth <= 3; ++depth) {
      std::vector<LevelNode*> next;
      for (int i = 0; i <= depth; ++i) {
        const double x = (i - depth / 2.0) * 26;
        LevelLink* link = BuildLink(*s, *row[PrimaryOf(i, row.size())], P(x, 24.0 * depth));
        EXPECT_NE(link, nullptr);
        if (link == nullptr) return s;
        next.push_back(link->To);
      }
      // Every node but the outer ones also hangs from its other upper neighbour.
      for (std::size_t i = 1; i < next.size(); ++i) {
        if (i - 1 != PrimaryOf(static_cast<int>(i), row.size())) {
          BuildLinkBetween(*s, *row[i - 1], *next[i]);
        }
      }
      TickUntil(*s, [&] {
        for (const auto& l : s->LevelState().Links) {
          if (!l->IsAbandoned() && !l->IsActive) return false;
        }
        return true;
      });
      row = next;
    }
    // One more tick: the dig step then knows the network is dug through.
    s->Tick();
    return s;
  }

  // The upper node a node of the next row is dug from: the one above it, the last for the
  // last (no two links cross).
  static std::size_t PrimaryOf(int i, std::size_t rowSize) {
    return std::min(static_cast<std::size_t>(i), rowSize - 1);
  }

  static void BuildLinkBetween(LevelSimulation& s, LevelNode& from, LevelNode& to) {
    EXPECT_TRUE(s.BuildLinkFromNode(from, to.Position).Accepted());
  }

  // The same drawn amounts, cold meters and no options in both.
  void Fill(CaseRandom& random, bool second) {
    CaseRandom again = random;
    FillOne(*lanes, random, second);
    FillOne(*plain, again, second);
  }
  static void FillOne(LevelSimulation& s, CaseRandom& random, bool second) {
    for (const auto& node : s.LevelState().Nodes) {
      node->Contents.First = Near(random, int64_t{random.Raw(0, 40)} << 32, 3);
      node->Contents.Second = second && random.Next() % 2 == 0
                                  ? Near(random, int64_t{random.Raw(0, 5)} << 32, 3)
                                  : FixedQ32::Zero;
      node->Meter = FixedQ16::Zero;
      node->IsOptionOn = false;
    }
  }

  void ExpectSame() const {
    const LevelState& a = lanes->LevelState();
    const LevelState& b = plain->LevelState();
    ASSERT_EQ(a.Nodes.size(), b.Nodes.size());
    ASSERT_EQ(a.Links.size(), b.Links.size());
    for (std::size_t i = 0; i < a.Nodes.size(); ++i) {
      SCOPED_TRACE("node " + std::to_string(i));
      EXPECT_EQ(a.Nodes[i]->Contents, b.Nodes[i]->Contents);
      EXPECT_EQ(a.Nodes[i]->Meter, b.Nodes[i]->Meter);
    }
    for (std::size_t i = 0; i < a.Links.size(); ++i) {
      SCOPED_TRACE("link " + std::to_string(i));
      EXPECT_EQ(a.Links[i]->Contents, b.Links[i]->Contents);
    }
  }
};

struct NetworkCase {
  std::string name;
  bool second;
  bool negativeSecondRate;
};

TEST(LinkFlowLanesTest, ANetworkFlowsInLanesAsItDoesLinkByLink) {
  const NetworkCase cases[] = {
      {"the first kind alone", false, false},
      {"both kinds", true, false},
      {"a negative second rate", true, true},
  };
  if (link_flow_lanes::EvenOutVector() == nullptr) GTEST_SKIP() << "no lanes on this processor";
  for (const NetworkCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelConfig config = NetworkConfig();
    if (c.negativeSecondRate) {
      for (FixedQ16& rate : config.LinkSecondRateByLevel) rate = -rate;
    }
    TwinNetworks twins(config);
    ASSERT_GE(twins.lanes->LevelState().Links.size(), 12u);
    CaseRandom random{7};
    twins.Fill(random, c.second);
    // Until the nodes have evened out, with every kind of step on the way.
    for (int step = 0; step < 200; ++step) {
      ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
      Steps::StepLinkFlowLinkByLink(*twins.plain);
    }
    twins.ExpectSame();
  }
}

TEST(LinkFlowLanesTest, AWarmNodeOrAnOptionSendsTheTickLinkByLink) {
  if (link_flow_lanes::EvenOutVector() == nullptr) GTEST_SKIP() << "no lanes on this processor";
  TwinNetworks twins;
  CaseRandom random{9};
  twins.Fill(random, true);
  ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
  Steps::StepLinkFlowLinkByLink(*twins.plain);
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option);
    for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
      LevelNode& node = *s->LevelState().Nodes[3];
      if (option) {
        node.Meter = FixedQ16::Zero;
        node.IsOptionOn = true;
      } else {
        node.Meter = Q(0.6);
      }
    }
    EXPECT_FALSE(Steps::StepLinkFlowInLanes(*twins.lanes));
    Steps::StepLinkFlow(*twins.lanes);
    Steps::StepLinkFlowLinkByLink(*twins.plain);
    twins.ExpectSame();
  }
}

TEST(LinkFlowLanesTest, AnAbandonedOrUpgradedLinkBuildsTheLanesAgain) {
  if (link_flow_lanes::EvenOutVector() == nullptr) GTEST_SKIP() << "no lanes on this processor";
  TwinNetworks twins;
  CaseRandom random{11};
  twins.Fill(random, true);
  ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
  Steps::StepLinkFlowLinkByLink(*twins.plain);
  // An abandoned link keeps what it showed and carries nothing more.
  for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
    s->LevelState().Links[4]->Mark();
  }
  const ContentPair shown = twins.lanes->LevelState().Links[4]->Contents;
  for (int step = 0; step < 5; ++step) {
    ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
    Steps::StepLinkFlowLinkByLink(*twins.plain);
  }
  EXPECT_EQ(twins.lanes->LevelState().Links[4]->Contents, shown);
  twins.ExpectSame();
  // An upgrade leaves the flow while it runs and comes back at the next level's capacities.
  for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
    ASSERT_TRUE(s->UpgradeLink(*s->LevelState().Links[2]).Accepted());
  }
  LevelLink& upgraded = *twins.lanes->LevelState().Links[2];
  twins.Fill(random, true);
  while (upgraded.IsUpgrading) {
    for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) Steps::StepLinkUpgrades(*s);
    Steps::StepLinkFlow(*twins.lanes);
    Steps::StepLinkFlowLinkByLink(*twins.plain);
  }
  EXPECT_EQ(upgraded.Level, 1);
  for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) Steps::StepLinkUpgrades(*s);
  ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
  Steps::StepLinkFlowLinkByLink(*twins.plain);
  twins.ExpectSame();
}

TEST(LinkFlowLanesTest, ALinkOfAnotherSimulationKeepsTheFlowLinkByLink) {
  if (link_flow_lanes::EvenOutVector() == nullptr) GTEST_SKIP() << "no lanes on this processor";
  TwinNetworks twins;
  CaseRandom random{17};
  twins.Fill(random, true);
  ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
  Steps::StepLinkFlowLinkByLink(*twins.plain);
  // Link 4 would tell the other simulation of its abandonment; abandoning link 2 builds the
  // lanes again.
  twins.lanes->LevelState().Links[4]->Simulation = twins.plain.get();
  for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
    s->LevelState().Links[2]->Mark();
  }
  EXPECT_FALSE(Steps::StepLinkFlowInLanes(*twins.lanes));
  for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
    s->LevelState().Links[4]->Mark();
  }
  for (int step = 0; step < 3; ++step) {
    Steps::StepLinkFlow(*twins.lanes);
    Steps::StepLinkFlowLinkByLink(*twins.plain);
  }
  twins.ExpectSame();
}

// Where a node in lava stands to the lanes when the meter step follows a flow in them.
enum class LavaNode { NamedByTheLanes, MadeAfterTheLanes, LeftOutOfTheLanes };

TEST(LinkFlowLanesTest, TheMeterStepAfterAFlowInLanesHeatsEveryNodeInLava) {
  if (link_flow_lanes::EvenOutVector() == nullptr) GTEST_SKIP() << "no lanes on this processor";
  const struct {
    std::string name;
    LavaNode where;
  } cases[] = {
      {"a node the lanes name", LavaNode::NamedByTheLanes},
      {"a node made after the lanes were built", LavaNode::MadeAfterTheLanes},
      {"a node the lanes were built without", LavaNode::LeftOutOfTheLanes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TwinNetworks twins;
    CaseRandom random{13};
    twins.Fill(random, false);
    ASSERT_TRUE(Steps::StepLinkFlowInLanes(*twins.lanes));
    Steps::StepLinkFlowLinkByLink(*twins.plain);
    std::size_t hot = 3;
    for (LevelSimulation* s : {twins.lanes.get(), twins.plain.get()}) {
      LevelNode* node = s->LevelState().Nodes[hot].get();
      if (c.where != LavaNode::NamedByTheLanes) {
        node = s->CreateNode(P(150, 300));
        ASSERT_EQ(node->StoreId, -1);
        node->Activate();
        hot = static_cast<std::size_t>(node->Id);
      }
      // A link given up builds the lanes again, over the nodes there are by then.
      if (c.where == LavaNode::LeftOutOfTheLanes) s->LevelState().Links[4]->Mark();
      node->IsInLava = true;
    }
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE(step);
      const FlowLanes* coldLanes = Steps::StepLinkFlow(*twins.lanes);
      // A node of the lanes in lava (and, once it is warm, the flow link by link) has the meter
      // step look at every node.
      EXPECT_EQ(coldLanes == nullptr, c.where == LavaNode::NamedByTheLanes);
      Steps::StepNodeMeters(*twins.lanes, coldLanes);
      Steps::StepLinkFlowLinkByLink(*twins.plain);
      Steps::StepNodeMeters(*twins.plain);
      twins.ExpectSame();
      EXPECT_GT(twins.lanes->LevelState().Nodes[hot]->Meter, FixedQ16::Zero);
    }
  }
}

}  // namespace
}  // namespace simulation
