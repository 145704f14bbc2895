#include "simulation/campaign/income_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "simulation/model/property_modifier.h"

namespace simulation {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

FixedQ16 Q(double x) { return FixedQ16::FromDouble(x); }

// Every price gate of the cost off and no link table: nothing is bought.
LevelConfig NothingBought() {
  LevelConfig c;
  c.DepotPrices = {FixedQ16::Zero};
  return c;
}

struct CostCase {
  std::string name;
  std::function<void(LevelConfig&, IncomeModel&)> set;
  int32_t cost;
};

void PrintTo(const CostCase& c, std::ostream* out) { *out << c.name; }

class IncomeModelCost : public ::testing::TestWithParam<CostCase> {};

// The counts are drawn from ranges of one value, so each cost is known exactly.
TEST_P(IncomeModelCost, AddsWhatEachOpenGateBuys) {
  LevelConfig config = NothingBought();
  IncomeModel model;
  GetParam().set(config, model);
  EXPECT_EQ(model.ComputeA(config, 12345), GetParam().cost);
  EXPECT_EQ(model.ComputeA(config, 12345), model.ComputeA(config, 12345));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomeModelCost,
    ::testing::Values(CostCase{"EveryGateClosed", [](LevelConfig&, IncomeModel&) {}, 0},
                      CostCase{"ThreeDepotsPayOneJoin",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.DepotPrices = {Q(100), Q(50)};
                                 c.DepotJoinPrice = Q(10);
                                 m.DepotCountMin = m.DepotCountMax = Q(3);
                               },
                               3 * 150 + 10},
                      CostCase{"OneDepotPaysNoJoin",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.DepotPrices = {Q(100), Q(50)};
                                 c.DepotJoinPrice = Q(10);
                                 m.DepotCountMin = m.DepotCountMax = Q(1);
                               },
                               150},
                      CostCase{"EveryTierOnceWhateverTheWagons",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.WagonPrice = Q(150);
                                 c.TierPrices = {Q(300), Q(200)};
                                 m.WagonCountMin = m.WagonCountMax = Q(2);
                               },
                               2 * 150 + 300 + 200},
                      CostCase{"WalkersAndScannersByRoundedCounts",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.WalkerPrice = Q(80);
                                 c.ScannerPrice = Q(120);
                                 m.WalkerCountMin = m.WalkerCountMax = Q(1.5);  // rounds to 2
                                 m.ScannerCountMin = m.ScannerCountMax = Q(1);
                               },
                               2 * 80 + 120},
                      CostCase{"LinksBuiltAndUpgraded",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.LinkPriceByLevel = {Q(2), Q(3), Q(4)};
                                 m.LinkFactor = Q(2);
                                 m.LinkBase = m.LinkDrawMin = m.LinkDrawMax =
                                     Q(5);  // length 2 x 10
                                 m.LinkUpgradeFactor = Q(1);
                                 m.LinkUpgradeBase = Q(4);  // length 4, upgraded twice
                               },
                               20 * 2 + 4 * 3 + 4 * 4},
                      CostCase{"CertainAttachmentUpgrades",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.AttachmentPrice = Q(200);
                                 c.AttachmentUnlockPrice =
                                     Q(-1);  // not offered: no draw, nothing paid
                                 c.AttachmentUpgradePrices = {Q(150), Q(300)};
                                 m.AttachmentCountMin = m.AttachmentCountMax = Q(1);
                                 m.FirstAttachmentUpgradeChance = Q(0);  // never
                                 m.SecondAttachmentUpgradeChance =
                                     Q(1.5);  // always, drawn all the same
                               },
                               200 + 300},
                      CostCase{"NodeOptionsWithoutADraw",
                               [](LevelConfig& c, IncomeModel& m) {
                                 c.NodeOptionPrice = Q(25);
                                 m.NodeOptionCount = Q(2);
                               },
                               50}),
    [](const ::testing::TestParamInfo<CostCase>& info) { return info.param.name; });

TEST(IncomeModelCostRefuses, AConfigurationWithoutDepotPrices) {
  EXPECT_THROW((void)IncomeModel{}.ComputeA(LevelConfig{}, 1), LevelConfigException);
}

struct IncomeCase {
  std::string name;
  std::function<void(LevelConfig&, IncomeModel&)> set;
  FixedQ32 scale;
  int32_t income;
};

void PrintTo(const IncomeCase& c, std::ostream* out) { *out << c.name; }

class IncomeModelIncome : public ::testing::TestWithParam<IncomeCase> {};

// A level of 1000 first-kind and 500 second-kind units; every draw from a range of one value.
// Half of the second kind is yielded (250), half of the first kind sold (500): the income is
// (250 + 500) x 0.5 x 500 = 187500 before the changes of each case.
IncomeModel BaseModel() {
  IncomeModel m;
  m.SecondYieldBase = Q(0.5);
  m.SecondYieldWeight = Q(1);
  m.FirstShareABase = Q(0.5);
  m.FirstShareBBase = Q(1);
  m.FirstShareCBase = Q(1);
  m.SecondAmountFactor = Q(1);
  m.IncomeFactor = Q(0.5);
  return m;
}

