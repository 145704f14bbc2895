#pragma once

// The engine's cosmetic random generator (presentation only; the simulation has its own seeded
// generator). xorshift128, seeded from the engine's configuration.
//
//   float pitch = Random::Range(0.8f, 1.2f);   // both ends included
//   int pick = Random::Range(0, count);        // upper bound excluded

#include <array>
#include <cstdint>

namespace platform::engine {

// The generator itself, for code that needs one of its own (the online campaign set-up screen).
class XorShift128 {
 public:
  explicit XorShift128(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  // [0, 1], both ends included.
  float NextFloat01();
  float Range(float minInclusive, float maxInclusive);
  // [min, max); min when max <= min.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Moves on as `count` draws would (each NextUInt, NextFloat01, float Range and int Range over
  // more than one value is one draw), for a view that keeps the draws' order but makes their
  // results later or never.
  void Discard(uint64_t count);

 private:
  std::array<uint32_t, 4> s_{};
};

class Random {
 public:
  static void InitState(int32_t seed);
  static float value();
  static float Range(float minInclusive, float maxInclusive);
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
};

}  // namespace platform::engine
