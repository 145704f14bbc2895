#pragma once

// The inner loop of TerrainGrid::RevealArea: one column of one quarter layer worn by a reveal,
// each wear exactly as the rule gives it (the root of the squared distance as FixedQ32::Sqrt
// narrowed to FixedQ16 gives it, then (1 - d x inv) x strength). On processors with AVX2 a
// vector form computes every root without a branch per quarter; the portable form brackets
// most wears between those of two near roots (a table's chord) and takes the root only where
// the two differ. Both give the same covers and the same used-up rows, bit for bit. Internal
// to the terrain grid (and its tests).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation::terrain_wear {

// The narrowed root against the exact floor root isqrt(x) of a raw square x from 1 to 2^62 - 1,
// proven for every such square by tools/sqrt_bounds/check_sqrt_bounds (run it again after any
// change to the square root):
//   isqrt(x) - 4  <=  FixedQ32::SqrtToQ16(x).raw  <=  isqrt(x) + isqrt(x) / 2^20 + 1.
// The grid's reveals bound their largest distance from above by "root + root / 32 + 4" for
// squares whose isqrt is at most root, which the upper bound leaves room in.
inline constexpr int64_t kRootBelow = 4;

// The squared distance (raw FixedQ32) from which FixedQ32::SqrtToQ16 is surely at least `reach`
// (0 <= reach < 2^31 + 2^27), for squares below 2^62: from (reach + 4)^2 on isqrt is at least
// reach + 4, so the root cannot fall below reach. Reveals skip such squares without their root.
constexpr int64_t SquareFrom(int64_t reach) {
  const int64_t root = reach + kRootBelow;
  return root * root;
}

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

// The rows of each column that a reveal wears: for each of `count` columns (x squares), the run
// of rows j < rows whose square xSquares[i] + rowSquares[j] is below skipFrom and whose cover
// (covers[i * coverStride + j]) is above 0, trimmed from both ends only (for squares that fall
// and then rise, every row that wears lies in it), as first | (one past the last) << 16 in
// runs[i]; first >= last when there is none. rows is at most kMaxRunRows, rowSquares can be
// read three entries beyond rows, skipFrom - xSquares[i] does not overflow.
inline constexpr std::size_t kMaxRunRows = 64;
using FindRunsFunction = void (*)(const int64_t* rowSquares, std::size_t rows,
                                  const int64_t* xSquares, std::size_t count, int64_t skipFrom,
                                  const FixedQ16* covers, std::size_t coverStride, uint32_t* runs);
void FindRunsPortable(const int64_t* rowSquares, std::size_t rows, const int64_t* xSquares,
                      std::size_t count, int64_t skipFrom, const FixedQ16* covers,
                      std::size_t coverStride, uint32_t* runs);
FindRunsFunction FindRunsBest();

// Widens the run [first, last) of a column of `rows` rows to whole steps of four where the
// column has them (after it first, then before it).
inline void WidenToSteps(std::size_t& first, std::size_t& last, std::size_t rows) {
  const std::size_t pad = (4 - (last - first) % 4) % 4;
  const std::size_t after = std::min(pad, rows - last);
  last += after;
  first -= std::min(pad - after, first);
}

// One reveal's columns without the used-up rows: for each column in turn and each quarter in
// turn, the run of rows FindRuns finds (none: nothing), widened to whole steps of four, worn
// as WearColumnBest wears it. Its squares follow FindRuns' conditions; no sum of an x and a y
// square reaches 2^62, and squares from SkipFrom on wear nothing (so that a form may wear
// every row of a column alike: the vector form does, for strengths below 2^13 raw units).
struct RevealColumns {
  const int64_t* XSquares;  // Columns for each quarter, quarter by quarter
  const int64_t* YSquares;  // Rows for each quarter, quarter by quarter
  std::size_t Columns;
  std::size_t Rows;                 // at most kMaxRunRows
  std::array<FixedQ16*, 4> Covers;  // each quarter's covers of the first column and row
  std::size_t Stride;               // from one column's covers to the next one's
  int64_t SkipFrom;                 // squares from this on wear nothing
  // Rows of each column, from its first, that lie within the layer (Rows at least): a form may
  // read them and write them back unchanged.
  std::size_t Readable;
};
using WearRevealFunction = void (*)(const RevealColumns& reveal, FixedQ16 inv, FixedQ16 strength);
void WearRevealPortable(const RevealColumns& reveal, FixedQ16 inv, FixedQ16 strength);
WearRevealFunction WearRevealBest();

// The squared offsets of sample points from a centre on one axis, as a reveal computes them:
// squares[i] = (samples[i] - centre)^2 with the difference wrapping as FixedQ16's does and the
// square exact as FixedQ16::MulToQ32 gives it (at most 2^62), written to `copy` as well where
// it is not null. Returns the largest square (0 for none).
using OffsetSquaresFunction = int64_t (*)(const FixedQ16* samples, std::size_t count,
                                          FixedQ16 centre, int64_t* squares, int64_t* copy);
int64_t OffsetSquaresPortable(const FixedQ16* samples, std::size_t count, FixedQ16 centre,
                              int64_t* squares, int64_t* copy);
OffsetSquaresFunction OffsetSquaresBest();

}  // namespace simulation::terrain_wear
