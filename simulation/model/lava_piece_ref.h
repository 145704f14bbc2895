#pragma once

// LavaPieceRef: one triangle of one lava zone, by index.

#include <cstdint>

namespace simulation {

struct LavaPieceRef {
  // Index in LevelState::LavaWells.
  int32_t ZoneIndex = 0;
  // Index in that zone's Lavas.
  int32_t TriangleIndex = 0;

  friend constexpr bool operator==(LavaPieceRef, LavaPieceRef) = default;
};

}  // namespace simulation
