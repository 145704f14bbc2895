// The JSON forms of the configuration, the definition and the set-up: what is written reads
// back equal, bit for bit, and malformed objects are refused with the field named.

#include "simulation/model/level_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "testing/simulation/sample_levels.h"

namespace simulation {
namespace {

LevelConfig SampleConfig(const std::string& name) { return testing_support::LoadConfig(name); }

// Covers both readers, on compact text and on text indented by two spaces, since layout must not
// affect the values.
TEST(LevelConfigJsonTest, SampleConfigurationsReadBackEqual) {
  for (const char* name : {"small", "standard", "large"}) {
    SCOPED_TRACE(name);
    const LevelConfig config = SampleConfig(name);
    const LevelJson json = LevelConfigToJson(config);
    EXPECT_EQ(LevelConfig::FromJson(json.dump()), config);
    EXPECT_EQ(LevelConfigFromJsonStrict(LevelJson::parse(json.dump(2))), config);
  }
}

// Every class of raw value: zero, whole numbers, the smallest fractions, values whose
// decimal is long, both ends of the range, and a spread of arbitrary bit patterns.
TEST(LevelConfigJsonTest, EveryRawValueClassReadsBackTheSameRaw) {
  // The ends matter most: the largest raw, 2147483647, is 32767.99998..., just above the largest
  // whole number, 32767, and the smallest is exactly -32768.
  std::vector<int32_t> raws = {0,
                               1,
                               -1,
                               2,
                               3,
                               32768,
                               -32768,
                               65535,
                               65536,
                               -65536,
                               65537,
                               -65537,
                               7864,  // 0.12 truncated
                               6553,
                               4096,
                               std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::max() - 1,
                               std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::min() + 1,
                               32767 * 65536,
                               -32768 * 65536 + 1};
  // A fixed seed gives the same patterns on every run, so a failure can be repeated from the raw
  // value in the trace.
  LcgRandom random = LcgRandom::Create(20240611);
  for (int i = 0; i < 500; ++i) {
    // Two draws of 24 bits make an arbitrary 32-bit pattern.
    const uint32_t high = static_cast<uint32_t>(random.State());
    // Without this step the second draw would read the same state as the first.
    random.Step();
    const uint32_t low = static_cast<uint32_t>(random.State());
    random.Step();
    // The shift drops the top 8 of the first draw's 24 bits and puts the other 16 in the upper
    // half. The second draw fills the lower half, and its own top 8 bits are mixed into bits 16 to
    // 23 by the xor.
    raws.push_back(static_cast<int32_t>((high << 16) ^ low));
  }

  LevelConfig config = SampleConfig("small");
  for (const int32_t raw : raws) {
    SCOPED_TRACE(raw);
    // Members no validation rule constrains: a scalar and an array entry.
    config.WalkerSpeed = FixedQ16::FromRaw(raw);
    // Halving before negating avoids overflow: for the minimum, -2147483648 / 2 = -1073741824,
    // whose negation fits, while -(-2147483648) would not.
    config.AttachmentUpgradePrices = {FixedQ16::FromRaw(raw), FixedQ16::FromRaw(-(raw / 2))};
    // Goes through text rather than the JSON object, so the printing and parsing of the double are
    // tested too.
    const LevelConfig back = LevelConfig::FromJson(LevelConfigToJson(config).dump());
    EXPECT_EQ(back.WalkerSpeed.raw, raw);
    EXPECT_EQ(back.AttachmentUpgradePrices, config.AttachmentUpgradePrices);
  }
}

TEST(LevelConfigJsonTest, StrictReaderRefusesMissingAndUnknownMembers) {
  const LevelJson full = LevelConfigToJson(SampleConfig("small"));
  LevelJson missing = full;
  missing.erase("WalkerSpeed");
  LevelJson unknown = full;
  // Added to an otherwise complete object, so the extra key is the only reason to refuse it.
  unknown["WalkerSped"] = 1.0;
  struct Case {
    const char* name;
    LevelJson object;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing", missing, "LevelConfig.WalkerSpeed: is missing"},
      {"unknown", unknown, "LevelConfig.WalkerSped: names no member"},
      {"not an object", LevelJson::array(), "LevelConfig: must be a JSON object, not array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A try block rather than EXPECT_THROW, because the message is compared as well; ADD_FAILURE
    // catches the case where nothing is thrown.
    try {
      LevelConfigFromJsonStrict(c.object);
      ADD_FAILURE() << "accepted";
    } catch (const LevelConfigException& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

LevelDefinition ChangedDefinition() {
  // Every field away from its default, so that a field the JSON form forgot shows up.
  LevelDefinition d = LevelDefinition::CreateDefault();
  d.FirstStoreShallow = !d.FirstStoreShallow;
  // A negative fraction: -12345 / 65536 is exact in a double, so truncation toward zero on reading
  // must not move it.
  d.OutlineAngleMin = FixedQ16::FromRaw(-12345);
  d.MarketWavePhaseMin = FixedQ16::FromRaw(7);
  // An empty list must be written as an array, since the reader refuses other types for this
  // field.
  d.OutlinePointCounts = {};
  // The two ends of int32_t check that the reader's range limits are inclusive.
  d.LavaAttempts = std::numeric_limits<int32_t>::min();
  d.MarketCount = std::numeric_limits<int32_t>::max();
  // The largest and smallest fixed-point values must likewise be accepted by the range check.
  d.MarketWavePeriodMax = FixedQ16::MaxValue;
  d.RockJitterXMin = FixedQ16::MinValue;
  return d;
}

TEST(LevelDefinitionJsonTest, ReadsBackEqual) {
  for (const LevelDefinition& d : {LevelDefinition::CreateDefault(), ChangedDefinition()}) {
    const LevelJson json = LevelDefinitionToJson(d);
    EXPECT_EQ(LevelDefinitionFromJson(LevelJson::parse(json.dump())), d);
  }
}

// One broken field and the start of the message it must cause, or the whole of it. A null value
// stands for erasing the key, so a null field cannot itself be a case.
struct RefusalCase {
  const char* name;
  const char* key;
  LevelJson value;  // null: erase the key
  const char* message;
};

TEST(LevelDefinitionJsonTest, RefusesMalformedFieldsNamingThem) {
  // Each entry breaks one rule. 40000 is a whole number but above 32767, and 2^40 = 1099511627776
  // is a proper integer that does not fit in 32 bits.
  const std::vector<RefusalCase> cases = {
      {"missing", "RockMinY", nullptr, "LevelDefinition.RockMinY: is missing"},
      {"string for a number", "RockMinY", "100",
       "LevelDefinition.RockMinY: must be a number, not string"},
      {"beyond FixedQ16", "RockMinY", 40000, "LevelDefinition.RockMinY: 40000 is outside"},
      {"float for an int", "LavaAttempts", 2.5,
       "LevelDefinition.LavaAttempts: must be a whole number, not 2.5"},
      {"beyond int32", "LavaAttempts", int64_t{1} << 40,
       "LevelDefinition.LavaAttempts: 1099511627776 is outside the 32-bit range"},
      {"number for a bool", "FirstStoreShallow", 1,
       "LevelDefinition.FirstStoreShallow: must be true or false, not number"},
      {"bad array entry", "OutlinePointCounts", LevelJson::array({6, "7"}),
       "LevelDefinition.OutlinePointCounts[1]: must be a whole number, not string"},
      {"object for an array", "OutlinePointCounts", LevelJson::object(),
       "LevelDefinition.OutlinePointCounts: must be an array, not object"},
      {"unknown key", "RockMinX", 1, "LevelDefinition.RockMinX: names no field"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built afresh from a valid definition for each case, so that only the field under test can
    // cause the refusal.
    LevelJson json = LevelDefinitionToJson(LevelDefinition::CreateDefault());
    if (c.value.is_null()) {
      json.erase(c.key);
    } else {
      // Replaces the value of an existing field, or adds the key when it names none, as with
      // RockMinX.
      json[c.key] = c.value;
    }
    try {
      LevelDefinitionFromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const LevelJsonException& e) {
      // rfind with position 0 tests for a prefix, so a case may leave out the end of a message, as
      // the 40000 case does after "is outside".
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
  // A bare number has no field to name, so only the exception type is checked.
  EXPECT_THROW(LevelDefinitionFromJson(LevelJson(3)), LevelJsonException);
}

TEST(LevelDefinitionJsonTest, RefusesArraysBeyondTheLimit) {
  LevelJson json = LevelDefinitionToJson(LevelDefinition::CreateDefault());
  // One value over the limit, each a valid count, so the length alone is at fault.
  json["OutlinePointCounts"] =
      std::vector<int32_t>(static_cast<std::size_t>(LevelConfigLimits::MaxArrayLength) + 1, 6);
  EXPECT_THROW(LevelDefinitionFromJson(json), LevelJsonException);
}

// Uses the largest seed, which neither a signed 64-bit integer nor a double could carry unchanged,
// and non-empty texts. HasStartStore is no constructor argument, so it is set afterwards.
LevelSetup SampleSetup() {
  LevelSetup s(std::numeric_limits<uint64_t>::max(), 3000, 16000, 5000, 5, 2, "standard", true,
               "ancient-coin");
  s.HasStartStore = true;
  return s;
}

TEST(LevelSetupJsonTest, ReadsBackEqual) {
  // The default set-up covers the opposite case to the sample, including a false HasStartStore.
  for (LevelSetup s : {LevelSetup(), SampleSetup()}) {
    const LevelJson json = LevelSetupToJson(s);
    EXPECT_EQ(LevelSetupFromJson(LevelJson::parse(json.dump())), s);
  }
  // The seed is an unsigned JSON integer, all 64 bits of it.
  EXPECT_EQ(LevelSetupToJson(SampleSetup())["Seed"].dump(), "18446744073709551615");
}

TEST(LevelSetupJsonTest, RefusesMalformedFieldsNamingThem) {
  // The seed has two kinds of refusal: a negative integer is called negative, while a float is
  // refused even when whole, as 1.0 is.
  const std::vector<RefusalCase> cases = {
      {"missing", "BackgroundName", nullptr, "LevelSetup.BackgroundName: is missing"},
      {"negative seed", "Seed", -1, "LevelSetup.Seed: -1 is negative"},
      {"float seed", "Seed", 1.0, "LevelSetup.Seed: must be an unsigned whole number, not 1.0"},
      {"string seed", "Seed", "7", "LevelSetup.Seed: must be an unsigned whole number, not string"},
      {"number for a string", "ArtifactKey", 5,
       "LevelSetup.ArtifactKey: must be a string, not number"},
      {"unknown key", "Seeds", 1, "LevelSetup.Seeds: names no field"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelJson json = LevelSetupToJson(SampleSetup());
    if (c.value.is_null()) {
      json.erase(c.key);
    } else {
      json[c.key] = c.value;
    }
    try {
      LevelSetupFromJson(json);
      ADD_FAILURE() << "accepted";
    } catch (const LevelJsonException& e) {
      // The whole message is compared here, not just its start.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(LevelSetupJsonTest, PartialObjectKeepsTheBaseFields) {
  const LevelSetup base = SampleSetup();
  const LevelSetup s =
      LevelSetupFromJson(LevelJson::parse(R"({"StartMoney": 10, "ArtifactKey": ""})"), base);
  LevelSetup expected = base;
  expected.StartMoney = 10;
  expected.ArtifactKey = "";
  EXPECT_EQ(s, expected);
  // A misspelled key has to throw even here, or StartMoney would silently stay at the base's 3000.
  EXPECT_THROW(LevelSetupFromJson(LevelJson::parse(R"({"StartMony": 10})"), base),
               LevelJsonException);
}

}  // namespace
}  // namespace simulation
