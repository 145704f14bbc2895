/*
 * Converts positions between level and world space using three stored values. The scale and its
 * inverse are recomputed from them on each call, so a changed value takes effect at the next
 * conversion. Each direction scales in fixed point and flips y: GridToWorld scales first and
 * leaves the flip to CellToWorld, while the reverse conversions flip first in WorldToFixed.
 */
#include "frontend/level/grid_math.h"

#include "platform/engine/core/engine_local.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

namespace {

using platform::engine::Vector3;
using simulation::FixedQ16;
using simulation::FixedVector2;

struct GridMathValues {
  float pixelsPerUnit = GridMath::kInitialPixelsPerUnit;
  float referenceWidth = 0.0f;
  float levelWidth = 0.0f;
};

GridMathValues& Values() { return platform::engine::EngineLocal<GridMathValues>::Get(); }

// The world point in Q16.16 with y flipped (the negation wrapping, as the level's y grows down).
FixedVector2 WorldToFixed(float worldX, float worldY) {
  return FixedVector2(FixedQ16::FromFloat(worldX), -FixedQ16::FromFloat(worldY));
}

}  // namespace

float GridMath::PixelsPerUnit() { return Values().pixelsPerUnit; }
float GridMath::ReferenceWidth() { return Values().referenceWidth; }
float GridMath::LevelWidth() { return Values().levelWidth; }
void GridMath::SetPixelsPerUnit(float value) { Values().pixelsPerUnit = value; }
void GridMath::SetReferenceWidth(float value) { Values().referenceWidth = value; }
void GridMath::SetLevelWidth(float value) { Values().levelWidth = value; }

void GridMath::SetScaleFactors(float pixelsPerUnit, float referenceWidth, float levelWidth) {
  GridMathValues& values = Values();
  values.pixelsPerUnit = pixelsPerUnit;
  values.referenceWidth = referenceWidth;
  values.levelWidth = levelWidth;
}

// With 32, 3840 and 400 this is (3840 / 32) / (400 + 400) = 120 / 800 = 0.15. While both widths
// are still 0 it is 0 / 0, which is not a number.
float GridMath::GetScale() {
  const GridMathValues& values = Values();
  const float viewUnits = values.referenceWidth / values.pixelsPerUnit;
  const float levelUnits = values.levelWidth + values.levelWidth;
  return viewUnits / levelUnits;
}

float GridMath::GetInverseScale() {
  const GridMathValues& values = Values();
  const float levelUnits = values.levelWidth + values.levelWidth;
  const float viewUnits = values.referenceWidth / values.pixelsPerUnit;
  return levelUnits / viewUnits;
}

Vector3 GridMath::GridToWorld(int64_t packed) {
  // Cutting 0.15 to Q16.16 gives 9830 / 65536, slightly less than 0.15, so level x 400 lands at
  // about 59.9976 and not at 60.
  const FixedQ16 scale = FixedQ16::FromFloat(GetScale());
  return CellToWorld((FixedVector2::FromPacked(packed) * scale).ToPacked());
}

Vector3 GridMath::CellToWorld(int64_t packed) {
  const FixedVector2 cell = FixedVector2::FromPacked(packed);
  return Vector3(cell.X.ToFloat(), (-cell.Y).ToFloat(), 0.0f);
}

int64_t GridMath::WorldToGrid(float worldX, float worldY) {
  // The factor 800 / 120 is cut to 436906 / 65536, just under 6.6667, so results fall slightly
  // short: world x 60 gives about 399.9994.
  const FixedQ16 inverse = FixedQ16::FromFloat(GetInverseScale());
  return (WorldToFixed(worldX, worldY) * inverse).ToPacked();
}

int64_t GridMath::WorldToGridByDivision(float worldX, float worldY) {
  const FixedQ16 scale = FixedQ16::FromFloat(GetScale());
  // Dividing by a scale that was cut downward overshoots instead: 60 / (9830 / 65536) is about
  // 400.0163. Mixing this with WorldToGrid would give two level positions for one point.
  return (WorldToFixed(worldX, worldY) / scale).ToPacked();
}

}  // namespace frontend
