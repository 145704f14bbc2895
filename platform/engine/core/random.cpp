/*
 * Produces xorshift128 numbers and maps them to floats and ints. The static Random calls all draw
 * from the current engine's one generator, so each draw shifts what later callers get, and
 * InitState restarts the sequence for all of them.
 */
#include "platform/engine/core/random.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {

void XorShift128::Seed(uint32_t seed) {
  // The usual linear spread of one seed word over the four state words.
  s_[0] = seed;
  for (std::size_t i = 1; i < s_.size(); ++i) s_[i] = 1812433253u * s_[i - 1] + 1u;
  // An all-zero state would produce zeros for ever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[3] = 1;
}

uint32_t XorShift128::NextUInt() {
  uint32_t t = s_[0];
  t ^= t << 11;
  t ^= t >> 8;
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t;
  return s_[3];
}

void XorShift128::Discard(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) NextUInt();
}

// The low 23 bits fit a float exactly, and dividing by the largest such value makes 1 reachable.
float XorShift128::NextFloat01() {
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float XorShift128::Range(float minInclusive, float maxInclusive) {
  const float t = NextFloat01();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

int32_t XorShift128::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span can reach 4294967295, too wide for int32_t, hence the 64-bit steps. For Range(-5, 5)
  // the span is 10, and a draw of 27 gives offset 7 and result 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                              static_cast<int64_t>(minInclusive));
  const uint64_t offset = static_cast<uint64_t>(NextUInt()) % span;
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(offset));
}

void Random::InitState(int32_t seed) {
  Engine::current().random().Seed(static_cast<uint32_t>(seed));
}
float Random::value() { return Engine::current().random().NextFloat01(); }
float Random::Range(float minInclusive, float maxInclusive) {
  return Engine::current().random().Range(minInclusive, maxInclusive);
}
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  return Engine::current().random().Range(minInclusive, maxExclusive);
}

}  // namespace platform::engine
