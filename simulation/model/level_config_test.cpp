/*
 * Checks reading and validation of a level configuration, from JSON text to the finished struct or
 * the exception. Most tests start from the same small valid object, change a few keys and send it
 * through Read as text. Refused changes are rows of a table that also gives the member the message
 * must name; accepted changes sit in a second table, with many values exactly at a limit. The last
 * tests call Validate directly, the way it is used on a configuration that was altered after
 * loading.
 */
#include "simulation/model/level_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;

using Json = nlohmann::json;
using ::testing::HasSubstr;

// The least configuration the simulation can run: three periods, a 200 x 60 grid of 1.0 cells,
// one entry in every level table and a minimum price for each of the two markets.
Json ValidConfig() {
  // Each element is a pair that starts with a string, which makes the JSON library build an object
  // here and not an array.
  return Json{
      {"SecondsPerTick", 0.02},
      {"PeriodDays", Json::array({30, 30, 31})},
      {"InitialPeriodCount", 2},
      {"LevelDuration", 900},
      {"DepthRampPeriods", 2},
      {"HalfWidth", 100},
      {"Depth", 60},
      {"TerrainCellSize", 1},
      {"DepotPrices", Json::array({500})},
      {"DepotCapacityByLevel", Json::array({100})},
      {"LinkPriceByLevel", Json::array({2})},
      {"DigSpeedByLevel", Json::array({1.5})},
      {"LinkRateByLevel", Json::array({3})},
      {"LinkSecondRateByLevel", Json::array({1})},
      {"TierTransferRates", Json::array({2})},
      {"TierCapacities", Json::array({50})},
      {"TierSpeedCaps", Json::array({4})},
      {"TierAccelerations", Json::array({1})},
      {"TierBrakeRates", Json::array({0.5})},
      {"MinMarketPrices", Json::array({10, 12})},
  };
}

// Going through text matters: the parser stores 30 as unsigned, -30 as signed and 3.0 as a float,
// so each of the reader's number branches is reached as it would be from a real text.
LevelConfig Read(const Json& json) { return LevelConfig::FromJson(json.dump()); }

