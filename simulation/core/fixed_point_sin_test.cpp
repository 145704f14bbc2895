// The inline Sin and Cos against the form they replaced (the turn fraction through
// FixedQ16::SinTurns, which keeps its own wrapping steps): the same bits over a dense sweep of
// every argument, around each quarter turn, at the ends of the range and at random.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "simulation/core/fixed_point.h"
#include "simulation/core/wrapping.h"

namespace simulation {
namespace {

constexpr int64_t kRefTurnsPerRadianQ32 = 683565276;
constexpr int64_t kRefHalfPiQ16 = 102943;

int32_t RefSin(int32_t x) {
  const int32_t t = Wrap32(Sar64(int64_t{x} * kRefTurnsPerRadianQ32, 16));
  return Sar32(FixedQ16::SinTurns(t), 14);
}
int32_t RefCos(int32_t x) {
  const int64_t shifted = int64_t{x} + kRefHalfPiQ16;
  const int32_t t = Wrap32(Sar64(shifted * kRefTurnsPerRadianQ32, 16));
  return Sar32(FixedQ16::SinTurns(t), 14);
}

void Check(int32_t x) {
  ASSERT_EQ(FixedQ16::Sin(FixedQ16::FromRaw(x)).raw, RefSin(x)) << "Sin raw " << x;
  ASSERT_EQ(FixedQ16::Cos(FixedQ16::FromRaw(x)).raw, RefCos(x)) << "Cos raw " << x;
}

TEST(FixedSinTest, SinAndCosMatchTheReference) {
  // Every 4099th raw value of the whole range.
  for (int64_t x = INT32_MIN; x <= INT32_MAX; x += 4099) Check(static_cast<int32_t>(x));
  // Within 4096 raw units of each quarter turn over the first turns either way, where the
  // reflection switches.
  for (int k = -16; k <= 16; ++k) {
    const int64_t quarter = k * kRefHalfPiQ16;
    for (int64_t d = -4096; d <= 4096; ++d) Check(static_cast<int32_t>(quarter + d));
  }
  // The ends of the range and random values.
  for (const int32_t x : {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX}) Check(x);
  std::mt19937 random(5);
  for (int i = 0; i < 500000; ++i) Check(static_cast<int32_t>(random()));
}

// The turn fraction's form on its own, every quarter edge included.
TEST(FixedSinTest, TurnsMatchSinTurns) {
  const auto check = [](int64_t t) {
    const auto t32 = static_cast<int32_t>(static_cast<uint32_t>(t));
    ASSERT_EQ(fixed_sin::TurnsQ16(t32), Sar32(FixedQ16::SinTurns(t32), 14)) << t32;
  };
  for (int64_t t = 0; t < (int64_t{1} << 32); t += 4093) check(t);
  for (int64_t k = 0; k < 4; ++k) {
    for (int64_t d = -4096; d <= 4096; ++d) check(k * (int64_t{1} << 30) + d);
  }
}

}  // namespace
}  // namespace simulation
