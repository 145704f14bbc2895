/*
 * Turns a list of points into coloured quads for the draw list. Both the bounds and the draw item
 * start from WorldPoints, so they agree on where the line is, whichever space the points are
 * stored in. Nothing is kept between calls: a changed point, width or colour shows in the next
 * item.
 */
#include "platform/engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "platform/engine/core/debug.h"

namespace platform::engine {

void LineRenderer::SetPositionCount(int32_t count) {
  positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer::SetPosition: index " + std::to_string(index) +
                    " is out of bounds (" + std::to_string(positionCount()) + " positions)");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (useWorldSpace) return positions_;
  std::vector<Vector3> points;
  points.reserve(positions_.size());
  const Ref<Transform> t = transform();
  for (const Vector3& p : positions_) points.push_back(t->TransformPoint(p));
  return points;
}

Bounds LineRenderer::bounds() const {
  const std::vector<Vector3> points = WorldPoints();
  // Without points there is no box to start from, so the base class answers.
  if (points.empty()) return Renderer::bounds();
  Bounds b(points.front(), {});
  for (const Vector3& p : points) b.Encapsulate(p);
  // Expand adds to the full size, so each side moves by half: widths 2 and 0 give 1 per side.
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

bool LineRenderer::BuildDrawItem(DrawItem& item) const {
  std::vector<Vector3> points = WorldPoints();
  // Two points are not closed, since the closing segment would only retrace the first. The list is
  // a copy, so the stored points do not grow.
  if (loop && points.size() > 2) points.push_back(points.front());
  if (points.size() < 2) return false;
  item.kind = DrawKind::Line;
  const std::size_t segments = points.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(segments);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 a = points[i];
    const Vector3 b = points[i + 1];
    const Vector3 dir = (b - a).normalized();
    const Vector3 side(-dir.y, dir.x, 0.0f);
    // Width runs by segment number, not by length: from 2 to 0 over two segments, the joint has
    // width 1, half of it 0.5.
    const float w0 = (startWidth + (endWidth - startWidth) * t0) * widthMultiplier * 0.5f;
    const float w1 = (startWidth + (endWidth - startWidth) * t1) * widthMultiplier * 0.5f;
    const Color32 c0 = Color::Lerp(startColor, endColor, t0);
    const Color32 c1 = Color::Lerp(startColor, endColor, t1);
    // Indices count from this quad's first vertex: the second quad uses 4, 5, 6 and 6, 7, 4.
    const auto base = static_cast<int32_t>(item.vertices.size());
    item.vertices.push_back({a - side * w0, c0, {t0, 0}});
    item.vertices.push_back({a + side * w0, c0, {t0, 1}});
    item.vertices.push_back({b + side * w1, c1, {t1, 1}});
    item.vertices.push_back({b - side * w1, c1, {t1, 0}});
    item.indices.insert(item.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
  return true;
}

}  // namespace platform::engine