TEST_P(IncomeModelIncome, FromTheLevelsStores) {
  LevelConfig config;
  config.StoreFirstDensity = Q(1);
  config.StoreSecondDensity = Q(0.5);
  config.ConversionFactor = Q(1);
  IncomeModel model = BaseModel();
  GetParam().set(config, model);
  EXPECT_EQ(model.ComputeB(config, 1000, 500, 77, GetParam().scale), GetParam().income);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomeModelIncome,
    ::testing::Values(
        IncomeCase{"Plain", [](LevelConfig&, IncomeModel&) {}, FixedQ32::One, 187500},
        // Half the first kind is converted: 500 first-kind units become 250 more of the second;
        // the yield is taken before the conversion: (250 + 750) x 0.5 x 250.
        IncomeCase{"Converted", [](LevelConfig&, IncomeModel& m) { m.ConvertedShare = Q(0.5); },
                   FixedQ32::One, 125000},
        // The extra term is scaled by the period: (750 + 100 x 0.5) x 0.5 x 500.
        IncomeCase{"ScaledExtra",
                   [](LevelConfig&, IncomeModel& m) { m.ExtraDrawMin = m.ExtraDrawMax = Q(100); },
                   FixedQ32::FromDouble(0.5), 200000},
        // The first fraction's draw is scaled, clamped to 1: min(0.5 + 1.2 x 0.5, 1) x 1000.
        IncomeCase{"ScaledShareClampedToOne",
                   [](LevelConfig&, IncomeModel& m) {
                     m.FirstShareADrawMin = m.FirstShareADrawMax = Q(1.2);
                   },
                   FixedQ32::FromDouble(0.5), 375000},
        IncomeCase{"OffsetAddedLast",
                   [](LevelConfig&, IncomeModel& m) {
                     m.IncomeFactor = Q(0);
                     m.IncomeOffset = Q(-12.75);
                   },
                   FixedQ32::One, -12}),
    [](const ::testing::TestParamInfo<IncomeCase>& info) { return info.param.name; });

TEST(IncomeModelIncomeLimits, AnIncomeBeyondTheIntRangeSaturates) {
  // All of the largest first-kind amount is sold: V = 2^31 - 1, and the offset lifts the float
  // sum past the int range.
  LevelConfig config;
  IncomeModel model;
  model.FirstShareABase = model.FirstShareBBase = model.FirstShareCBase = Q(1);
  model.ExtraBase = Q(1);
  model.IncomeFactor = Q(1);
  model.IncomeOffset = Q(32767);
  EXPECT_EQ(model.ComputeB(config, std::numeric_limits<int32_t>::max(), 0, 1, FixedQ32::One),
            std::numeric_limits<int32_t>::max());
}

// --- round multipliers ---

IncomeModel WithMultipliers(std::vector<std::pair<int32_t, double>> entries) {
  IncomeModel model;
  auto list = std::make_shared<std::vector<RoundMultiplier>>();
  for (const auto& [start, factor] : entries) {
    list->push_back(RoundMultiplier{start, FixedQ32::FromDouble(factor)});
  }
  model.RoundMultipliers = list;
  return model;
}

std::vector<double> Expanded(const IncomeModel& model, int32_t rounds) {
  std::vector<double> values;
  for (const FixedQ32 v : model.ExpandRoundMultipliers(rounds)) values.push_back(v.ToDouble());
  return values;
}

TEST(RoundMultipliers, EachEntryHoldsUntilTheNextAndTheLastToTheLastRound) {
  EXPECT_THAT(Expanded(IncomeModel{}, 3), ElementsAre(1.0, 1.0, 1.0));
  EXPECT_THAT(Expanded(WithMultipliers({}), 3), ElementsAre(1.0, 1.0, 1.0));
  EXPECT_THAT(Expanded(WithMultipliers({{1, 2.0}, {3, 0.5}}), 5),
              ElementsAre(2.0, 2.0, 0.5, 0.5, 0.5));
  // The first entry covers the rounds before the second's start whatever its own start.
  EXPECT_THAT(Expanded(WithMultipliers({{4, 2.0}, {3, 0.5}}), 4), ElementsAre(2.0, 2.0, 0.5, 0.5));
  // A start past the last round gives its entry no round.
  EXPECT_THAT(Expanded(WithMultipliers({{1, 2.0}, {3, 0.5}, {9, 8.0}}), 4),
              ElementsAre(2.0, 2.0, 0.5, 0.5));
  EXPECT_THAT(Expanded(WithMultipliers({{1, 2.0}, {2, 0.5}}), 1), ElementsAre(2.0));
}

TEST(RoundMultipliers, EveryRoundOfTheCampaignFindsItsFactor) {
  const IncomeModel model = WithMultipliers({{1, 2.0}, {2, 0.5}});
  std::vector<double> factors;
  for (int32_t round = 0; round <= 6; ++round) {
    factors.push_back(model.GetRoundMultiplier(round, 5).ToDouble());
  }
  EXPECT_THAT(factors, ElementsAreArray({1.0, 2.0, 0.5, 0.5, 0.5, 0.5, 1.0}));
}

TEST(IncomeModelFields, ModifiersFindTheMembersByName) {
  IncomeModel model;
  PropertySetModifier("IncomeOffset", Q(250).raw).Apply(model);
  PropertyMultiplyModifier("IncomeOffset", Q(2).raw).Apply(model);
  EXPECT_EQ(model.IncomeOffset, Q(500));
}

}  // namespace
}  // namespace simulation
