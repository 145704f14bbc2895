/*
 * Converts fixed-point spans to new float vectors, and sums two arrays in place, returning one of
 * the caller's own pointers.
 */
#include "simulation/core/fixed_point_extensions.h"

namespace simulation {

std::vector<float> FixedQ16Extensions::ToFloatArray(std::span<const FixedQ16> values) {
  std::vector<float> out;
  out.reserve(values.size());
  for (const FixedQ16 v : values) out.push_back(v.ToFloat());
  return out;
}

std::vector<float> FixedQ32Extensions::ToFloatArray(std::span<const FixedQ32> values) {
  std::vector<float> out;
  out.reserve(values.size());
  for (const FixedQ32 v : values) out.push_back(v.ToFloat());
  return out;
}

std::vector<FixedQ32>* FixedQ32Extensions::AddArrays(std::vector<FixedQ32>* a,
                                                     std::vector<FixedQ32>* b) {
  // When both are null, this returns null.
  if (a == nullptr) return b;
  if (b == nullptr) return a;
  // The longer array has every index the loop visits: with sizes 3 and 5, b changes at 0 to 2 and
  // keeps 3 and 4.
  std::vector<FixedQ32>* into = a->size() >= b->size() ? a : b;
  const std::vector<FixedQ32>* from = into == a ? b : a;
  for (std::size_t i = 0; i < from->size(); ++i) (*into)[i] += (*from)[i];
  return into;
}

}  // namespace simulation
