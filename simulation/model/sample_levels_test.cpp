// The sample levels under data/levels: each configuration loads, and its numbers hold together
// as a game (README.md beside the files gives the reasoning behind each bound).

#include "testing/simulation/sample_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_json.h"
#include "simulation/model/level_setup.h"

namespace simulation {
namespace {

// The start store's fixed ranges (x within +-250, y 70..115, radius 20..45).
constexpr double kStartStoreReachX = 250.0 + 45.0;
constexpr double kStartStoreReachY = 115.0 + 45.0;
// The brief's first network: an attachment, three links of about 100 units, two wagons.
constexpr int kFirstLinks = 3;
constexpr double kFirstLinkLength = 100.0;
constexpr int kFirstWagons = 2;
// The price the sanity argument sells at: the middle of the definition's base price range.
constexpr double kTypicalPrice = 0.8;
// Links in a row from a deposit to an attachment that the node capacity must carry at full rate.
constexpr int kChainLinks = 4;

double D(FixedQ16 v) { return v.ToDouble(); }

double Max(const Q16Array& a) {
  double m = D(a.at(0));
  for (FixedQ16 v : a) m = std::max(m, D(v));
  return m;
}

struct SampleLevel {
  LevelConfig config;
  LevelSetup setup;
};

LevelSetup ReadSetup(const std::string& text) {
  const LevelJson j = LevelJson::parse(text);
  const std::set<std::string> known = {"StartMoney",       "FirstStoreAmount", "SecondStoreAmount",
                                       "RockClusterCount", "LavaWellCount",    "HasBuriedItem",
                                       "HasStartStore",    "BackgroundName"};
  for (const auto& [key, value] : j.items()) {
    // The seed is chosen per play, so a set-up file must not fix one.
    if (!known.count(key)) throw std::runtime_error("unexpected set-up key " + key);
  }
  for (const std::string& key : known) {
    if (!j.contains(key)) throw std::runtime_error("missing set-up key " + key);
  }
  return LevelSetupFromJson(j, LevelSetup());
}

SampleLevel Load(const std::string& name) {
  return {testing_support::LoadConfig(name),
          ReadSetup(testing_support::ReadText("data/levels/" + name + ".setup.json"))};
}

class SampleLevelTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { ASSERT_NO_THROW(level_ = Load(GetParam())); }
  const LevelConfig& c() const { return level_.config; }
  const LevelSetup& s() const { return level_.setup; }
  int32_t DayCount() const {
    int32_t days = 0;
    for (int32_t d : c().PeriodDays) days += d;
    return days;
  }

