#pragma once

// The flow step's evening-out of links in lanes: groups of up to four links that share no node,
// each link between two nodes with no option on and cold meters (its first limit is then the
// first capacity itself and no meter is exchanged). Within a group no link sees another's
// result, so the lanes of a group may run side by side; the groups run in order. There is a
// portable form and, on processors with AVX2, a vector form; both leave the same amounts, bit
// for bit, as the flow rule gives link by link. Internal to the flow step (and its tests).
//
//   link_flow_lanes::Group group{};  // lanes 0..3: the amounts of each link's two nodes
//   link_flow_lanes::EvenOutPortable(&group, 1, settings);

#include <cstddef>
#include <cstdint>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"

namespace simulation::link_flow_lanes {

inline constexpr std::size_t kLanes = 4;

// Every lane names three distinct amounts (a lane that carries no link names scratch ones); no
// amount is named by two lanes of a group.
struct Group {
  ContentPair* From[kLanes];
  ContentPair* To[kLanes];
  // Where the lane shows what moved.
  ContentPair* Link[kLanes];
  // The link's capacities per tick as raw FixedQ16 values: the first kind's before the carry,
  // and the second kind's. Each is held in 64 bits, as the amounts are, so that the vector
  // form reads two lanes' four as one block laid out like their amounts.
  struct Caps {
    int64_t First;
    int64_t Second;
  };
  Caps Cap[kLanes];
};

struct Settings {
  FixedQ16 CarryFactor;
  // A start node left below these is emptied of that kind.
  FixedQ32 ResidualFirst;
  FixedQ32 ResidualSecond;
};

// For each group in order and each of its lanes: dA and dB, half the differences of the two
// nodes' amounts (as FixedQ16); when both are 0 the lane shows nothing and changes nothing;
// otherwise tB = dB clamped to +-Cap.Second, limA = Cap.First + CarryFactor x |tB|, tA = dA
// clamped to +-limA, To gains (tA, tB) widened, From loses them and is emptied of a kind left
// below its residual, and the lane shows (tA, tB).
using EvenOutFunction = void (*)(const Group* groups, std::size_t count, const Settings& settings);

void EvenOutPortable(const Group* groups, std::size_t count, const Settings& settings);

// The vector form, or null when this build or processor has none.
EvenOutFunction EvenOutVector();

}  // namespace simulation::link_flow_lanes
