#pragma once

// The inner loop of TerrainGrid::RevealArea: one column of one quarter layer worn by a reveal,
// each wear computed exactly (the root of the squared distance as FixedQ32::Sqrt narrowed to
// FixedQ16 gives it, then (1 - d x inv) x strength), without a branch per quarter. There is a
// portable form and, on processors with AVX2, a vector form; both give the same covers and
// the same used-up rows, bit for bit. Internal to the terrain grid (and its tests).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation::terrain_wear {

// FixedQ32::Sqrt(FixedQ32::FromRaw(x)).ToQ16().raw for 0 <= x < 2^62.
int32_t SquareRootQ16(uint64_t x);

// For each row j < rows: the square x + rowSquares[j] (each in [0, 2^62)); the wear v of its
// root; a cover above 0 that v wears (v >= 1) drops by v. usedUp (when not null) gets each
// such j whose cover v used up (cover <= v), in ascending order.
using WearColumnFunction = void (*)(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows,
                                    int64_t x, FixedQ16 inv, FixedQ16 strength,
                                    std::vector<int32_t>* usedUp);

void WearColumnPortable(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows, int64_t x,
                        FixedQ16 inv, FixedQ16 strength, std::vector<int32_t>* usedUp);

// The vector form, or null when this build or processor has none.
WearColumnFunction WearColumnVector();

// The form this processor runs best: the vector form where there is one.
WearColumnFunction WearColumnBest();

// Several columns of one reveal without the used-up rows, each as WearColumnBest wears it.
struct ColumnRun {
  FixedQ16* Cover;
  const int64_t* RowSquares;
  std::size_t Rows;
  int64_t X;
};
using WearColumnsFunction = void (*)(const ColumnRun* runs, std::size_t count, FixedQ16 inv,
                                     FixedQ16 strength);
void WearColumnsPortable(const ColumnRun* runs, std::size_t count, FixedQ16 inv, FixedQ16 strength);
WearColumnsFunction WearColumnsBest();

}  // namespace simulation::terrain_wear