  SampleLevel level_;
};

TEST_P(SampleLevelTest, CalendarLastsThousandsOfTicksInsideTheTickArithmetic) {
  const double dt = D(c().SecondsPerTick);
  EXPECT_GE(dt, 1.0 / 60.0);  // a tick is a sensible fraction of a second
  EXPECT_LE(dt, 0.25);
  // The day length is the raw quotient the simulation computes.
  EXPECT_GT(c().LevelDuration.raw / DayCount(), 0);
  // The level lasts a few thousand ticks, and fewer than a FixedQ16 counts (which the interest
  // step no longer needs, but the play times of data/levels/README.md assume).
  const int64_t ticks = int64_t{c().LevelDuration.raw} / c().SecondsPerTick.raw;
  EXPECT_GE(ticks, 2000);
  EXPECT_LT(ticks, 30000);
  // Time is SecondsPerTick x tick in FixedQ16 and must not wrap before the extended end.
  const double dayLength = D(c().LevelDuration) / DayCount();
  EXPECT_LT(D(c().LevelDuration) + D(c().ExtensionDays) * dayLength, 32767.0);
  EXPECT_EQ(c().InitialPeriodCount, static_cast<int32_t>(c().PeriodDays.size()));
  // The automatic ending fits in the last day.
  EXPECT_LT(D(c().EndingWindow), dayLength);
}

TEST_P(SampleLevelTest, LevelTablesHaveOneEntryPerLevelAndRiseWithIt) {
  // Tables that a level or tier indexes have one entry per reachable level.
  EXPECT_EQ(c().DigSpeedByLevel.size(), c().AttachmentUpgradePrices.size() + 1);
  EXPECT_EQ(c().LinkRateByLevel.size(), c().LinkPriceByLevel.size());
  EXPECT_EQ(c().LinkSecondRateByLevel.size(), c().LinkPriceByLevel.size());
  EXPECT_EQ(c().DepotCapacityByLevel.size(), c().DepotPrices.size());
  for (const Q16Array* tier : {&c().TierTransferRates, &c().TierCapacities, &c().TierSpeedCaps,
                               &c().TierAccelerations, &c().TierBrakeRates}) {
    EXPECT_EQ(tier->size(), c().TierPrices.size() + 1);
  }
  const struct {
    const char* name;
    const Q16Array& table;
    bool strictly;  // a level that buys nothing more is a data fault
  } tables[] = {
      {"LinkPriceByLevel", c().LinkPriceByLevel, false},
      {"AttachmentUpgradePrices", c().AttachmentUpgradePrices, false},
      {"DepotPrices", c().DepotPrices, false},
      {"TierPrices", c().TierPrices, false},
      {"DigSpeedByLevel", c().DigSpeedByLevel, true},
      {"LinkRateByLevel", c().LinkRateByLevel, true},
      {"LinkSecondRateByLevel", c().LinkSecondRateByLevel, true},
      {"DepotCapacityByLevel", c().DepotCapacityByLevel, true},
      {"TierTransferRates", c().TierTransferRates, true},
      {"TierCapacities", c().TierCapacities, true},
      {"TierSpeedCaps", c().TierSpeedCaps, true},
      {"TierAccelerations", c().TierAccelerations, false},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.name);
    ASSERT_FALSE(t.table.empty());
    EXPECT_GT(t.table[0].raw, 0);
    for (std::size_t i = 1; i < t.table.size(); ++i) {
      if (t.strictly) {
        EXPECT_GT(t.table[i], t.table[i - 1]) << "entry " << i;
      } else {
        EXPECT_GE(t.table[i], t.table[i - 1]) << "entry " << i;
      }
    }
  }
}

TEST_P(SampleLevelTest, MarketsHaveAFloorBelowTheWavesAndAPremiumThatDecays) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  ASSERT_EQ(c().MinMarketPrices.size(), 2u);
  ASSERT_EQ(c().MarketHasInlet.size(), 2u);
  for (FixedQ16 floor : c().MinMarketPrices) {
    EXPECT_GT(floor.raw, 0);
    EXPECT_LT(floor, def.MarketBasePriceMin);  // the floor clips troughs, not the base price
  }
  const struct {
    const Q16Array& values;
    const Q16Array& thresholds;
    bool rising;
  } premiums[] = {{c().PremiumLowValues, c().PremiumLowThresholds, false},
                  {c().PremiumHighValues, c().PremiumHighThresholds, true}};
  for (const auto& p : premiums) {
    ASSERT_EQ(p.values.size(), p.thresholds.size());
    ASSERT_FALSE(p.values.empty());
    // The lowest threshold catches every selling price (at least the floor).
    EXPECT_LE(p.thresholds[0], c().MinMarketPrices[0]);
    for (std::size_t i = 0; i < p.values.size(); ++i) {
      if (i > 0) {
        EXPECT_GT(p.thresholds[i], p.thresholds[i - 1]);
      }
      // Without uptake the premium wears off; at the reference uptake it grows.
      if (p.rising) {
        EXPECT_GT(p.values[i].raw, 0);
      } else {
        EXPECT_LT(p.values[i].raw, 0);
      }
    }
  }
  EXPECT_GT(c().MarketUptakeRate, c().MarketReferenceUptake);
  EXPECT_GT(c().MarketReferenceUptake.raw, 0);
  // The offer closes no earlier than the last period.
  EXPECT_GT(c().OfferStartAmount, 0);
  EXPECT_GE(c().OfferStartAmount - c().OfferStep * (c().InitialPeriodCount - 1), 0);
}

