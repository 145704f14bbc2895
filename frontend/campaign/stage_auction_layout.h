#pragma once

// The stage auction map's layout maths, apart from any scene: where a level slot sits on the
// map, the start fan of the tokens, their drawing order, the marker nearest to the pointer and
// whether it is near enough for its tooltip, the focus animation's blend, and where the claim
// dialog goes so that it does not cover the clicked marker.
//
//   float degrees = stage_map::FanAngle(4, 0);                  // 67.5
//   bool near = stage_map::ShowsEntryInfo(1936.0f, 1.0f, 1.0f);   // true: 44 units away

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"

namespace frontend::stage_map {

// The map art's own size.
inline constexpr float kReferenceWidth = 1190.0f;
inline constexpr float kReferenceHeight = 1080.0f;
// Squared distance, in reference units, within which a marker shows its tooltip.
inline constexpr float kInfoRadiusSquared = 2000.0f;
// The screens of the campaign are laid out for this screen height.
inline constexpr float kReferenceScreenHeight = 1080.0f;

// A slot's place on the map rectangle (origin bottom-left) from its campaign position: the
// position's share of the map's extent (from `lower`, the lowest level position, across
// `extent`) over the rectangle of `size` less `margin` on every side, so that a slot on the
// extent's edge still lies whole on the map. An extent of 0 puts the slot on the inner left or
// bottom edge.
platform::engine::Vector2 MapPoint(platform::engine::Vector2 position,
                                   platform::engine::Vector2 lower,
                                   platform::engine::Vector2 extent, platform::engine::Vector2 size,
                                   float margin);

// Where token `index` of `count` waits before the auction, from the start anchor: `radius` out
// along its fan direction (its rotation FanAngle turns "up" to), so the fanned tokens stand
// apart.
platform::engine::Vector2 FanOffset(int32_t count, int32_t index, float radius);

// The rotation about z, in degrees, of token `index` of `count` in the start fan:
// 90 - 90 / count - (180 div count) x index (0 for no tokens).
float FanAngle(int32_t count, int32_t index);

// A marker this far (squared) from the pointer shows its tooltip at that interface scale and
// map zoom (strictly nearer than the radius).
bool ShowsEntryInfo(float squaredDistance, float uiScale, float zoom);

// The sibling rank of every token by its height: tokens higher up come first; equal heights
// keep their list order.
std::vector<int32_t> DepthRanks(std::span<const float> heights);

struct Nearest {
  int32_t Index = -1;
  float SquaredDistance = std::numeric_limits<float>::infinity();
};
// The marker nearest to the pointer (the first of equals); none for no markers.
Nearest NearestMarker(std::span<const platform::engine::Vector2> markers,
                      platform::engine::Vector2 pointer);

// The focus animation's progress at t seconds: sin(pi t), 1 at half a second.
float FocusBlend(float t);

// The claim dialog's panel position: the first of the authored position, (W/2 - w/2, current
// y), (W/2 - w/2, H/2 - h/2) at which `covers` is false, else (W/2 - w/2, h/2 - H/2) untested.
// W, H: the dialog's size; w, h: the panel's.
platform::engine::Vector2 ClaimDialogPosition(
    platform::engine::Vector2 authored, float currentY, platform::engine::Vector2 dialogSize,
    platform::engine::Vector2 panelSize,
    const std::function<bool(platform::engine::Vector2)>& covers);

// Whether `point` lies strictly inside the box of half extents `half` around `centre`.
bool StrictlyInside(platform::engine::Vector3 point, platform::engine::Vector3 centre,
                    platform::engine::Vector2 half);

}  // namespace frontend::stage_map
