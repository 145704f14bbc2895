#pragma once

// The inner loop of TerrainGrid::RevealArea(RevealCircle&, ...): the quarters a circle has
// reached in one layer, worn by one reveal from their distances, without a branch per quarter.
// There is a portable form and, on processors with AVX2, a vector form; both give the same
// covers and the same count, bit for bit. Internal to the terrain grid (and its tests).

#include <cstddef>
#include <cstdint>

#include "simulation/core/fixed_point.h"

namespace simulation::circle_wear {

// For each i < count: the cover at cover[offsets[i]] (the offsets distinct) and the wear v at
// the distance distances[i], (1 - d x inv) x strength as the terrain grid computes it; a cover
// above 0 that v wears (v >= 1) drops by v. Returns how many of the covers are at or below 0
// afterwards.
using WearListFunction = std::size_t (*)(FixedQ16* cover, const int32_t* distances,
                                         const uint32_t* offsets, std::size_t count, FixedQ16 inv,
                                         FixedQ16 strength);

std::size_t WearListPortable(FixedQ16* cover, const int32_t* distances, const uint32_t* offsets,
                             std::size_t count, FixedQ16 inv, FixedQ16 strength);

// The vector form, or null when this build or processor has none.
WearListFunction WearListVector();

// The form this processor runs best: the vector form where there is one.
WearListFunction WearListBest();

}  // namespace simulation::circle_wear
