#pragma once

// A small generator of drawn test cases, apart from the game's own random source so that the
// tests never depend on what they check: one 64-bit linear congruential step, whose upper half
// gives the drawn bits. The same seed draws the same cases on every build.
//
//   CaseRandom random{17};
//   const uint32_t pick = random.Next() % 8;
//   const int32_t raw = random.Raw(-20000, 65536);  // both ends included, any int32 range
//   const uint64_t mantissa = random.Bits(61);      // up to 64 drawn bits

#include <cstdint>

namespace simulation::testing_support {

struct CaseRandom {
  uint64_t state = 0;

  // 32 drawn bits.
  constexpr uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state >> 32);
  }

  // 64 drawn bits, from two steps.
  constexpr uint64_t Next64() {
    const uint64_t high = Next();
    return (high << 32) | Next();
  }

  // Values in [0, 2^bits): none for bits <= 0, all 64 for bits >= 64.
  constexpr uint64_t Bits(int bits) {
    return bits <= 0 ? 0 : bits >= 64 ? Next64() : Next64() >> (64 - bits);
  }

  // Values in [low, high], low <= high. The span is counted in 64 bits, so that any int32 range
  // works, the whole of it included.
  constexpr int32_t Raw(int32_t low, int32_t high) {
    const uint64_t span = static_cast<uint64_t>(int64_t{high} - low) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(Next64() % span));
  }
};

}  // namespace simulation::testing_support
