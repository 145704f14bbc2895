#pragma once

// Two amounts of content, one per kind: what deposits, nodes, links, storage, depots, joins,
// wagons and markets hold.

#include "simulation/core/fixed_point.h"

namespace simulation {

struct ContentPair {
  // The first kind: what a deposit is generated with, what markets buy.
  FixedQ32 First;
  // The second kind: made only by conversion; markets with an inlet take it up.
  FixedQ32 Second;

  static const ContentPair Zero;

  constexpr ContentPair() = default;
  constexpr ContentPair(FixedQ32 first, FixedQ32 second) : First(first), Second(second) {}
  static constexpr ContentPair FromFirst(FixedQ32 a) { return {a, FixedQ32::Zero}; }
  static constexpr ContentPair FromSecond(FixedQ32 a) { return {FixedQ32::Zero, a}; }

  friend constexpr ContentPair operator+(ContentPair a, ContentPair b) {
    return {a.First + b.First, a.Second + b.Second};
  }
  friend constexpr ContentPair operator-(ContentPair a, ContentPair b) {
    return {a.First - b.First, a.Second - b.Second};
  }
  friend constexpr ContentPair operator*(ContentPair a, FixedQ32 k) {
    return {a.First * k, a.Second * k};
  }
  constexpr ContentPair& operator+=(ContentPair b) { return *this = *this + b; }
  constexpr ContentPair& operator-=(ContentPair b) { return *this = *this - b; }
  friend constexpr bool operator==(ContentPair, ContentPair) = default;
};

inline constexpr ContentPair ContentPair::Zero{};

}  // namespace simulation