TEST_P(SampleLevelTest, FirstNetworkIsAffordableAndPaysForItselfEarly) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  const double network =
      D(c().AttachmentPrice) +
      kFirstLinks * (kFirstLinkLength * D(c().LinkPriceByLevel[0]) + D(c().NodePrice)) +
      kFirstWagons * D(c().WagonPrice);
  EXPECT_LE(network, s().StartMoney);
  // A deposit of the mean radius between the smallest and the largest the generation draws.
  const double largest =
      D(def.FirstStoreRadiusFactor) * std::sqrt(s().FirstStoreAmount / D(c().StoreFirstDensity));
  const double radius = (D(def.FirstStoreMinRadius) + largest) / 2.0;
  const double units = D(c().StoreFirstDensity) * std::numbers::pi * radius * radius;
  EXPECT_GT(units * kTypicalPrice, network);
  // One level-0 link drains it in minutes, within the level.
  const double drain = units / D(c().LinkRateByLevel[0]);
  EXPECT_GT(drain, 60.0);
  EXPECT_LT(drain, D(c().LevelDuration));
  // Selling the link's flow recovers the network before half of the level has passed.
  EXPECT_LT(network / (D(c().LinkRateByLevel[0]) * kTypicalPrice), D(c().LevelDuration) / 2.0);
}

TEST_P(SampleLevelTest, GeneratedDepositsFitTheLevel) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  const double first =
      D(def.FirstStoreRadiusFactor) * std::sqrt(s().FirstStoreAmount / D(c().StoreFirstDensity));
  const double second =
      D(def.SecondStoreRadiusFactor) *
      std::pow(s().SecondStoreAmount / D(c().StoreSecondDensity), D(def.SecondStoreRadiusExponent));
  // The radius draw needs its upper bound above the least radius.
  EXPECT_GE(first, D(def.FirstStoreMinRadius));
  EXPECT_GE(second, D(def.SecondStoreMinRadius));
  // The conversion reads a deposit's content as FixedQ16.
  EXPECT_LT(D(c().StoreFirstDensity) * std::numbers::pi * first * first, 32767.0);
  if (s().HasStartStore) {
    EXPECT_GE(D(c().HalfWidth), kStartStoreReachX);
    EXPECT_GE(D(c().Depth), kStartStoreReachY);
  }
  // The shallow first deposit has a band of centres outside the excluded upper corners.
  const double upper =
      std::min(D(c().Depth) - D(def.StoreMargin), D(c().DepthStartFraction) * D(c().Depth));
  EXPECT_GT(upper, D(def.StoreMargin) + D(def.FirstStoreMinRadius));
  EXPECT_TRUE(D(c().HalfWidth) > D(def.StoreCornerWidth) || upper > D(def.StoreCornerDepth));
  // The market inlets lie above the starting depth limit.
  EXPECT_LT(D(c().MarketInletDepth), D(c().DepthStartFraction) * D(c().Depth));
}

TEST_P(SampleLevelTest, OneLoanCostsInterestButLessThanHalfOfIt) {
  const double perPeriod = D(c().BaseInterestRate) + D(c().InterestRateFactor);
  const double interest = D(c().LoanAmount) * perPeriod * c().InitialPeriodCount;
  EXPECT_GT(interest, 0.0);
  EXPECT_LT(interest, D(c().LoanAmount) / 2.0);
  // A loan is worth taking: it pays for at least one more attachment with its first link.
  EXPECT_GE(D(c().LoanAmount),
            D(c().AttachmentPrice) + kFirstLinkLength * D(c().LinkPriceByLevel[0]));
}

