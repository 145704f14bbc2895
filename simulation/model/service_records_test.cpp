/*
 * Checks the service records against values worked out by hand: the character ranges at their
 * edges, each level entry against the set-up it must produce, and stored times against known
 * dates. The configuration test reads a sample level file from data/levels, so it needs that file
 * to be reachable.
 */
#include "simulation/model/service_records.h"

#include <gtest/gtest.h>

#include <string>

#include "simulation/model/binary_record_io.h"
#include "testing/simulation/sample_levels.h"

namespace simulation {
namespace {

using testing_support::LoadConfig;
using testing_support::ReadText;

TEST(SupportedTextTest, RangesAsATable) {
  struct Case {
    int32_t code;
    bool supported;
  };
  // Samples sit on the range edges and just outside them, where an off-by-one would show: 0x52F
  // passes and 0x530 fails. 0x303F and 0x3040 both pass because their ranges adjoin.
  for (const Case& c :
       {Case{0x1F, false},   Case{0x20, true},    Case{0x09, false},  Case{0x7F, true},
        Case{0x80, true},    Case{0xFF, true},    Case{0x17F, true},  Case{0x180, false},
        Case{0x3FF, false},  Case{0x400, true},   Case{0x52F, true},  Case{0x530, false},
        Case{0x2FFF, false}, Case{0x3000, true},  Case{0x303F, true}, Case{0x3040, true},
        Case{0x309F, true},  Case{0x30A0, true},  Case{0x30FF, true}, Case{0x3100, false},
        Case{0x4DFF, false}, Case{0x4E00, true},  Case{0x9FFF, true}, Case{0xA000, false},
        Case{0xD800, false}, Case{0xFFFD, false}, Case{-1, false},    Case{0x10000, false}}) {
    EXPECT_EQ(SupportedText::IsSupportedChar(c.code), c.supported) << std::hex << c.code;
  }

  struct TextCase {
    const char* name;
    std::string text;
    bool supported;
  };
  // The texts are spelled as UTF-8 bytes, so each case covers the conversion as well as the table:
  // C6 80 decodes to 0x180, the first code after Latin Extended-A.
  for (const TextCase& c : {
           TextCase{"letters", "abc", true},
           TextCase{"empty", "", true},
           TextCase{"tab", "a\tb", false},
           TextCase{"0x180", "\xC6\x80", false},
           TextCase{"Cyrillic and kana", "\xD0\x96\xE3\x81\x82\xE3\x82\xA2", true},
           TextCase{"first and last ideograph", "\xE4\xB8\x80\xE9\xBF\xBF", true},
           TextCase{"beyond 16 bits (a surrogate pair)", "ab\xF0\x9F\x98\x80", false},
           TextCase{"malformed UTF-8", "ab\xC3", false},
       }) {
    EXPECT_EQ(SupportedText::IsSupportedText(c.text), c.supported) << c.name;
  }
}

TEST(LevelEntryTest, EachEntryBecomesItsSetUp) {
  // Aggregate initialization follows the declaration order of the fields, which differs from the
  // constructor's: 5000 stands last here but second in the expected set-up. Reordering the fields
  // of an entry changes what these literals mean.
  LevelSeedEntry seed{7, "dunes", 100, 200, 3, 4, 5000};
  EXPECT_EQ(seed.ToLevelSetup(), LevelSetup(uint64_t{7}, 5000, 100, 200, 3, 4, "dunes", false, ""));

  // A saved level keeps its buried item but never its artifact key.
  SavedLevelEntry saved{8, 10, 20, 1, 2, "relic", true, 4000, "hills"};
  const LevelSetup fromSaved = saved.ToLevelSetup();
  EXPECT_EQ(fromSaved, LevelSetup(uint64_t{8}, 4000, 10, 20, 1, 2, "hills", true, ""));
  EXPECT_TRUE(fromSaved.ArtifactKey.empty());
  // The equality above compares two results of the same constructor, so the values it sets by
  // itself are pinned separately here.
  EXPECT_FALSE(fromSaved.IsGenerated);
  EXPECT_FALSE(fromSaved.HasStartStore);

  OnlineLevelEntry online;
  // The largest 64-bit seed would expose a conversion that drops high bits on the way to the
  // set-up.
  online.Seed = 0xFFFFFFFFFFFFFFFFu;
  online.BackgroundName = "ice";
  online.FirstStoreAmount = 1;
  online.SecondStoreAmount = 2;
  online.RockClusterCount = 3;
  online.LavaWellCount = 4;
  online.StartMoney = 900;
  EXPECT_EQ(online.ToLevelSetup(),
            LevelSetup(uint64_t{0xFFFFFFFFFFFFFFFFu}, 900, 1, 2, 3, 4, "ice", false, ""));
}

TEST(LevelEntryTest, TheOnlineConfigurationIsReadAndValidated) {
  OnlineLevelEntry entry;
  entry.ConfigText = ReadText("data/levels/small.json");
  EXPECT_EQ(entry.ReadConfig(), LoadConfig("small"));

  // The text comes from the network: malformed, mistyped or unplayable texts are refused with
  // the member named, never half read.
  for (const std::string& text :
       {std::string(""), std::string("{\"PeriodDays\": [3, "), std::string("[1, 2]"),
        std::string("{\"PeriodDays\": \"many\"}"), std::string("{\"PeriodDays\": []}"),
        std::string("{\"PeriodDays\": [1e300]}")}) {
    // One entry serves for every text, since ReadConfig parses ConfigText anew on each call.
    entry.ConfigText = text;
    EXPECT_THROW(entry.ReadConfig(), LevelConfigException) << text;
  }
}

TEST(ServiceTimeTest, StoredTicksReadAsUtcDates) {
  // Zero ticks is the earliest time accepted and equals a default DateTime; -1, one tick earlier,
  // is refused.
  EXPECT_EQ(TimestampedRecord{}.Time(), base::DateTime());
  EXPECT_EQ(TimestampedRecord{base::DateTime::UnixEpochTicks}.Time(),
            base::DateTime::FromUnixSeconds(0));
  EXPECT_THROW(TimestampedRecord{-1}.Time(), std::out_of_range);

  // 1970-01-01 as eight little-endian bytes (0x089F7FF5F7B58000); later values are ignored.
  ByteTimestampRecord bytes{{0x00, 0x80, 0xB5, 0xF7, 0xF5, 0x7F, 0x9F, 0x08, 0x55}};
  EXPECT_EQ(bytes.Time(), base::DateTime::FromUnixSeconds(0));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  // Three values are too few for the eight-byte count.
  EXPECT_THROW((ByteTimestampRecord{{1, 2, 3}}.Time()), BinaryReadException);
}

}  // namespace
}  // namespace simulation
