/*
 * Checks the modifiers against a real LevelConfig and against a small model with a field table of
 * its own, then the LevelConfig table and the creation of modifiers from definitions. The fixture
 * attaches one in-memory sink to the four modifier loggers, because Apply reports failure only
 * through the log. Table-driven tests apply each modifier to a fresh copy of the fixture's
 * configuration and compare the whole result, so a stray change to another member fails too. The
 * sink collects entries until Capture is called again, which matters wherever entries are counted.
 */
#include "simulation/model/property_modifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/logging.h"
#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"
#include "simulation/model/modifier_definition.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;

using ::testing::HasSubstr;
using ::testing::Not;

using ModifierPtr = std::shared_ptr<const PropertyModifier>;

// Takes the amount as a readable number and passes its raw FixedQ16 form, so 1.5 becomes 98304.
ModifierPtr Add(const char* name, double value) {
  return std::make_shared<PropertyAddModifier>(name, Q16(value).raw);
}
ModifierPtr Multiply(const char* name, double value) {
  return std::make_shared<PropertyMultiplyModifier>(name, Q16(value).raw);
}
ModifierPtr Set(const char* name, double value) {
  return std::make_shared<PropertySetModifier>(name, Q16(value).raw);
}
// Unlike the scalar helpers, the value is passed on as a plain integer, since array elements are
// not FixedQ16.
ModifierPtr Element(const char* name, int32_t value, int32_t index) {
  return std::make_shared<PropertyArrayElementModifier>(name, value, index);
}

// Captures what the four modifier loggers write.
class PropertyModifierTest : public ::testing::Test {
 protected:
  // These must equal the TypeName constants of the modifier classes, because Apply picks its
  // logger by that name. A modifier kind missing here would log unseen by the tests.
  static constexpr const char* kLoggers[] = {"PropertyAddModifier", "PropertyMultiplyModifier",
                                             "PropertySetModifier", "PropertyArrayElementModifier"};

  // The starting values are chosen for the cases below: -3 shows flooring of negatives, 40000 lies
  // above the 32767 that FixedQ16 can hold, and DepotPrices is an array the element modifier must
  // refuse.
  void SetUp() override {
    Capture();
    config_.HalfWidth = Q16(2.0);
    config_.InitialPeriodCount = 2;
    config_.OfferStep = -3;
    config_.OfferStartAmount = 40000;
    config_.PeriodDays = {30, 30};
    config_.MarketHasInlet = {1, 1};
    config_.DepotPrices = {Q16(500.0)};
  }

  void TearDown() override { Release(); }

  // Starts a fresh capture on all four loggers.
  void Capture() {
    // Detaches the previous sink first; otherwise the loggers would keep writing to it as well.
    Release();
    // The ring keeps the latest 16 messages and drops older ones, so a test that logged more could
    // not count them all.
    sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    for (const char* name : kLoggers) base::GetLogger(name)->sinks().push_back(sink_);
  }

