#pragma once

// Sequence and array helpers over fixed-point values.

#include <cstdint>
#include <ranges>
#include <span>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

struct FixedQ16Extensions {
  // Wrapping 32-bit sum in element order; Zero for an empty sequence.
  template <std::ranges::input_range R>
  static FixedQ16 Sum(const R& values) {
    FixedQ16 sum = FixedQ16::Zero;
    for (const FixedQ16 v : values) sum += v;
    return sum;
  }
  static std::vector<float> ToFloatArray(std::span<const FixedQ16> values);
  // Each int taken as a raw value.
  template <std::ranges::input_range R>
  static std::vector<FixedQ16> ToConvertedArray(const R& raws) {
    std::vector<FixedQ16> out;
    for (const int32_t r : raws) out.push_back(FixedQ16::FromRaw(r));
    return out;
  }
};

struct FixedQ32Extensions {
  // Wrapping 64-bit sum in element order; Zero for an empty sequence.
  template <std::ranges::input_range R>
  static FixedQ32 Sum(const R& values) {
    FixedQ32 sum = FixedQ32::Zero;
    for (const FixedQ32 v : values) sum += v;
    return sum;
  }
  static std::vector<float> ToFloatArray(std::span<const FixedQ32> values);
  // Adds the shorter array element by element into the longer one (into a when the lengths
  // are equal) and returns the array that changed; when one is absent, returns the other.
  static std::vector<FixedQ32>* AddArrays(std::vector<FixedQ32>* a, std::vector<FixedQ32>* b);
};

}  // namespace simulation
