#pragma once

// Sampling of cubic Bézier curves and Catmull–Rom splines into point lists, for the glow-line
// shape builders. Use2D is one process-wide switch: while it is set, distances and points are
// taken in x and y only and every generated point has z = 0 (the line renderer sets it from its
// camera before each curve, and it keeps its value between calls).
//
//   std::vector<Vector3> out;
//   CurveMath::Bezier(out, 16, a, b, c1, c2, 0.0f);          // 18 points, t = 0, 1/17, ...
//   CurveMath::CatmullRomBySegments(out, points, 64, true);  // false: fewer than 4 points
//
// Main thread only: Use2D is not guarded.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/core/vector3.h"

namespace frontend {

class CurveMath {
 public:
  static inline bool Use2D = false;

  // Appends the curve from start to end at t = firstT, firstT + 1/(k+1), ... while t <= 1, with
  // k = segments clamped to 4..1024 (the running t is summed in single precision).
  static void Bezier(std::vector<platform::engine::Vector3>& out, int32_t segments,
                     platform::engine::Vector3 start, platform::engine::Vector3 end,
                     platform::engine::Vector3 control1, platform::engine::Vector3 control2,
                     float firstT);
  // Appends the spline through the points with count/k spacing in t (k = segments clamped to
  // 4..1024, count the number of spans), continued across span borders. False, with nothing
  // appended, for fewer than 4 points.
  static bool CatmullRomBySegments(std::vector<platform::engine::Vector3>& out,
                                   std::span<const platform::engine::Vector3> points,
                                   int32_t segments, bool closed);
  // Appends each span at steps of maxDistance over its length (clamped to 1/256..1). False for
  // fewer than 4 points or maxDistance <= 0.
  static bool CatmullRomByDistance(std::vector<platform::engine::Vector3>& out,
                                   std::span<const platform::engine::Vector3> points, bool closed,
                                   float maxDistance);

  static float Sqrt(float value);
  static float Distance2D(platform::engine::Vector3 a, platform::engine::Vector3 b);
  static float Distance3D(platform::engine::Vector3 a, platform::engine::Vector3 b);
  // Distance3D, or Distance2D while Use2D is set.
  static float Distance(platform::engine::Vector3 a, platform::engine::Vector3 b);
  static float Cubic(float c0, float c1, float c2, float c3, float t);
  // Parameter distances of a span: d1 below 0.0001 becomes 1, then d0 and d2 below it become d1.
  static void GuardDistances(float& d0, float& d1, float& d2);

  // The point at t of the span p1..p2 with neighbours p0 and p3.
  static platform::engine::Vector3 CatmullRomPoint(platform::engine::Vector3 p0,
                                                   platform::engine::Vector3 p1,
                                                   platform::engine::Vector3 p2,
                                                   platform::engine::Vector3 p3, float t);
};

}  // namespace frontend
