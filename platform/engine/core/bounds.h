#pragma once

// An axis-aligned box by centre and extents (half sizes), as renderers and meshes report theirs.
//
//   Bounds b({0, 0, 0}, {2, 2, 0});         // centre and size
//   b.Encapsulate({3, 0, 0});               // grows to hold the point
//   b.Contains({0.5f, 0.5f, 0});            // true

#include <algorithm>

#include "platform/engine/core/vector3.h"

namespace platform::engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size)
      : center(center_), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

  constexpr Vector3 size() const { return {extents.x * 2.0f, extents.y * 2.0f, extents.z * 2.0f}; }
  void SetSize(Vector3 s) { extents = s * 0.5f; }
  constexpr Vector3 min() const {
    return {center.x - extents.x, center.y - extents.y, center.z - extents.z};
  }
  constexpr Vector3 max() const {
    return {center.x + extents.x, center.y + extents.y, center.z + extents.z};
  }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }

  // Edges included.
  constexpr bool Contains(Vector3 p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& o) const {
    const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
  }
  void Encapsulate(Vector3 p) {
    const Vector3 lo = min();
    const Vector3 hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  void Encapsulate(const Bounds& o) {
    Encapsulate(o.min());
    Encapsulate(o.max());
  }
  // Grows every side by half the amount.
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }

  friend bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace platform::engine
