#pragma once

// The one conversion between level positions (FixedVector2: x to the right, y downward below
// the surface, packed into one 64-bit word, x low and y high) and engine world positions (y
// upward, z = 0). Every view, floating text, tool, camera limit and overlay of a level goes
// through it.
//
//   GridMath::SetScaleFactors(32.0f, 3840.0f, 400.0f);   // the level scene, when it starts
//   Vector3 at = GridMath::GridToWorld(node.Position.ToPacked());
//   int64_t cell = GridMath::WorldToGrid(point.x, point.y);   // the pointer, for a command
//
// The scale (world units per level unit) follows from three values that the level scene sets:
// (ReferenceWidth / PixelsPerUnit) / (LevelWidth + LevelWidth), in float; the inverse factor is
// computed on its own, in the reverse order, not as 1 / scale. Both are cut to Q16.16 before
// they multiply a position, so a round trip through both directions is not exact (world (60,
// -33.75) comes back as about (399.99939, 224.99965)).
//
// The three values belong to the running engine and last as long as it: PixelsPerUnit starts at
// 32, the other two at 0 (scale and inverse are then meaningless until a level sets them); the
// last writer wins. Conversions read them on every call and allocate nothing. Main thread only.

#include <cstdint>

#include "platform/engine/core/vector3.h"

namespace frontend {

class GridMath {
 public:
  static constexpr float kInitialPixelsPerUnit = 32.0f;

  static float PixelsPerUnit();
  static float ReferenceWidth();
  static float LevelWidth();
  static void SetPixelsPerUnit(float value);
  static void SetReferenceWidth(float value);
  static void SetLevelWidth(float value);
  // Stores the three in this order.
  static void SetScaleFactors(float pixelsPerUnit, float referenceWidth, float levelWidth);

  // World units per level unit, in float.
  static float GetScale();
  // Level units per world unit, in float, computed on its own.
  static float GetInverseScale();

  // The position times the Q16.16 scale, y flipped, z = 0.
  static platform::engine::Vector3 GridToWorld(int64_t packed);
  // The position unscaled: (x, -y, 0), the negation wrapping in 32 bits.
  static platform::engine::Vector3 CellToWorld(int64_t packed);
  // The world point (each coordinate cut to Q16.16, saturating) times the Q16.16 inverse
  // factor; the tools use this one.
  static int64_t WorldToGrid(float worldX, float worldY);
  // The same point divided by the Q16.16 scale: may differ from WorldToGrid in the last bits.
  static int64_t WorldToGridByDivision(float worldX, float worldY);
};

}  // namespace frontend
