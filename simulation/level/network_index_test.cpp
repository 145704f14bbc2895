// The index keeps its last walk of each kind's cells; a long-lived index must give exactly what a
// fresh one gives for the same look-up (the same candidates in the same order), however the
// look-ups repeat, grow, move and interleave with new nodes, links and deposits.
//
// And the index against plain walks over the lists: every node, deposit and link that may lie
// within reach of a point is among the look-up's candidates, and each comes once, wherever the
// objects and the point lie: inside the play area, on its edges, in the margin around it, and
// far outside (where every look-up gives everything).

#include "simulation/level/network_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_state.h"
#include "testing/simulation/model_test_context.h"
#include "testing/simulation/network_fixture.h"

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

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

bool Within(int64_t a, int64_t b, int64_t reach) { return std::llabs(a - b) <= reach; }

// The ids visited, sorted; a second visit of one id fails the test.
template <typename Look>
std::vector<int32_t> Visited(Look&& look, const std::string& where) {
  std::vector<int32_t> ids;
  look([&](int32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << where << ": an id twice";
  return ids;
}

void ExpectAmong(const std::vector<int32_t>& expected, const std::vector<int32_t>& visited,
                 const std::string& what) {
  for (const int32_t id : expected) {
    EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), id)) << what << " " << id;
  }
}

// Checks the three look-ups at points across the play area and its margin (and beyond), for
// several reaches, against the plain tests of every object.
void ExpectCandidatesCoverTheWalks(const LevelConfig& c, LevelState& state) {
  NetworkIndex index(c);
  const int64_t w = c.HalfWidth.raw;
  const int64_t d = c.Depth.raw;
  const int64_t unit = FixedQ16::One.raw;
  const std::vector<int64_t> reaches = {0, unit, 20 * unit, 300 * unit};
  for (int64_t x = -w - 1200 * unit; x <= w + 1200 * unit; x += 37 * unit) {
    for (int64_t y = -1200 * unit; y <= d + 1200 * unit; y += 41 * unit) {
      for (const int64_t r : reaches) {
        const FixedVector2 p(FixedQ16::FromRaw(static_cast<int32_t>(x)),
                             FixedQ16::FromRaw(static_cast<int32_t>(y)));
        const FixedQ16 reach = FixedQ16::FromRaw(static_cast<int32_t>(r));
        const std::string where =
            "at (" + p.X.ToString() + ", " + p.Y.ToString() + "), reach " + reach.ToString();
        SCOPED_TRACE(where);
        std::vector<int32_t> nodes;
        for (std::size_t i = 0; i < state.Nodes.size(); ++i) {
          const FixedVector2 q = state.Nodes[i]->Position;
          if (Within(q.X.raw, x, r) && Within(q.Y.raw, y, r))
            nodes.push_back(static_cast<int32_t>(i));
        }
        ExpectAmong(nodes,
                    Visited([&](auto visit) { index.ForNodesNear(state, p, reach, visit); }, where),
                    "node");
        std::vector<int32_t> stores;
        for (std::size_t i = 0; i < state.Stores.size(); ++i) {
          const FixedVector2 q = state.Stores[i]->Position;
          if (Within(q.X.raw, x, r) && Within(q.Y.raw, y, r))
            stores.push_back(static_cast<int32_t>(i));
        }
        ExpectAmong(
            stores,
            Visited([&](auto visit) { index.ForStoresNear(state, p, reach, visit); }, where),
            "deposit");
        std::vector<int32_t> links;
        for (std::size_t i = 0; i < state.Links.size(); ++i) {
          const FixedVector2 a = state.Links[i]->From->Position;
          const FixedVector2 b = state.Links[i]->To->Position;
          const bool nearX =
              std::min(a.X.raw, b.X.raw) - r <= x && x <= std::max(a.X.raw, b.X.raw) + r;
          const bool nearY =
              std::min(a.Y.raw, b.Y.raw) - r <= y && y <= std::max(a.Y.raw, b.Y.raw) + r;
          if (nearX && nearY) links.push_back(static_cast<int32_t>(i));
        }
        ExpectAmong(links,
                    Visited([&](auto visit) { index.ForLinksNear(state, p, reach, visit); }, where),
                    "link");
      }
    }
  }
}

TEST(NetworkIndexCellsTest, CandidatesHoldEveryObjectWithinReachInsideAndAroundThePlayArea) {
  struct Case {
    const char* name;
    bool farNode;  // one node far beyond the margin: from then on every look-up gives everything
  };
  for (const Case& test :
       {Case{"inside and in the margin", false}, Case{"and far outside", true}}) {
    SCOPED_TRACE(test.name);
    NetworkLevel level;
    const LevelConfig& c = level.Config();
    const double w = c.HalfWidth.ToDouble();
    const double d = c.Depth.ToDouble();
    // Deposits inside, on the edges and in the margin on every side.
    for (const FixedVector2 at : {P(0, d / 2), P(-w, 0), P(w, d), P(-w - 500, d / 3),
                                  P(w + 900, -700), P(w / 3, d + 1000), P(-w / 2, -1000)}) {
      level.AddStore(at, I(10));
    }
    auto s = level.Build();
    const std::vector<FixedVector2> positions = {
        P(0, 20),           P(-w, 0),         P(w, d),           P(w - 0.5, d - 0.5),
        P(-w - 1, -1),      P(w + 1, d + 1),  P(-w - 1000, 40),  P(w + 1000, d / 2),
        P(10, -1000),       P(-30, d + 1000), P(-w - 999, -999), P(w + 300, d + 300),
        P(-w + 31.9, 32.1), P(w / 4, d / 4)};
    for (const FixedVector2 at : positions) s->CreateNode(at);
    if (test.farNode) s->CreateNode(P(w + 5000, d / 2));
    // Links between neighbours of the list: inside, across an edge, wholly in the margin.
    LevelState& state = s->LevelState();
    const auto count = static_cast<int32_t>(state.Nodes.size());
    for (int32_t i = 0; i + 1 < count; ++i) {
      state.Links.push_back(std::make_unique<LevelLink>(
          s.get(), i, i + 1, static_cast<int32_t>(state.Links.size()), true, 0));
    }
    ExpectCandidatesCoverTheWalks(c, state);
  }
}

}  // namespace
}  // namespace simulation
