/*
 * Pins the values that LevelDefinition and LevelSetup objects hold straight after construction.
 * The definition tests compare the result of CreateDefault, as raw fixed-point integers, with
 * expected numbers, set it against the plain all-zero object, and check that separate defaults
 * share no vector storage. The set-up test checks that constructor arguments land in their fields
 * and that the seed is widened to 64 bits according to its type.
 */
#include "simulation/model/level_definition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/model/level_setup.h"

namespace simulation {
namespace {

TEST(LevelDefinitionTest, CreateDefaultHoldsTheSingleFloatRawValues) {
  const LevelDefinition d = LevelDefinition::CreateDefault();
  struct Case {
    std::string name;
    FixedQ16 value;
    int32_t raw;
  };
  // A raw value is the number times 65536, so 32768 is 0.5. Fractions are truncated: 0.3 * 65536 =
  // 19660.8 is held as 19660, and a rounding conversion would fail here with 19661.
  const std::vector<Case> cases = {
      {"SecondStoreRadiusFactor", d.SecondStoreRadiusFactor, 22937},
      {"SecondStoreRadiusExponent", d.SecondStoreRadiusExponent, 32768},
      {"FirstStoreRadiusFactor", d.FirstStoreRadiusFactor, 26214},
      {"OutlineAngleMax", d.OutlineAngleMax, 411774},
      {"OutlineAngleJitter", d.OutlineAngleJitter, 19660},
      {"OutlineRadiusMin", d.OutlineRadiusMin, 52428},
      {"StoreSpacingFactor", d.StoreSpacingFactor, 54591},
      {"MarketBasePriceMin", d.MarketBasePriceMin, 45875},
      {"MarketBasePriceMax", d.MarketBasePriceMax, 58982},
      {"MarketWaveAmplitudeMin", d.MarketWaveAmplitudeMin, 6553},
      {"MarketWaveAmplitudeMax", d.MarketWaveAmplitudeMax, 19660},
      {"MarketWavePeriodMin", d.MarketWavePeriodMin, 10922885},
      {"MarketWavePeriodMax", d.MarketWavePeriodMax, 21845114},
      // A few whole values, which must not be raw integers.
      {"RockJitterYMin", d.RockJitterYMin, -15 * 65536},
      {"StoreCornerWidth", d.StoreCornerWidth, 120 * 65536},
      {"MarketWavePhaseMax", d.MarketWavePhaseMax, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.raw, c.raw);
  }
  EXPECT_TRUE(d.FirstStoreShallow);
  EXPECT_EQ(d.ArtifactAttempts, 200);
  EXPECT_EQ(d.RockExtensionsPerCluster, 5);
  EXPECT_EQ(d.LavaExtensions, 9);
  EXPECT_EQ(d.LavaAttempts, 20);
  EXPECT_EQ(d.MarketCount, 2);
  EXPECT_EQ(d.MarketWaveCount, 3);
}

TEST(LevelDefinitionTest, EachCallBuildsItsOwnOutlineCounts) {
  LevelDefinition a = LevelDefinition::CreateDefault();
  const LevelDefinition b = LevelDefinition::CreateDefault();
  // Asserted rather than expected, because the write to element 0 below needs a non-empty vector.
  ASSERT_EQ(a.OutlinePointCounts.size(), 10u);
  EXPECT_EQ(a.OutlinePointCounts, b.OutlinePointCounts);
  // Equal contents at different addresses show that each definition owns its vector.
  EXPECT_NE(a.OutlinePointCounts.data(), b.OutlinePointCounts.data());
  for (const int32_t count : a.OutlinePointCounts) EXPECT_GT(count, 0);

  // Changing one definition's counts leaves the next default untouched.
  a.OutlinePointCounts[0] = 99;
  EXPECT_NE(LevelDefinition::CreateDefault().OutlinePointCounts[0], 99);
}

TEST(LevelDefinitionTest, TheParameterlessDefinitionIsAllZero) {
  const LevelDefinition d;
  EXPECT_FALSE(d.FirstStoreShallow);
  EXPECT_EQ(d.ArtifactAttempts, 0);
  EXPECT_EQ(d.MarketWavePeriodMax, FixedQ16::Zero);
  EXPECT_TRUE(d.OutlinePointCounts.empty());
  EXPECT_NE(d, LevelDefinition::CreateDefault());
}

TEST(LevelSetupTest, ASigned32BitSeedIsSignExtended) {
  // -5 widened with its sign is 2^64 - 5 = 18446744073709551611; zero extension of the 32-bit
  // pattern would give 4294967291 instead.
  const LevelSetup setup(int32_t{-5}, 2000, 10, 20, 3, 1, "cave", true, "amulet");
  EXPECT_EQ(setup.Seed, 18446744073709551611u);
  EXPECT_EQ(setup.StartMoney, 2000);
  EXPECT_EQ(setup.FirstStoreAmount, 10);
  EXPECT_EQ(setup.SecondStoreAmount, 20);
  EXPECT_EQ(setup.RockClusterCount, 3);
  EXPECT_EQ(setup.LavaWellCount, 1);
  EXPECT_EQ(setup.BackgroundName, "cave");
  EXPECT_TRUE(setup.HasBuriedItem);
  EXPECT_EQ(setup.ArtifactKey, "amulet");
  EXPECT_FALSE(setup.IsGenerated);
  EXPECT_FALSE(setup.HasStartStore);

  // The braced type selects the constructor: int32_t{-1} is sign-extended to all one bits, while
  // uint64_t{5} is taken unchanged.
  EXPECT_EQ(LevelSetup(int32_t{-1}, 0, 0, 0, 0, 0, "", false, "").Seed, UINT64_MAX);
  EXPECT_EQ(LevelSetup(uint64_t{5}, 0, 0, 0, 0, 0, "", false, "").Seed, 5u);
}

}  // namespace
}  // namespace simulation
