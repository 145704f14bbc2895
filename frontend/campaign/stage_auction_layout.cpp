/*
 * Computes places, angles, ranks and distances for the auction map from plain values, keeping no
 * state between calls. FanOffset takes its direction from FanAngle, so a token's place and its
 * rotation agree.
 */
#include "frontend/campaign/stage_auction_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frontend::stage_map {

using platform::engine::Vector2;
using platform::engine::Vector3;

Vector2 MapPoint(Vector2 position, Vector2 lower, Vector2 extent, Vector2 size, float margin) {
  const float u = extent.x > 0.0f ? (position.x - lower.x) / extent.x : 0.0f;
  const float v = extent.y > 0.0f ? (position.y - lower.y) / extent.y : 0.0f;
  // A margin wider than half the map would make this negative; clamped to 0, it puts the slots at
  // the margin. With size 100 and margin 10, a slot halfway across lands at 10 + 0.5 * 80 = 50.
  const float width = std::max(size.x - 2.0f * margin, 0.0f);
  const float height = std::max(size.y - 2.0f * margin, 0.0f);
  return {margin + u * width, margin + v * height};
}

Vector2 FanOffset(int32_t count, int32_t index, float radius) {
  const float radians = FanAngle(count, index) * std::numbers::pi_v<float> / 180.0f;
  // This is the vector (0, radius) turned counterclockwise by the angle.
  return {-std::sin(radians) * radius, std::cos(radians) * radius};
}

float FanAngle(int32_t count, int32_t index) {
  if (count <= 0) return 0.0f;
  // The division is between integers: 7 tokens stand 25 degrees apart, not 25.7.
  const float spread = static_cast<float>(180 / count);
  return 90.0f - 90.0f / static_cast<float>(count) - spread * static_cast<float>(index);
}

bool ShowsEntryInfo(float squaredDistance, float uiScale, float zoom) {
  return squaredDistance < kInfoRadiusSquared * uiScale * uiScale * zoom * zoom;
}

std::vector<int32_t> DepthRanks(std::span<const float> heights) {
  std::vector<int32_t> ranks(heights.size(), 0);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    int32_t rank = 0;
    for (std::size_t j = 0; j < heights.size(); ++j) {
      if (j == i) continue;
      // Counting ties only from earlier entries gives distinct ranks: heights {5, 9, 5} give {1,
      // 0, 2}.
      if (heights[j] > heights[i] || (j < i && heights[j] == heights[i])) ++rank;
    }
    ranks[i] = rank;
  }
  return ranks;
}

Nearest NearestMarker(std::span<const Vector2> markers, Vector2 pointer) {
  Nearest best;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const float dx = markers[i].x - pointer.x;
    const float dy = markers[i].y - pointer.y;
    const float d = dx * dx + dy * dy;
    if (d < best.SquaredDistance) best = {static_cast<int32_t>(i), d};
  }
  return best;
}

float FocusBlend(float t) { return std::sin(std::numbers::pi_v<float> * t); }

Vector2 ClaimDialogPosition(Vector2 authored, float currentY, Vector2 dialogSize, Vector2 panelSize,
                            const std::function<bool(Vector2)>& covers) {
  const float x = dialogSize.x / 2.0f - panelSize.x / 2.0f;
  for (const Vector2 candidate :
       {authored, Vector2{x, currentY}, Vector2{x, dialogSize.y / 2.0f - panelSize.y / 2.0f}}) {
    // The test runs on one candidate at a time and stops at the first that is free, so `covers`
    // may have side effects. An empty `covers` accepts the authored position.
    if (!covers || !covers(candidate)) return candidate;
  }
  return {x, panelSize.y / 2.0f - dialogSize.y / 2.0f};
}

bool StrictlyInside(Vector3 point, Vector3 centre, Vector2 half) {
  return point.x > centre.x - half.x && point.x < centre.x + half.x &&
         point.y > centre.y - half.y && point.y < centre.y + half.y;
}

}  // namespace frontend::stage_map
