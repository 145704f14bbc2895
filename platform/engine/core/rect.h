/*
 * Keeps a rectangle as a corner and a signed size, and sorts the edges only when they are asked
 * for. Contains and Overlaps use the sorted edges, so they work for negative sizes, while equality
 * compares the raw fields and tells apart two descriptions of the same area.
 */
#pragma once

// An axis-aligned rectangle by position (its minimum corner) and size.
//
//   Rect r(0, 0, 100, 50);
//   r.Contains({10, 10});   // true

#include "platform/engine/core/vector2.h"

namespace platform::engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
  // Reversed bounds are kept as a negative size.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // With x = 20 and width = -10 the edges are 10 and 20.
  constexpr float xMin() const { return width < 0 ? x + width : x; }
  constexpr float xMax() const { return width < 0 ? x : x + width; }
  constexpr float yMin() const { return height < 0 ? y + height : y; }
  constexpr float yMax() const { return height < 0 ? y : y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }

  // Inclusive of the minimum edges, exclusive of the maximum ones.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // Rectangles that only share an edge do not overlap, but one of zero size strictly inside
  // another does.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace platform::engine
