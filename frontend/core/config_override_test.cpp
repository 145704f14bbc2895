/*
 * Tests the override path from both ends: entries set in a ConfigOverrideApplier's tables and
 * applied to records, and the same tables written to JSON and read back. Sample supplies a field
 * for each kind, while the level records show skipped names, wrong kinds and separate tables.
 * ConfigOverrideTest captures the applier's log so that tests can count its messages. The path
 * test runs on EngineFixture and uses the Save and Load overloads that find the file themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"
#include "frontend/core/config_override_applier.h"
#include "frontend/core/config_override_entry.h"
#include "frontend/core/config_override_store.h"
#include "platform/engine/core/application.h"
#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using simulation::FixedQ16;
using simulation::FixedQ32;
using simulation::LevelConfig;
using simulation::LevelDefinition;
using simulation::LevelSetup;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A record with a field of every kind, for the kinds the level records do not use.
struct Sample {
  FixedQ16 q16;
  FixedQ32 q32;
  bool flag = false;
  int32_t count = 0;
  std::vector<FixedQ16> q16s;
  std::vector<int32_t> ints;
  int64_t big = 0;
};

// Argument-dependent lookup can find this overload from code outside this namespace, because
// Sample is a template argument of the parameter's type. The table is built on the first call and
// then reused.
const simulation::FieldTable<Sample>& GetFieldTable(std::type_identity<Sample>) {
  static const simulation::FieldTable<Sample> table("Sample", {{"q16", &Sample::q16},
                                                               {"q32", &Sample::q32},
                                                               {"flag", &Sample::flag},
                                                               {"count", &Sample::count},
                                                               {"q16s", &Sample::q16s},
                                                               {"ints", &Sample::ints},
                                                               {"big", &Sample::big}});
  return table;
}

class ConfigOverrideTest : public ::testing::Test {
 protected:
  // The sink goes to the end of the logger's list and TearDown pops the last one, so a test must
  // not leave another sink behind it. The ring buffer belongs to the fixture object, so each test
  // begins with no messages; it keeps the latest 16.
  void SetUp() override { base::GetLogger("ConfigOverrideApplier")->sinks().push_back(log_); }
  void TearDown() override { base::GetLogger("ConfigOverrideApplier")->sinks().pop_back(); }
  std::vector<std::string> Logged() const { return log_->last_formatted(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_ =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
};

TEST_F(ConfigOverrideTest, EveryKindSetsItsFieldAndOnlyTheListKindsAreLists) {
  const std::vector<FixedQ16> q16s{FixedQ16::FromInt(1), FixedQ16::FromRaw(3)};
  const std::vector<int32_t> ints{4, 5};
  // The type has to be named here: the default set of types does not include Sample, as a later
  // test shows with out_of_range.
  ConfigOverrideApplier overrides({"Sample"});
  ConfigOverrideTable& table = overrides.OverridesFor<Sample>();
  table.Set("q16", ConfigOverrideEntry::FromFix32(FixedQ16::FromRaw(98304)));
  // This value and the one for big need more than 32 bits, so a narrowing on the way to the field
  // would show.
  table.Set("q32", ConfigOverrideEntry::FromFix64(FixedQ32::FromRaw(int64_t{1} << 40)));
  table.Set("flag", ConfigOverrideEntry::FromBool(true));
  table.Set("count", ConfigOverrideEntry::FromInt(-7));
  table.Set("q16s", ConfigOverrideEntry::FromFix32List(q16s));
  table.Set("ints", ConfigOverrideEntry::FromIntList(ints));
  table.Set("big", ConfigOverrideEntry::FromLong(int64_t{1} << 50));
  Sample sample;
  overrides.ApplyTo(sample);
  EXPECT_EQ(sample.q16.raw, 98304);
  EXPECT_EQ(sample.q32.raw, int64_t{1} << 40);
  EXPECT_TRUE(sample.flag);
  EXPECT_EQ(sample.count, -7);
  EXPECT_EQ(sample.q16s, q16s);
  EXPECT_THAT(sample.ints, ElementsAre(4, 5));
  EXPECT_EQ(sample.big, int64_t{1} << 50);
  std::vector<bool> lists;
  for (const auto& item : table.Items()) lists.push_back(ConfigOverrideEntry::IsList(item.second));
  // Relies on Items keeping the order of the Set calls above: q16s and ints were fifth and sixth,
  // so the two true values stand there.
  EXPECT_THAT(lists, ElementsAre(false, false, false, false, true, true, false));
}

TEST_F(ConfigOverrideTest, AnUnknownNameIsLoggedAndSkippedAndTheRestIsApplied) {
  ConfigOverrideApplier overrides;
  ConfigOverrideTable& table = overrides.OverridesFor<LevelConfig>();
  // Set before the valid names on purpose of the check: Depth and PeriodDays can only receive
  // their values if the walk goes on past it.
  table.Set("NoSuchField", ConfigOverrideEntry::FromInt(1));
  table.Set("Depth", ConfigOverrideEntry::FromFix32(FixedQ16::FromInt(12)));
  table.Set("PeriodDays", ConfigOverrideEntry::FromIntList(std::vector<int32_t>{10, 20}));
  LevelConfig config;
  // HalfWidth has no override, so its 3 must survive the call.
  config.HalfWidth = FixedQ16::FromInt(3);
  overrides.ApplyTo(config);
  EXPECT_EQ(config.Depth, FixedQ16::FromInt(12));
  EXPECT_THAT(config.PeriodDays, ElementsAre(10, 20));
  EXPECT_EQ(config.HalfWidth, FixedQ16::FromInt(3));
  // An ASSERT, because the next line indexes the first message and must not run on an empty list.
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_THAT(Logged()[0], HasSubstr("No field named NoSuchField to override in LevelConfig"));
}

// The order of the Set calls carries the test. StartMoney comes before the wrong kind and becomes
// 500; RockClusterCount has an unknown kind, is logged and stays 0; HasBuriedItem throws;
// LavaWellCount comes after it and also stays 0. Fields applied before the throw are not rolled
// back.
TEST_F(ConfigOverrideTest, AWrongKindStopsTheWalkAndAnUnknownKindIsOnlyLogged) {
  ConfigOverrideApplier overrides;
  ConfigOverrideTable& table = overrides.OverridesFor<LevelSetup>();
  table.Set("StartMoney", ConfigOverrideEntry::FromInt(500));
  ConfigOverrideEntry unknown = ConfigOverrideEntry::FromInt(9);
  // The factories only produce kinds 0 to 6, so the number is written directly. The 9 remains in
  // intValue but must not reach the field.
  unknown.kind = 7;
  table.Set("RockClusterCount", unknown);
  table.Set("HasBuriedItem", ConfigOverrideEntry::FromFix32(FixedQ16::One));  // a bool field
  table.Set("LavaWellCount", ConfigOverrideEntry::FromInt(3));
  LevelSetup setup;
  try {
    overrides.ApplyTo(setup);
    ADD_FAILURE() << "a wrong kind was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("LevelSetup.HasBuriedItem takes a Bool override, not a Fix32"));
  }
  EXPECT_EQ(setup.StartMoney, 500);
  EXPECT_EQ(setup.RockClusterCount, 0);
  EXPECT_EQ(setup.LavaWellCount, 0);
  ASSERT_EQ(Logged().size(), 1u);
  EXPECT_THAT(Logged()[0], HasSubstr("unknown kind 7"));

  LevelDefinition definition;
  // The same applier still works for another type: the bad entries sit in the LevelSetup table
  // only.
  overrides.OverridesFor<LevelDefinition>().Set("FirstStoreShallow",
                                                ConfigOverrideEntry::FromBool(true));
  overrides.ApplyTo(definition);
  EXPECT_TRUE(definition.FirstStoreShallow);

  Sample sample;
  EXPECT_THROW(overrides.ApplyTo(sample), std::out_of_range);  // no table for it
}

// Uses values at the edges of the reader's ranges. INT32_MIN and INT64_MIN parse as signed numbers
// and meet the inclusive lower bound; INT64_MAX parses as unsigned and equals the upper bound. The
// names x and y also show that the store keeps field names as given, whether or not the type has
// such a field.
TEST_F(ConfigOverrideTest, TheStoreFileReadsBackToTheSameOverrides) {
  ConfigOverrideApplier overrides;
  overrides.OverridesFor<LevelConfig>().Set(
      "Depth", ConfigOverrideEntry::FromFix32(FixedQ16::FromRaw(98304)));
  overrides.OverridesFor<LevelConfig>().Set(
      "AttachmentUpgradePrices",
      ConfigOverrideEntry::FromFix32List(std::vector<FixedQ16>{FixedQ16::FromRaw(-1)}));
  overrides.OverridesFor<LevelSetup>().Set("HasStartStore", ConfigOverrideEntry::FromBool(true));
  overrides.OverridesFor<LevelSetup>().Set("StartMoney", ConfigOverrideEntry::FromInt(INT32_MIN));
  overrides.Overrides("LevelDefinition")
      .Set("x", ConfigOverrideEntry::FromFix64(FixedQ32::FromRaw(INT64_MIN)));
  overrides.Overrides("LevelDefinition").Set("y", ConfigOverrideEntry::FromLong(INT64_MAX));

  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("config_override_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / ConfigOverrideStore::kFileName;
  EXPECT_FALSE(ConfigOverrideStore::Load(path));  // no file yet
  ConfigOverrideStore::Save(overrides, path);
  const std::optional<ConfigOverrideApplier> loaded = ConfigOverrideStore::Load(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Tables(), overrides.Tables());
  // Opening with trunc leaves the file in place with zero bytes, so this Load passes the existence
  // check and returns nothing at the check for empty text.
  std::ofstream(path, std::ios::trunc).close();
  EXPECT_FALSE(ConfigOverrideStore::Load(path));  // a file without text
  std::filesystem::remove_all(folder);
}

class ConfigOverrideStorePathTest : public platform::engine::EngineFixture {};

// The file lives in the application's data folder whatever the current folder is, and a data
// folder without it has no overrides.
TEST_F(ConfigOverrideStorePathTest, TheFileLivesInTheApplicationsDataFolder) {
  EXPECT_EQ(ConfigOverrideStore::GetPath(),
            std::filesystem::path(platform::engine::Application::persistentDataPath()) /
                ConfigOverrideStore::kFileName);
  // Needs a data folder that holds no override file when the test starts.
  EXPECT_FALSE(ConfigOverrideStore::Load());
  ConfigOverrideApplier overrides;
  overrides.Overrides("LevelSetup").Set("StartMoney", ConfigOverrideEntry::FromInt(5000));
  ConfigOverrideStore::Save(overrides);
  const std::optional<ConfigOverrideApplier> loaded = ConfigOverrideStore::Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Tables(), overrides.Tables());
}

// The cases follow the reader inwards: the text, the type, the field object, the entry, its kind,
// its value. Kind 300 does not fit uint8_t, while 9 fits but is unknown. 2147483648 is one above
// the int32_t maximum, 1 is not accepted for a bool, and the text "2" spoils a list whose first
// element is valid.
TEST_F(ConfigOverrideTest, TheStoreRefusesTextItCannotTrust) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{", "is not JSON"},
      {"[]", "expected an object of configuration types"},
      {R"({"Elsewhere": {}})", "Elsewhere: not a configuration type"},
      {R"({"LevelConfig": []})", "expected an object of field names"},
      {R"({"LevelConfig": {"Depth": 5}})", "LevelConfig.Depth: expected an object"},
      {R"({"LevelConfig": {"Depth": {"kind": 0}}})", "needs a kind and a value"},
      {R"({"LevelConfig": {"Depth": {"kind": 9, "value": 1}}})", "unknown kind 9"},
      {R"({"LevelConfig": {"Depth": {"kind": 300, "value": 1}}})", "Depth.kind: expected a whole"},
      {R"({"LevelConfig": {"Depth": {"kind": 0, "value": 2147483648}}})", "Depth.value"},
      {R"({"LevelConfig": {"Depth": {"kind": 0, "value": 1.5}}})", "Depth.value"},
      {R"({"LevelSetup": {"IsGenerated": {"kind": 2, "value": 1}}})", "expected true or false"},
      {R"({"LevelConfig": {"PeriodDays": {"kind": 5, "value": [1, "2"]}}})", "PeriodDays.value"},
  };
  for (const Case& c : cases) {
    // Adds the input text to a failure message, since the cases share the same lines. An exception
    // of another type is not caught here and fails the test.
    SCOPED_TRACE(c.text);
    try {
      ConfigOverrideStore::FromJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigOverrideStoreException& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
}

}  // namespace
}  // namespace frontend
