#pragma once

// A clamp with two pairs of bounds, chosen by which side of a pivot the value lies on.

namespace frontend {

struct ComparableExtensions {
  // Below the pivot: low when the value is below low, high when above high. At or above it:
  // low when below low2, high when above high2. Otherwise the value itself. Only T's own
  // comparisons of the value with each bound are used.
  template <typename T>
  static T ClampAroundPivot(const T& value, const T& low, const T& high, const T& pivot,
                            const T& low2, const T& high2) {
    if (value < pivot) {
      if (value < low) return low;
      if (value > high) return high;
      return value;
    }
    if (value < low2) return low;
    if (value > high2) return high;
    return value;
  }
};

}  // namespace frontend
