/*
 * Turns control points into lists of points along cubic curves. The two spline samplers walk a
 * path span by span: SpanAt picks four neighbouring points, CatmullRomPoint measures and guards
 * the distances between them, and Axis evaluates each coordinate as a cubic in t. Bezier derives
 * its own coefficients instead. Results are appended, so points already in the output stay.
 */
#include "frontend/util/curve_math.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace frontend {
namespace {

using platform::engine::Vector3;

constexpr float kSmallDistance = 0.0001f;

struct Span {
  Vector3 p0, p1, p2, p3;
};

// Neighbours of span i: an open path's first span takes the last point as p0, its last spans
// repeat the last point as p3; a closed path wraps.
Span SpanAt(std::span<const Vector3> points, std::size_t i, bool closed) {
  const std::size_t n = points.size();
  const std::size_t count = closed ? n : n - 1;
  const std::size_t c = closed ? 1 : 0;
  Span s;
  // Both cases reach the last point: with n = 4, closed gives 4 - 1 and open gives 3 - 0.
  s.p0 = i == 0 ? points[count - c] : points[i - 1];
  s.p1 = points[i];
  std::size_t i2 = i + 1;
  if (closed && i2 >= n) i2 -= n;
  s.p2 = points[std::min(i2, n - 1)];
  std::size_t i3 = i + 2;
  if (closed) {
    // i is at most n - 1, so one subtraction is enough: with n = 4 and i = 3, index 5 becomes 1.
    if (i3 >= n) i3 -= n;
  } else {
    i3 = std::min(i3, n - 1);
  }
  s.p3 = points[i3];
  return s;
}

// One coordinate of the span x1..x2. t1 and t2 are the slopes at its ends, scaled by d1 so that t
// runs from 0 to 1; with all distances 1, t1 is (x2 - x0) / 2. The distances are divisors and must
// already have passed GuardDistances.
float Axis(float x0, float x1, float x2, float x3, float d0, float d1, float d2, float t) {
  const float t1 = ((x1 - x0) / d0 - (x2 - x0) / (d0 + d1) + (x2 - x1) / d1) * d1;
  const float t2 = ((x2 - x1) / d1 - (x3 - x1) / (d1 + d2) + (x3 - x2) / d2) * d1;
  const float c2 = -3.0f * x1 + 3.0f * x2 - 2.0f * t1 - t2;
  const float c3 = 2.0f * x1 - 2.0f * x2 + t1 + t2;
  return CurveMath::Cubic(x1, t1, c2, c3, t);
}

}  // namespace

float CurveMath::Sqrt(float value) { return std::sqrt(value); }

float CurveMath::Distance2D(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return Sqrt(dx * dx + dy * dy);
}

float CurveMath::Distance3D(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return Sqrt(dx * dx + dy * dy + dz * dz);
}

float CurveMath::Distance(Vector3 a, Vector3 b) {
  return Use2D ? Distance2D(a, b) : Distance3D(a, b);
}

float CurveMath::Cubic(float c0, float c1, float c2, float c3, float t) {
  return c0 + c1 * t + c2 * t * t + c3 * t * t * t;
}

void CurveMath::GuardDistances(float& d0, float& d1, float& d2) {
  // d1 is settled first because the other two copy it: 0, 0, 5 becomes 1, 1, 5.
  if (d1 < kSmallDistance) d1 = 1.0f;
  if (d0 < kSmallDistance) d0 = d1;
  if (d2 < kSmallDistance) d2 = d1;
}

Vector3 CurveMath::CatmullRomPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float d0 = Distance(p1, p0);
  float d1 = Distance(p2, p1);
  float d2 = Distance(p3, p2);
  GuardDistances(d0, d1, d2);
  Vector3 r;
  r.x = Axis(p0.x, p1.x, p2.x, p3.x, d0, d1, d2, t);
  r.y = Axis(p0.y, p1.y, p2.y, p3.y, d0, d1, d2, t);
  r.z = Use2D ? 0.0f : Axis(p0.z, p1.z, p2.z, p3.z, d0, d1, d2, t);
  return r;
}

void CurveMath::Bezier(std::vector<Vector3>& out, int32_t segments, Vector3 start, Vector3 end,
                       Vector3 control1, Vector3 control2, float firstT) {
  const int32_t k = std::clamp(segments, 4, 1024);
  const float step = 1.0f / static_cast<float>(k + 1);
  const Vector3 c = (control1 - start) * 3.0f;
  const Vector3 b = (control2 - control1) * 3.0f - c;
  // a takes what c and b leave over, so the three add up to end - start and the curve meets end at
  // t = 1.
  const Vector3 a = end - start - c - b;
  for (float t = firstT; t <= 1.0f; t += step) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    Vector3 p = start + c * t + b * t2 + a * t3;
    if (Use2D) p.z = 0.0f;
    out.push_back(p);
  }
}

bool CurveMath::CatmullRomBySegments(std::vector<Vector3>& out, std::span<const Vector3> points,
                                     int32_t segments, bool closed) {
  if (points.size() < 4) return false;
  const std::size_t count = closed ? points.size() : points.size() - 1;
  const int32_t k = std::clamp(segments, 4, 1024);
  const float step = static_cast<float>(count) / static_cast<float>(k);
  float t = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const Span s = SpanAt(points, i, closed);
    while (t <= 1.0f) {
      out.push_back(CatmullRomPoint(s.p0, s.p1, s.p2, s.p3, t));
      t += step;
    }
    // Carries the overshoot into the next span: with step 0.75, t leaves the first span at 1.5 and
    // enters the second at 0.5. A point at exactly t = 1 is not repeated, since the next span then
    // begins at step.
    t -= 1.0f;
  }
  return true;
}

bool CurveMath::CatmullRomByDistance(std::vector<Vector3>& out, std::span<const Vector3> points,
                                     bool closed, float maxDistance) {
  // Written as a negated comparison so that a NaN distance is refused too.
  if (points.size() < 4 || !(maxDistance > 0.0f)) return false;
  const std::size_t count = closed ? points.size() : points.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const Span s = SpanAt(points, i, closed);
    const float length = Distance(s.p2, s.p1);
    // A span of no length takes one step (the clamp's upper end).
    const float step = length > 0.0f ? std::clamp(maxDistance / length, 1.0f / 256.0f, 1.0f) : 1.0f;
    // Unlike the sampling by segments, t restarts for each span, so a border point appears twice
    // when the steps land on 1.
    float t = 0.0f;
    do {
      out.push_back(CatmullRomPoint(s.p0, s.p1, s.p2, s.p3, t));
      t += step;
    } while (t <= 1.0f);
  }
  return true;
}

}  // namespace frontend
