/*
 * Runs a table of layer lists through both mask functions, checking the second as the bitwise
 * complement of the first.
 */
#include "frontend/util/layer_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace frontend {
namespace {

TEST(LayerMasksTest, EachLayerSetsItsBitModulo32AndAllExceptIsTheComplement) {
  struct Case {
    const char* name;
    std::vector<int32_t> layers;
    uint32_t mask;
  };
  const Case cases[] = {
      {"none", {}, 0u},
      {"0, 5 and 37 (37 is 5 again)", {0, 5, 37}, 0x21u},
      {"the last layer", {31}, 0x80000000u},
      {"a negative layer counts modulo 32 too", {-1}, 0x80000000u},
      {"every layer",
       {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
       0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as unsigned, since a mask with bit 31 set is negative as int32_t.
    EXPECT_EQ(static_cast<uint32_t>(LayerMasks::FromLayers(c.layers)), c.mask);
    EXPECT_EQ(static_cast<uint32_t>(LayerMasks::AllExcept(c.layers)), ~c.mask);
  }
  // A braced list picks the initializer_list overload; the table's vectors go through the span
  // one.
  EXPECT_EQ(LayerMasks::FromLayers({0, 8}), 0x101);
}

}  // namespace
}  // namespace frontend