  void Release() {
    // Makes a second call harmless, and covers the first Capture, when no sink exists yet.
    if (sink_ == nullptr) return;
    for (const char* name : kLoggers) {
      auto& sinks = base::GetLogger(name)->sinks();
      // Removes only this fixture's sink, leaving whatever other sinks the logger has.
      sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    sink_ = nullptr;
  }

  std::vector<std::string> Entries() const { return sink_->last_formatted(); }
  std::size_t ErrorCount() const {
    std::size_t n = 0;
    // The comparison adds 1 for an error and 0 for any other level.
    for (const auto& message : sink_->last_raw()) n += message.level == spdlog::level::err;
    return n;
  }

  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  LevelConfig config_;
};

TEST_F(PropertyModifierTest, ScalarKindsChangeFixedAndIntegerMembers) {
  struct Case {
    const char* name;
    ModifierPtr modifier;
    std::function<void(LevelConfig&)> expect;  // applied to a copy of the original
  };
  // The wrap case adds 2147483647 - 131072 + 1 to the raw 131072, which makes 2^31 and wraps to
  // the minimum. For the int members, 2 - 0.25 = 1.75 keeps 1, 2 x 1.75 = 3.5 keeps 3, and -3 x
  // 1.5 = -4.5 keeps -5, where truncation would give -4. The OfferStartAmount case succeeds
  // although 40000 cannot be widened, because a set never reads the old value.
  const Case cases[] = {
      {"multiply 2.0 by 1.5", Multiply("HalfWidth", 1.5),
       [](LevelConfig& c) { c.HalfWidth = Q16(3.0); }},
      {"add -1.0 to 2.0", Add("HalfWidth", -1.0), [](LevelConfig& c) { c.HalfWidth = Q16(1.0); }},
      {"set a raw value", std::make_shared<PropertySetModifier>("HalfWidth", 12345),
       [](LevelConfig& c) { c.HalfWidth = FixedQ16::FromRaw(12345); }},
      {"add wraps on raw values",
       std::make_shared<PropertyAddModifier>("HalfWidth", INT32_MAX - Q16(2.0).raw + 1),
       [](LevelConfig& c) { c.HalfWidth = FixedQ16::MinValue; }},
      // Integer members compute on the widened value and keep the floor of the result.
      {"add 1.5 to the int 2", Add("InitialPeriodCount", 1.5),
       [](LevelConfig& c) { c.InitialPeriodCount = 3; }},
      {"add -0.25 to the int 2", Add("InitialPeriodCount", -0.25),
       [](LevelConfig& c) { c.InitialPeriodCount = 1; }},
      {"multiply the int 2 by 1.75", Multiply("InitialPeriodCount", 1.75),
       [](LevelConfig& c) { c.InitialPeriodCount = 3; }},
      {"multiply the int -3 by 1.5 floors", Multiply("OfferStep", 1.5),
       [](LevelConfig& c) { c.OfferStep = -5; }},
      {"set an int to 2.75", Set("InitialPeriodCount", 2.75),
       [](LevelConfig& c) { c.InitialPeriodCount = 2; }},
      {"set an int to -0.5", Set("InitialPeriodCount", -0.5),
       [](LevelConfig& c) { c.InitialPeriodCount = -1; }},
      {"set does not read an int outside the FixedQ16 range", Set("OfferStartAmount", 100.0),
       [](LevelConfig& c) { c.OfferStartAmount = 100; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LevelConfig config = config_;
    LevelConfig expected = config_;
    // The expectation edits a second copy of the same original, so equality also proves that the
    // other compared members stayed as they were.
    k.expect(expected);
    k.modifier->Apply(config);
    EXPECT_EQ(config, expected);
  }
  // The sink is not restarted between cases, so this one check covers the whole table.
  EXPECT_EQ(ErrorCount(), 0u);
}

// Starting from 3, adding first gives (3 + 1) x 2 = 8, while multiplying first gives 3 x 2 + 1 =
// 7.
TEST_F(PropertyModifierTest, ModifiersApplyInTheirOrder) {
  config_.HalfWidth = Q16(3.0);
  LevelConfig addFirst = config_;
  Add("HalfWidth", 1.0)->Apply(addFirst);
  Multiply("HalfWidth", 2.0)->Apply(addFirst);
  EXPECT_EQ(addFirst.HalfWidth, Q16(8.0));

  LevelConfig multiplyFirst = config_;
  Multiply("HalfWidth", 2.0)->Apply(multiplyFirst);
  Add("HalfWidth", 1.0)->Apply(multiplyFirst);
  EXPECT_EQ(multiplyFirst.HalfWidth, Q16(7.0));
}

TEST_F(PropertyModifierTest, ArrayElementSetsAndGrowsIntegerArrays) {
  struct Case {
    const char* name;
    ModifierPtr modifier;
    IntArray before;
    IntArray after;
  };
  // Covers growth with a gap filled by zeros, growth from empty, an overwrite that keeps the
  // length, and the highest index accepted, which is MaxArrayLength - 1.
  const Case cases[] = {
      {"element 5 of two", Element("MarketHasInlet", 7, 5), {1, 1}, {1, 1, 0, 0, 0, 7}},
      {"element 0 of none", Element("MarketHasInlet", 3, 0), {}, {3}},
      {"an existing element", Element("MarketHasInlet", 0, 1), {1, 1}, {1, 0}},
      {"the last element the limit allows",
       Element("MarketHasInlet", 9, LevelConfigLimits::MaxArrayLength - 1),
       {},
       [] {
         IntArray a(LevelConfigLimits::MaxArrayLength, 0);
         a.back() = 9;
         return a;
       }()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LevelConfig config = config_;
    // Replaces the fixture's {1, 1} so that each row controls the starting length.
    config.MarketHasInlet = k.before;
    k.modifier->Apply(config);
    EXPECT_EQ(config.MarketHasInlet, k.after);
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(PropertyModifierTest, FailuresLeaveTheTargetUnchangedAndLogOneError) {
  struct Case {
    const char* name;
    ModifierPtr modifier;
    const char* logger;
    const char* member;  // the entry names it
  };
  // Each row reaches a different refusal: an unknown name, an array where a number is needed, an
  // element of something other than an int32 array, an index on either side of the allowed range,
  // and an int whose value 40000 cannot be widened. The index MaxArrayLength is the first one
  // refused, next to the last one accepted in the test above.
  const Case cases[] = {
      {"add to no member", Add("NoSuchMember", 1.0), "PropertyAddModifier", "NoSuchMember"},
      {"multiply no member", Multiply("NoSuchMember", 2.0), "PropertyMultiplyModifier",
       "NoSuchMember"},
      {"set no member", Set("NoSuchMember", 1.0), "PropertySetModifier", "NoSuchMember"},
      {"an element of no member", Element("NoSuchMember", 1, 0), "PropertyArrayElementModifier",
       "NoSuchMember"},
      {"names are case-sensitive", Set("halfWidth", 1.0), "PropertySetModifier", "halfWidth"},
      {"add to an array", Add("DepotPrices", 1.0), "PropertyAddModifier", "DepotPrices"},
      {"set an array", Set("PeriodDays", 1.0), "PropertySetModifier", "PeriodDays"},
      {"an element of a FixedQ16 array", Element("DepotPrices", 1, 0),
       "PropertyArrayElementModifier", "DepotPrices"},
      {"an element of a number", Element("InitialPeriodCount", 1, 0),
       "PropertyArrayElementModifier", "InitialPeriodCount"},
      {"a negative element", Element("MarketHasInlet", 1, -1), "PropertyArrayElementModifier",
       "MarketHasInlet"},
      {"an element past the limit", Element("MarketHasInlet", 1, LevelConfigLimits::MaxArrayLength),
       "PropertyArrayElementModifier", "MarketHasInlet"},
      {"add to an int outside the FixedQ16 range", Add("OfferStartAmount", 1.0),
       "PropertyAddModifier", "OfferStartAmount"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh sink for each row makes the count of one entry refer to that row alone.
    Capture();
    LevelConfig config = config_;
    EXPECT_NO_THROW(k.modifier->Apply(config));
    EXPECT_EQ(config, config_);
    // Asserts rather than expects, because the checks below index entry 0.
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_EQ(sink_->last_raw()[0].logger_name, k.logger);
    EXPECT_THAT(Entries()[0], HasSubstr(k.member));
  }
}

// A second target type with a table of its own, as the campaign's income model has.
struct TestModel {
  FixedQ16 IncomeFactor;
  int32_t Count = 0;
  bool Flag = false;
};

// The std::type_identity argument carries only the type, so the overload is chosen without a
// TestModel object. The static table is built on the first call and shared by later ones.
const FieldTable<TestModel>& GetFieldTable(std::type_identity<TestModel>) {
  static const FieldTable<TestModel> table("TestModel", {{"IncomeFactor", &TestModel::IncomeFactor},
                                                         {"Count", &TestModel::Count},
                                                         {"Flag", &TestModel::Flag}});
  return table;
}

TEST_F(PropertyModifierTest, AppliesToAnyRegisteredTargetType) {
  TestModel model{Q16(2.0), 4};
  // 2.0 x 0.5 gives 1.0, and the int 4 is widened, raised by 1.0 and stored as 5.
  Multiply("IncomeFactor", 0.5)->Apply(model);
  Add("Count", 1.0)->Apply(model);
  EXPECT_EQ(model.IncomeFactor, Q16(1.0));
  EXPECT_EQ(model.Count, 5);

  // HalfWidth exists in LevelConfig but not in this table, so the failure shows that names are
  // looked up in the target's own table.
  Set("HalfWidth", 1.0)->Apply(model);
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_THAT(Entries()[0], HasSubstr("TestModel"));
  EXPECT_THAT(Entries()[0], HasSubstr("HalfWidth"));

  // A member of a kind the modifiers do not compute with is found, and refused as such.
  Set("Flag", 1.0)->Apply(model);
  // The entry for HalfWidth is still in the sink, so the new one is the second.
  ASSERT_EQ(Entries().size(), 2u);
  EXPECT_THAT(Entries()[1], HasSubstr("TestModel.Flag: neither a FixedQ16 nor a 32-bit integer"));
  EXPECT_FALSE(model.Flag);
}

// Expands the check once for each member listed in LEVEL_CONFIG_MEMBERS, so a member added to that
// list is tested without editing this test.
TEST(FieldTableTest, ReachesEveryLevelConfigMemberByName) {
  const FieldTable<LevelConfig>& table = GetFieldTable(std::type_identity<LevelConfig>{});
  LevelConfig config;
  std::size_t members = 0;
// The lookup must give the listed type, since std::get throws on another alternative, and the
// address of that very member, which catches a name bound to the wrong field of the same type. The
// counter then lets the size comparison after the expansion detect surplus entries.
#define LEVEL_CONFIG_CHECK(type, name)                                \
  {                                                                   \
    ++members;                                                        \
    const std::optional<FieldRef> ref = table.Resolve(config, #name); \
    ASSERT_TRUE(ref.has_value()) << #name;                            \
    EXPECT_EQ(std::get<type*>(*ref), &config.name) << #name;          \
  }
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_CHECK)
#undef LEVEL_CONFIG_CHECK
  EXPECT_EQ(table.Entries().size(), members);
  EXPECT_EQ(table.Find("NoSuchMember"), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
  // Two entries of the same name would make a lookup ambiguous, so the table's constructor must
  // throw.
  EXPECT_THROW(FieldTable<TestModel>("TestModel",
                                     {{"Count", &TestModel::Count}, {"Count", &TestModel::Count}}),
               std::logic_error);
}

TEST(ModifierDefinitionTest, CreatesTheNamedKind) {
  // Builds every kind from the same name, value 7 and index 5; only the type text differs.
  const auto create = [](const char* type) {
    return ModifierDefinition{type, "MarketHasInlet", 7, 5}.CreateModifier();
  };
  const auto add = create("PropertyAddModifier");
  // The cast succeeds only for the expected class, so a non-null result identifies the kind
  // created.
  const auto* a = dynamic_cast<const PropertyAddModifier*>(add.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->PropertyName, "MarketHasInlet");
  // The number arrives unconverted: for an add this is the raw value 7, that is 7/65536, not 7.0.
  EXPECT_EQ(a->Value, 7);

  EXPECT_NE(dynamic_cast<const PropertyMultiplyModifier*>(create("PropertyMultiplyModifier").get()),
            nullptr);
  // The temporary owner lives until the end of the full expression, so the pointer from get is
  // valid while it is cast and compared.
  EXPECT_NE(dynamic_cast<const PropertySetModifier*>(create("PropertySetModifier").get()), nullptr);

  const auto element = create("PropertyArrayElementModifier");
  const auto* e = dynamic_cast<const PropertyArrayElementModifier*>(element.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->PropertyName, "MarketHasInlet");
  EXPECT_EQ(e->Value, 7);
  // Index is checked only here because the element modifier is the one kind that carries it.
  EXPECT_EQ(e->Index, 5);
}

TEST(ModifierDefinitionTest, RefusesAnyOtherTypeName) {
  // Near misses show that the match is exact: shortened names, different case, and a space before
  // or after are all refused.
  for (const char* type : {"", "PropertyAdd", "propertyaddmodifier", " PropertySetModifier",
                           "PropertySetModifier ", "Add"}) {
    SCOPED_TRACE(type);
    try {
      ModifierDefinition{type, "HalfWidth", 1, 0}.CreateModifier();
      // Reached only if nothing was thrown; without it a wrongly accepted name would pass
      // silently.
      ADD_FAILURE() << "created";
    } catch (const std::invalid_argument& e) {
      // The quotes around the type keep leading and trailing spaces visible in the message, and
      // the member name tells which definition was at fault.
      EXPECT_THAT(e.what(), HasSubstr("'" + std::string(type) + "'"));
      EXPECT_THAT(e.what(), HasSubstr("HalfWidth"));
    }
  }
}

TEST(PropertyModifierTextTest, ShowsNameAndValue) {
  // The raw value is turned back into a decimal for the text, so 98304 shows as 1.5.
  EXPECT_THAT(PropertyMultiplyModifier("HalfWidth", Q16(1.5).raw).ToString(),
              HasSubstr("HalfWidth *= 1.5"));
  EXPECT_THAT(PropertyAddModifier("HalfWidth", Q16(-1.0).raw).ToString(), HasSubstr("-1"));
  const std::string element = PropertyArrayElementModifier("MarketHasInlet", 7, 5).ToString();
  EXPECT_THAT(element, HasSubstr("MarketHasInlet"));
  EXPECT_THAT(element, HasSubstr("7"));
  // Neither the names nor the value contain the digit 5, so finding it would mean that the index
  // had been printed.
  EXPECT_THAT(element, Not(HasSubstr("5")));
}

}  // namespace
}  // namespace simulation
