#pragma once

// One triangular quarter of a terrain-grid cell: the triangle between one side of the cell and
// its centre.

#include <cstdint>

namespace simulation {

enum class CellQuarter : uint8_t { Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct GridCellRef {
  int32_t Column = 0;
  int32_t Row = 0;
  CellQuarter Quarter = CellQuarter::Top;

  // The cell as one 64-bit word: the column in the low 32 bits, the row in the high 32 bits
  // (the quarter travels beside it).
  constexpr int64_t PackedCell() const {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(Row)) << 32) |
                                static_cast<uint32_t>(Column));
  }

  friend constexpr bool operator==(GridCellRef, GridCellRef) = default;
};

}  // namespace simulation
