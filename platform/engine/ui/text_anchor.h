#pragma once

// Where text sits in its rectangle, and where a layout group puts its children.

#include <cstdint>

namespace platform::engine {

enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int32_t>(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float VerticalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int32_t>(a) / 3) * 0.5f;
}

}  // namespace platform::engine
