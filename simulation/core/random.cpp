/*
 * Turns one generator draw into an index for the pick templates, which pass in only an element
 * count. Both forms check the count, return early on zero, draw once between 0 and count - 1, and
 * hand the index to a shared finish that steps before it checks, so a rejected index has still
 * advanced the generator twice.
 */
#include "simulation/core/random.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace simulation {

namespace {

int32_t CheckedCount(std::size_t count) {
  // Compared as size_t, before the cast: 2147483647 passes, while 2147483648 throws instead of
  // narrowing to a negative count.
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error("Random: cannot pick from " + std::to_string(count) + " elements");
  }
  return static_cast<int32_t>(count);
}

// The second step of a pick, then the index, which must lie in the input.
int32_t FinishPick(LcgRandom& random, int32_t index, int32_t count) {
  random.Step();
  if (index < 0 || index >= count) {
    throw std::out_of_range("Random: drew index " + std::to_string(index) + " for " +
                            std::to_string(count) + " elements");
  }
  return index;
}

}  // namespace

int32_t Random::PickIndexFromList(LcgRandom& random, std::size_t count) {
  const int32_t n = CheckedCount(count);
  if (n == 0) return -1;
  const int32_t index = random.NextInt(0.0f, static_cast<float>(n - 1));
  return FinishPick(random, index, n);
}

int32_t Random::PickIndexFromSequence(LcgRandom& random, std::size_t count) {
  const int32_t n = CheckedCount(count);
  if (n == 0) return -1;
  const int32_t index = random.RangeInt(FixedQ16::Zero, FixedQ16::FromInt(n) - FixedQ16::One);
  return FinishPick(random, index, n);
}

}  // namespace simulation