TEST(LevelConfigTest, ReadsEveryKindOfMember) {
  Json json = ValidConfig();
  json["StoreFirstDensity"] = 2.5;
  json["StoreSecondDensity"] = -0.1;  // -6553.6 raw: truncated toward zero, not floored
  // The least whole number a FixedQ16 takes; -32769 is refused in Refusals.
  json["ResidualAmount"] = -32768;
  // Scaled by 65536 this is about 2147483647.3, which truncates to the largest raw value. Rounding
  // up to 32768 would leave the range.
  json["SpillPenaltyBase"] = 32767.99999;
  json["AttachmentUnlockPrice"] = -1.0;
  // Only two periods now, so InitialPeriodCount and DepthRampPeriods below must not exceed 2 or
  // the read would be refused.
  json["PeriodDays"] = Json::array({3, 2});
  json["InitialPeriodCount"] = 2;
  // 1.9 * 65536 = 124518.4, so the raw value expected below is 124518.
  json["DepthRampPeriods"] = 1.9;
  json["OfferStartAmount"] = 100;
  json["OfferStep"] = -30;
  json["ConversionMaxAmount"] = 2147483647;
  json["WalkerExtraPointsMin"] = -2147483648LL;
  json["ExtensionCount"] = 3.0;  // a whole number written as a decimal
  // The raw values are 655360, 1327104, -49152 and -6553; the last comes from -6553.6 and shows
  // that array elements truncate toward zero as single members do.
  json["AttachmentUpgradePrices"] = Json::array({10, 20.25, -0.75, -0.1});
  json["MarketHasInlet"] = Json::array({1, 0, 4.0});

  const LevelConfig c = Read(json);
  EXPECT_EQ(c.SecondsPerTick, Q16(0.02));
  EXPECT_EQ(c.LevelDuration, FixedQ16::FromInt(900));
  EXPECT_EQ(c.StoreFirstDensity.raw, 163840);
  EXPECT_EQ(c.StoreSecondDensity.raw, -6553);
  EXPECT_EQ(c.ResidualAmount, FixedQ16::MinValue);
  EXPECT_EQ(c.SpillPenaltyBase, FixedQ16::MaxValue);
  EXPECT_EQ(c.AttachmentUnlockPrice.raw, -65536);
  EXPECT_EQ(c.DepthRampPeriods.raw, 124518);
  EXPECT_EQ(c.PeriodDays, (IntArray{3, 2}));
  EXPECT_EQ(c.InitialPeriodCount, 2);
  EXPECT_EQ(c.OfferStartAmount, 100);
  EXPECT_EQ(c.OfferStep, -30);
  EXPECT_EQ(c.ConversionMaxAmount, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no direct
  // int literal.
  EXPECT_EQ(c.WalkerExtraPointsMin, -2147483647 - 1);
  EXPECT_EQ(c.ExtensionCount, 3);
  EXPECT_EQ(c.AttachmentUpgradePrices,
            (Q16Array{FixedQ16::FromInt(10), FixedQ16::FromRaw(1327104), FixedQ16::FromRaw(-49152),
                      FixedQ16::FromRaw(-6553)}));
  EXPECT_EQ(c.MarketHasInlet, (IntArray{1, 0, 4}));
  EXPECT_EQ(c.MinMarketPrices, (Q16Array{FixedQ16::FromInt(10), FixedQ16::FromInt(12)}));
}

TEST(LevelConfigTest, MembersWithoutAKeyStayZero) {
  // The members checked here are ones that ValidConfig leaves out and that Validate accepts as
  // zero or empty.
  const LevelConfig c = Read(ValidConfig());
  EXPECT_EQ(c.OfferStartAmount, 0);
  EXPECT_EQ(c.NodePrice, FixedQ16::Zero);
  EXPECT_TRUE(c.AttachmentUpgradePrices.empty());
  EXPECT_TRUE(c.TierPrices.empty());
  EXPECT_TRUE(c.MarketHasInlet.empty());
}

TEST(LevelConfigTest, KeysThatNameNoMemberAreIgnored) {
  Json json = ValidConfig();
  json["HudColour"] = "#ffcc00";
  // Nested objects, mixed arrays and null would be refused as member values; under an unknown key
  // they are never looked at.
  json["Tutorial"] = Json{{"Steps", Json::array({1, "two", nullptr})}, {"Enabled", true}};
  // The value is a text on purpose: if the key matched SecondsPerTick regardless of case, the read
  // would throw.
  json["secondsPerTick"] = "not this member: names are case-sensitive";
  // Compares the whole struct, so a stray key that altered some other member would show up too.
  EXPECT_EQ(Read(json), Read(ValidConfig()));
}

// One change to a fresh ValidConfig and the member that must be blamed for it. The member may
// carry an index, as in "PeriodDays[1]", when a single element is at fault.
struct Refusal {
  std::string name;
  std::function<void(Json&)> change;
  std::string member;  // the message must name LevelConfig.<member>
};

// Each row should break one rule and satisfy the others, otherwise the message may name a
// different member than the row expects. That is why some rows set extra keys.
std::vector<Refusal> Refusals() {
  std::vector<Refusal> rows = {
      // Values of the wrong type or range.
      {"fixed from a text", [](Json& j) { j["SecondsPerTick"] = "0.02"; }, "SecondsPerTick"},
      {"fixed from a bool", [](Json& j) { j["NodePrice"] = true; }, "NodePrice"},
      {"fixed from null", [](Json& j) { j["NodePrice"] = nullptr; }, "NodePrice"},
      {"fixed from an array", [](Json& j) { j["NodePrice"] = Json::array({1}); }, "NodePrice"},
      {"fixed whole number above the range", [](Json& j) { j["NodePrice"] = 32768; }, "NodePrice"},
      {"fixed whole number below the range", [](Json& j) { j["NodePrice"] = -32769; }, "NodePrice"},
      {"fixed decimal below the range", [](Json& j) { j["NodePrice"] = -32768.5; }, "NodePrice"},
      {"fixed decimal above the range", [](Json& j) { j["NodePrice"] = 32768.0; }, "NodePrice"},
      {"fixed far out of range", [](Json& j) { j["NodePrice"] = 1e10; }, "NodePrice"},
      {"fixed from a huge unsigned", [](Json& j) { j["NodePrice"] = 18446744073709551615ULL; },
       "NodePrice"},
      {"int from a fraction", [](Json& j) { j["InitialPeriodCount"] = 1.5; }, "InitialPeriodCount"},
      {"int above the range", [](Json& j) { j["OfferStep"] = 2147483648LL; }, "OfferStep"},
      {"int below the range", [](Json& j) { j["OfferStep"] = -2147483649LL; }, "OfferStep"},
      {"int decimal above the range", [](Json& j) { j["OfferStep"] = 3e9; }, "OfferStep"},
      {"int from a huge unsigned", [](Json& j) { j["OfferStep"] = 18446744073709551615ULL; },
       "OfferStep"},
      {"int from a text", [](Json& j) { j["OfferStep"] = "3"; }, "OfferStep"},
      {"array from a number", [](Json& j) { j["PeriodDays"] = 3; }, "PeriodDays"},
      {"array from an object",
       [](Json& j) {
         j["MarketHasInlet"] = Json{{"a", 1}};
       },
       "MarketHasInlet"},
      {"int array element of the wrong type",
       [](Json& j) {
         j["PeriodDays"] = Json::array({30, "x", 30});
       },
       "PeriodDays[1]"},
      {"int array element not whole",
       [](Json& j) {
         j["PeriodDays"] = Json::array({30, 2.5});
       },
       "PeriodDays[1]"},
      {"fixed array element out of range",
       [](Json& j) {
         j["DepotPrices"] = Json::array({500, 100000});
       },
       "DepotPrices[1]"},
      {"array longer than the limit",
       [](Json& j) {
         // 4097 entries, one past the limit. Each is a valid 1, so only the length can cause the
         // refusal.
         j["DepotPrices"] = Json(std::vector<int>(LevelConfigLimits::MaxArrayLength + 1, 1));
       },
       "DepotPrices"},
      // The calendar.
      {"no SecondsPerTick", [](Json& j) { j.erase("SecondsPerTick"); }, "SecondsPerTick"},
      {"negative SecondsPerTick", [](Json& j) { j["SecondsPerTick"] = -0.5; }, "SecondsPerTick"},
      {"no LevelDuration", [](Json& j) { j.erase("LevelDuration"); }, "LevelDuration"},
      {"no PeriodDays", [](Json& j) { j.erase("PeriodDays"); }, "PeriodDays"},
      {"empty PeriodDays", [](Json& j) { j["PeriodDays"] = Json::array(); }, "PeriodDays"},
      {"a period of no days",
       [](Json& j) {
         // The total is still 60 days, so a check of the sum alone would let this through.
         j["PeriodDays"] = Json::array({30, 0, 30});
       },
       "PeriodDays"},
      {"a period of negative days",
       [](Json& j) {
         j["PeriodDays"] = Json::array({30, 30, -1});
       },
       "PeriodDays"},
      {"more days than the limit",
       [](Json& j) {
         // 10001 days in all, one more than MaxDayCount.
         j["PeriodDays"] = Json::array({5000, 2500, 2501});
       },
       "PeriodDays"},
      {"a day count that overflows 32 bits",
       [](Json& j) {
         // The sum is 4294967296, exactly 2^32, which a 32-bit total would wrap to 0 and take for
         // a short level.
         j["PeriodDays"] = Json::array({2147483647, 2147483647, 2});
       },
       "PeriodDays"},
      {"no InitialPeriodCount", [](Json& j) { j.erase("InitialPeriodCount"); },
       "InitialPeriodCount"},
      {"InitialPeriodCount past the periods", [](Json& j) { j["InitialPeriodCount"] = 4; },
       "InitialPeriodCount"},
      {"DepthRampPeriods below 1.0", [](Json& j) { j["DepthRampPeriods"] = 0.99; },
       "DepthRampPeriods"},
      {"DepthRampPeriods past the periods", [](Json& j) { j["DepthRampPeriods"] = 4.5; },
       "DepthRampPeriods"},
      // Premium lookups read the value at the threshold's index.
      {"fewer low premium values than thresholds",
       [](Json& j) {
         // The threshold at index 1 has no value to go with it.
         j["PremiumLowThresholds"] = Json::array({1, 2});
         j["PremiumLowValues"] = Json::array({1});
       },
       "PremiumLowValues"},
      {"fewer high premium values than thresholds",
       [](Json& j) { j["PremiumHighThresholds"] = Json::array({1}); }, "PremiumHighValues"},
      // Per market.
      {"a minimum price for one of two markets",
       [](Json& j) { j["MinMarketPrices"] = Json::array({10}); }, "MinMarketPrices"},
      // The terrain grid.
      {"no TerrainCellSize", [](Json& j) { j.erase("TerrainCellSize"); }, "TerrainCellSize"},
      {"no HalfWidth", [](Json& j) { j.erase("HalfWidth"); }, "HalfWidth"},
      {"negative Depth", [](Json& j) { j["Depth"] = -1; }, "Depth"},
      {"twice HalfWidth out of range", [](Json& j) { j["HalfWidth"] = 20000; }, "HalfWidth"},
      {"more columns than the limit",
       [](Json& j) {
         // A width of 20000 in cells of 0.5 makes 40000 columns, past 32767. The small Depth gives
         // 2 rows and 80000 cells, so the cell limit is not what refuses it.
         j["HalfWidth"] = 10000;
         j["TerrainCellSize"] = 0.5;
         j["Depth"] = 1;
       },
       "HalfWidth"},
      {"more rows than the limit",
       [](Json& j) {
         // 32767 / 0.5 = 65534 rows, past the side limit, while 4 columns keep the cell count at
         // 262136, well inside its own limit.
         j["HalfWidth"] = 1;
         j["TerrainCellSize"] = 0.5;
         j["Depth"] = 32767;
       },
       "Depth"},
      {"no columns",
       [](Json& j) {
         // One raw unit, the smallest positive FixedQ16. The width is then two raw units, a tiny
         // fraction of a 32767 cell, so no column results although both values are positive.
         j["HalfWidth"] = 1.0 / 65536;
         j["TerrainCellSize"] = 32767;
       },
       "HalfWidth"},
      {"an extent beyond the range",
       [](Json& j) {
         // The width 32766 still fits a FixedQ16, but covering it takes two cells of 30000, which
         // span 60000.
         j["HalfWidth"] = 16383;
         j["TerrainCellSize"] = 30000;
       },
       "HalfWidth"},
      {"more cells than the limit",
       [](Json& j) {
         // 4096 columns by 2048 rows are 8388608 cells, twice the limit, though each side is
         // allowed by itself.
         j["HalfWidth"] = 2048;
         j["Depth"] = 2048;
       },
       "TerrainCellSize"},
      // Counts that size arrays.
      {"negative EndingRevealCount", [](Json& j) { j["EndingRevealCount"] = -1; },
       "EndingRevealCount"},
      {"negative WalkerPointsMin", [](Json& j) { j["WalkerPointsMin"] = -0.5; }, "WalkerPointsMin"},
      {"negative WalkerPointsWithoutStore", [](Json& j) { j["WalkerPointsWithoutStore"] = -1; },
       "WalkerPointsWithoutStore"},
      {"negative ExtensionDays", [](Json& j) { j["ExtensionDays"] = -2; }, "ExtensionDays"},
      // Sums that must stay in range: the offers, FixedQ16 whole numbers.
      {"a first offer beyond a FixedQ16", [](Json& j) { j["OfferStartAmount"] = 32768; },
       "OfferStartAmount"},
      {"offers that grow beyond a FixedQ16",
       [](Json& j) {
         // A negative step makes the offers grow. The start of 100 is fine by itself, so the step
         // is the member named.
         j["OfferStartAmount"] = 100;
         j["OfferStep"] = -20000;
       },
       "OfferStep"},
      {"offers whose 32-bit arithmetic wraps", [](Json& j) { j["OfferStep"] = 2000000000; },
       "OfferStep"},
      // The level's time, a FixedQ16 number of seconds, through its end.
      {"an extension past the time's range",
       [](Json& j) {
         // 32000 seconds fit; the extension's extra days push the end past the FixedQ16 maximum,
         // just under 32768.
         j["LevelDuration"] = 32000;
         j["ExtensionDays"] = 3;
       },
       "LevelDuration"},
      {"a requested ending past the time's range",
       [](Json& j) {
         // 32700 fits alone, but a further window of 100 seconds gives 32800.
         j["LevelDuration"] = 32700;
         j["EndingWindow"] = 100;
         j["RequestedEndingFactor"] = 1;
       },
       "LevelDuration"},
      // The interest rate, a FixedQ16, at the debt limit of 100 loans.
      {"an interest rate that leaves its range at the debt limit",
       [](Json& j) { j["InterestRateFactor"] = 400; }, "InterestRateFactor"},
      {"a base rate that the loans take out of its range",
       [](Json& j) {
         // The base rate is in range by itself; the part added for the loans takes it out, so the
         // factor is named and not the base.
         j["BaseInterestRate"] = 32000;
         j["InterestRateFactor"] = 10;
       },
       "InterestRateFactor"},
  };
  // Level and tier tables that need at least one entry. TierPrices is not among them:
  // AcceptsValuesAtTheLimits reads it empty.
  for (const char* table :
       {"DepotPrices", "DepotCapacityByLevel", "LinkPriceByLevel", "DigSpeedByLevel",
        "LinkRateByLevel", "LinkSecondRateByLevel", "TierTransferRates", "TierCapacities",
        "TierSpeedCaps", "TierAccelerations", "TierBrakeRates"}) {
    // The lambda keeps a copy of the pointer, which stays valid after the loop because it points
    // to a string literal.
    rows.push_back(
        {std::string("empty ") + table, [table](Json& j) { j[table] = Json::array(); }, table});
  }
  return rows;
}

TEST(LevelConfigTest, RefusesWhatTheSimulationCannotRunNamingTheMember) {
  // If the base object were refused, rows could pass for a reason unrelated to their change, so
  // the test stops here in that case.
  ASSERT_NO_THROW(Read(ValidConfig()));
  for (const Refusal& row : Refusals()) {
    SCOPED_TRACE(row.name);
    Json json = ValidConfig();
    row.change(json);
    try {
      Read(json);
      // Records the failure and goes on, so one run reports each row that was wrongly accepted.
      ADD_FAILURE() << "accepted";
    } catch (const LevelConfigException& e) {
      // The colon makes the match exact: "PeriodDays:" is not found in a message about
      // "PeriodDays[1]:", so a fault of the whole array and one of an element are told apart.
      EXPECT_THAT(e.what(), HasSubstr("LevelConfig." + row.member + ":"));
    }
  }
}

TEST(LevelConfigTest, AcceptsValuesAtTheLimits) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
  };
  const Case cases[] = {
      {"days at the limit",
       [](Json& j) {
         // Exactly 10000 days; the refused row has one more.
         j["PeriodDays"] = Json::array({5000, 2500, 2500});
       }},
      {"the last period contracted", [](Json& j) { j["InitialPeriodCount"] = 3; }},
      {"the depth ramp over every period", [](Json& j) { j["DepthRampPeriods"] = 3.99; }},
      {"an array at the limit",
       [](Json& j) {
         // 4096 zeros, exactly MaxArrayLength. TierPrices is used because zero prices are accepted
         // there.
         j["TierPrices"] = Json(std::vector<int>(LevelConfigLimits::MaxArrayLength));
       }},
      {"cells at the limit",
       [](Json& j) {
         // 2048 columns by 2048 rows are 4194304 cells, exactly MaxTerrainCells.
         j["HalfWidth"] = 1024;
         j["Depth"] = 2048;
       }},
      {"columns at the limit",
       [](Json& j) {
         // Twice 16383.5 is 32767, the largest side, in a single row of cells.
         j["HalfWidth"] = 16383.5;
         j["Depth"] = 1;
       }},
      {"the largest offer", [](Json& j) { j["OfferStartAmount"] = 32767; }},
      {"offers falling below 0, then 0",
       [](Json& j) {
         // A positive step lowers the offers, and even this large one is accepted, whereas -20000
         // is refused for making them grow.
         j["OfferStartAmount"] = 100;
         j["OfferStep"] = 1000000;
       }},
      {"a level ending at the last second of the time's range",
       [](Json& j) {
         // 0.5 is exact in FixedQ16, so 65534 ticks land on 32767 precisely; 0.02 is truncated to
         // 1310 raw and would not.
         j["LevelDuration"] = 32767;
         j["SecondsPerTick"] = 0.5;
       }},
      {"graceful empties",
       [](Json& j) {
         // Tables that may be empty or short. MarketHasInlet has one entry for two markets, which
         // is accepted here, while MinMarketPrices needs one per market. Negative prices pass for
         // the two members below.
         j["AttachmentUpgradePrices"] = Json::array();
         j["TierPrices"] = Json::array();
         j["PremiumLowThresholds"] = Json::array();
         j["MarketHasInlet"] = Json::array({1});
         j["AttachmentUnlockPrice"] = -1.0;
         j["DepotJoinPrice"] = -1;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Json json = ValidConfig();
    k.change(json);
    EXPECT_NO_THROW(Read(json));
  }
}

TEST(LevelConfigTest, RefusesMalformedText) {
  // 1e400 follows the JSON grammar but overflows a double, and the byte 0xff is not valid UTF-8.
  // Both fail inside the parse, so they are reported like syntax errors.
  for (const char* text : {"", "{", "{\"SecondsPerTick\": }", "{\"SecondsPerTick\": 0.02,}",
                           "{} trailing", "{\"NodePrice\": 1e400}", "{\"a\": \"\xff\"}"}) {
    SCOPED_TRACE(text);
    try {
      LevelConfig::FromJson(text);
      ADD_FAILURE() << "accepted";
    } catch (const LevelConfigException& e) {
      EXPECT_THAT(e.what(), HasSubstr("malformed JSON"));
    }
  }
  // These parse correctly and fail the later object check, whose message has no "malformed JSON",
  // so only the exception type is tested.
  for (const char* text : {"[]", "3", "\"text\"", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(LevelConfig::FromJson(text), LevelConfigException);
  }
}

TEST(LevelConfigTest, ValidateChecksThePerMarketTablesAgainstTheMarketCount) {
  LevelConfig c = Read(ValidConfig());
  EXPECT_NO_THROW(LevelConfig::Validate(c, 2));
  try {
    // ValidConfig has two minimum prices, enough for the count FromJson assumes but one short for
    // three markets.
    LevelConfig::Validate(c, 3);
    ADD_FAILURE() << "accepted three markets with two minimum prices";
  } catch (const LevelConfigException& e) {
    EXPECT_THAT(e.what(), HasSubstr("LevelConfig.MinMarketPrices:"));
  }
  // Without markets an empty price table is enough. A negative count is the caller's mistake and
  // not the configuration's, hence the different exception type below.
  c.MinMarketPrices.clear();
  EXPECT_NO_THROW(LevelConfig::Validate(c, 0));
  EXPECT_THROW(LevelConfig::Validate(c, -1), std::invalid_argument);
}

TEST(LevelConfigTest, ValidateSeesChangesMadeAfterLoading) {
  LevelConfig c = Read(ValidConfig());
  // Stands in for a modifier that runs after loading. FromJson accepted the value 2, so only a
  // second call to Validate can notice the 0.
  c.InitialPeriodCount = 0;
  EXPECT_THROW(LevelConfig::Validate(c, 2), LevelConfigException);
  // Equal to the number of periods in ValidConfig, the largest value allowed.
  c.InitialPeriodCount = 3;
  EXPECT_NO_THROW(LevelConfig::Validate(c, 2));
}

}  // namespace
}  // namespace simulation
