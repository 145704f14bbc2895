// The index keeps its last walk of each kind's cells; a long-lived index must give exactly what a
// fresh one gives for the same look-up (the same candidates in the same order), however the
// look-ups repeat, grow, move and interleave with new nodes, links and deposits.

#include "simulation/level/network_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "testing/simulation/model_test_context.h"

namespace simulation {
namespace {

enum class Kind { Nodes, Links, Stores };

std::vector<int32_t> LookUp(NetworkIndex& index, const LevelState& state, Kind kind,
                            FixedVector2 point, FixedQ16 reach) {
  std::vector<int32_t> ids;
  const auto give = [&ids](int32_t id) { ids.push_back(id); };
  switch (kind) {
    case Kind::Nodes:
      index.ForNodesNear(state, point, reach, give);
      break;
    case Kind::Links:
      index.ForLinksNear(state, point, reach, give);
      break;
    case Kind::Stores:
      index.ForStoresNear(state, point, reach, give);
      break;
  }
  return ids;
}

class NetworkIndexTest : public ::testing::Test {
 protected:
  // Points over the play area (200 x 80) and a little beyond it.
  FixedVector2 RandomPoint() {
    return FixedVector2(random_.NextFixed(FixedQ16::FromInt(-120), FixedQ16::FromInt(120)),
                        random_.NextFixed(FixedQ16::FromInt(-10), FixedQ16::FromInt(95)));
  }
  void AddNetwork(int nodes, int links, int stores) {
    for (int i = 0; i < nodes; ++i) context_.AddNode(RandomPoint());
    const auto count = static_cast<int32_t>(context_.State().Nodes.size());
    for (int i = 0; i < links; ++i) {
      context_.AddLink(random_.NextIntBelow(count), random_.NextIntBelow(count));
    }
    for (int i = 0; i < stores; ++i) context_.AddStore(RandomPoint(), FixedQ16::FromInt(5));
  }
  // The look-up of a fresh index, which has walked nothing before.
  std::vector<int32_t> Fresh(Kind kind, FixedVector2 point, FixedQ16 reach) {
    NetworkIndex fresh(context_.Config());
    return LookUp(fresh, context_.State(), kind, point, reach);
  }

  ModelTestContext context_;
  LcgRandom random_ = LcgRandom::Create(14);
};

TEST_F(NetworkIndexTest, KeptWalksGiveWhatAFreshIndexGives) {
  NetworkIndex kept(context_.Config());
  AddNetwork(30, 40, 6);
  for (int round = 0; round < 60; ++round) {
    // Every few rounds the lists grow, which changes the cells.
    if (round % 7 == 3) AddNetwork(2, 3, 1);
    const FixedVector2 point = RandomPoint();
    FixedQ16 reach = random_.NextFixed(FixedQ16::Zero, FixedQ16::FromInt(80));
    for (const Kind kind : {Kind::Nodes, Kind::Links, Kind::Stores}) {
      // The same place asked again with a slowly growing reach (as a growing deposit asks),
      // then once from a point nearby.
      for (int again = 0; again < 4; ++again) {
        const FixedQ16 r = reach + FixedQ16::FromRaw(again * 40000);
        EXPECT_EQ(LookUp(kept, context_.State(), kind, point, r), Fresh(kind, point, r))
            << "round " << round << " kind " << static_cast<int>(kind) << " again " << again;
      }
      const FixedVector2 nearby(point.X + FixedQ16::FromInt(3), point.Y);
      EXPECT_EQ(LookUp(kept, context_.State(), kind, nearby, reach), Fresh(kind, nearby, reach))
          << "round " << round << " kind " << static_cast<int>(kind) << " nearby";
    }
    reach = reach + FixedQ16::One;
  }
}

TEST_F(NetworkIndexTest, ALookUpFromInsideAVisitGivesTheSameCandidates) {
  NetworkIndex kept(context_.Config());
  AddNetwork(30, 40, 6);
  const LevelState& state = context_.State();
  const FixedVector2 point(FixedQ16::Zero, FixedQ16::FromInt(40));
  const FixedQ16 reach = FixedQ16::FromInt(60);
  for (const Kind kind : {Kind::Nodes, Kind::Links, Kind::Stores}) {
    const std::vector<int32_t> expected = Fresh(kind, point, reach);
    ASSERT_FALSE(expected.empty());
    std::vector<int32_t> outer;
    std::vector<std::vector<int32_t>> inner;
    const auto visit = [&](int32_t id) {
      outer.push_back(id);
      if (outer.size() <= 2) inner.push_back(LookUp(kept, state, kind, point, reach));
    };
    switch (kind) {
      case Kind::Nodes:
        kept.ForNodesNear(state, point, reach, visit);
        break;
      case Kind::Links:
        kept.ForLinksNear(state, point, reach, visit);
        break;
      case Kind::Stores:
        kept.ForStoresNear(state, point, reach, visit);
        break;
    }
    EXPECT_EQ(outer, expected);
    for (const auto& ids : inner) EXPECT_EQ(ids, expected);
    // And the kept walk still holds afterwards.
    EXPECT_EQ(LookUp(kept, state, kind, point, reach), expected);
  }
}

}  // namespace
}  // namespace simulation