TEST_P(SampleLevelTest, WagonsArriveAndNodesCarryAChainAtFullRate) {
  const double dt = D(c().SecondsPerTick);
  // At its aim a wagon's speed falls to the approach cap at distance 0, TierBrakeRates x dt^2
  // (distance per tick); it counts as arrived only below WagonArrivalSpeed.
  EXPECT_LT(Max(c().TierBrakeRates) * dt * dt, D(c().WagonArrivalSpeed));
  EXPECT_GT(D(c().WagonArrivalDistance), 0.0);
  // A link moves at most half the difference of its nodes per tick: a chain of links carries
  // its top rate only when the node capacity covers twice the per-tick amount per link.
  const double flow = std::max(1.0, D(c().MeterFlowFactor));
  EXPECT_LE(Max(c().LinkRateByLevel) * dt * flow * 2 * kChainLinks, D(c().NodeCapacityFirst));
  EXPECT_LE(Max(c().LinkSecondRateByLevel) * dt * 2 * kChainLinks, D(c().NodeCapacitySecond));
  // An attachment root gives one link slot to its attachment and needs at least one more.
  EXPECT_GE(c().MaxLinksPerNode.FloorToInt(), 2);
  EXPECT_LT(c().AttachmentOverflowMargin, c().AttachmentCapacity);
  EXPECT_LE(c().TierCapacities[0], c().AttachmentCapacity);
  EXPECT_LE(c().TierCapacities[0], c().DepotCapacityByLevel[0]);
  EXPECT_GE(c().DepotJoinMaxDistance.raw, 2 * c().DepotHalfWidth.raw);
  EXPECT_GT(c().ParkingDepotOffset, c().DepotHalfWidth);
  EXPECT_GT(c().ParkingAttachmentOffset, c().AttachmentHalfWidth);
}

TEST_P(SampleLevelTest, AgentsAndRevealsAlwaysHaveRoom) {
  // A scanner's random hop repeats until it is ScannerMinHop long: the hop range must allow it,
  // and its depth band must exist under the starting depth limit.
  EXPECT_LT(c().ScannerMinHop, c().ScannerWanderX);
  EXPECT_LT(2.0 * D(c().ScannerDepthMargin), D(c().DepthStartFraction) * D(c().Depth));
  // The two scanner ranges are squared distances; as distances they reach into the level.
  for (FixedQ16 squared : {c().ScannerStoreRadius, c().ScannerLavaRange}) {
    EXPECT_GT(squared.raw, 0);
    EXPECT_LT(std::sqrt(D(squared)), D(c().Depth));
  }
  EXPECT_GT(c().RevealRadiusMax, c().RevealRadiusBase);  // the price rule needs r >= base
  EXPECT_LE(c().WalkerPointsMin, c().WalkerPointsMax);
  EXPECT_LE(c().WalkerExtraPointsMin, c().WalkerExtraPointsMax);
  EXPECT_GT(c().EndingThresholdMax, c().EndingThresholdMin);
  EXPECT_GT(c().SweepStart.raw, 0);
  EXPECT_GT(c().SweepEnd, c().SweepStart);
  EXPECT_GT(c().EndingRevealRadiusMin.raw, 0);
  EXPECT_GE(c().EndingRevealRadiusMax, c().EndingRevealRadiusMin);
}

INSTANTIATE_TEST_SUITE_P(Levels, SampleLevelTest, ::testing::Values("small", "standard", "large"),
                         [](const auto& info) { return info.param; });

TEST(SampleLevels, GrowFromSmallToLarge) {
  const std::vector<std::string> names = {"small", "standard", "large"};
  std::vector<SampleLevel> levels;
  for (const auto& name : names) {
    ASSERT_NO_THROW(levels.push_back(Load(name)));
  }
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const LevelConfig& a = levels[i - 1].config;
    const LevelConfig& b = levels[i].config;
    EXPECT_GT(b.HalfWidth, a.HalfWidth);
    EXPECT_GT(b.Depth, a.Depth);
    EXPECT_GT(b.PeriodDays.size(), a.PeriodDays.size());
    EXPECT_GT(b.LevelDuration, a.LevelDuration);
    EXPECT_GT(b.MaxWagons, a.MaxWagons);
    EXPECT_GT(b.TierPrices.size(), a.TierPrices.size());
    EXPECT_GT(levels[i].setup.StartMoney, levels[i - 1].setup.StartMoney);
    EXPECT_GT(levels[i].setup.FirstStoreAmount, levels[i - 1].setup.FirstStoreAmount);
  }
}

}  // namespace
}  // namespace simulation
