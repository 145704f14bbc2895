// The recorded-level file: what Write produces reads back equal, and every way a text can be
// wrong is refused with RecordedLevelException naming what is wrong.

#include "simulation/level/recorded_level.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/base64.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_json.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/sample_levels.h"

namespace simulation {
namespace {

// A short recorded run of the small sample level with a few commands.
RecordedLevel SmallRecording() {
  // Two commands result: the loan before the first tick and the tier after twenty ticks. Twenty
  // more ticks bring EndTick to 40. The tests below build on these figures.
  const auto config = std::make_shared<const LevelConfig>(testing_support::LoadConfig("small"));
  LevelSetup setup = testing_support::LoadSetup("small", 99);
  // A known text that the round-trip test looks for after reading back.
  setup.ArtifactKey = "key";
  // The flags must leave the simulation with both a recorder and statistics: the return statement
  // dereferences the first, and RecordedLevelResults::Of throws without the second.
  auto s =
      LevelSimulation::Create(config, LevelDefinition::CreateDefault(), setup, true, true, false);
  // Set directly on the state, so it is not part of the command log. The same 600 therefore has to
  // be given to FromRecorder below.
  s->LevelState().ContractPrice = 600;
  s->TakeLoan();
  for (int i = 0; i < 20; ++i) s->Tick();
  s->BuyNextTier();
  for (int i = 0; i < 20; ++i) s->Tick();
  return RecordedLevel::FromRecorder(*s->Recorder(), 600, RecordedLevelResults::Of(*s));
}

TEST(RecordedLevelTest, WrittenTextReadsBackEqual) {
  const RecordedLevel level = SmallRecording();
  ASSERT_EQ(level.Commands.size(), 2u);
  EXPECT_EQ(level.EndTick, 40);
  EXPECT_EQ(level.RulesVersion, LevelSimulation::CurrentRulesVersion);
  const std::string text = level.Write();
  const RecordedLevel back = RecordedLevel::Read(text);
  EXPECT_EQ(back, level);
  // Comparing the texts also demands that writing is repeatable, compressed command log included:
  // equal levels must give identical bytes.
  EXPECT_EQ(back.Write(), text);
  EXPECT_EQ(back.ToRecorder().Commands, level.Commands);
  EXPECT_EQ(back.ToRecorder().Setup.ArtifactKey, "key");
  // The keys in their documented order.
  const LevelJson document = LevelJson::parse(text);
  std::vector<std::string> keys;
  for (const auto& item : document.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Format", "FormatVersion", "RulesVersion", "Config",
                                            "Definition", "Setup", "ContractPrice", "EndTick",
                                            "Commands", "Results"}));
}

TEST(RecordedLevelTest, RefusesEveryMalformedPart) {
  // Starting from a text that Read accepts means each case below fails through its own change
  // alone.
  const LevelJson good = LevelJson::parse(SmallRecording().Write());
  const std::string statistics = good["Results"]["Statistics"].get<std::string>();
  // A complete statistics record followed by one zero byte. It decodes and reads without error, so
  // only the test for leftover bytes can refuse it, reporting 1 byte.
  std::vector<uint8_t> longer = Base64::Decode(statistics);
  longer.push_back(0);
  struct Case {
    const char* name;
    std::function<void(LevelJson&)> change;
    const char* message;
  };
  // Neighbouring cases aim at different checks. A contract price of 2147483648 is one above the
  // int32_t maximum and fails in ReadInt32, while 32768 passes there and fails in
  // CheckContractPrice. The first 40 characters of the statistics are ten whole Base64 groups, so
  // they decode to 30 bytes and the record reader is what fails. The "future rules" case spells
  // out 14 and 1..13, so it has to change whenever CurrentRulesVersion is raised.
  const std::vector<Case> cases = {
      {"another format", [](LevelJson& d) { d["Format"] = "saved-game"; },
       "RecordedLevel: Format is \"saved-game\", not \"recorded-level\""},
      {"no format", [](LevelJson& d) { d.erase("Format"); },
       "RecordedLevel: the document has no \"Format\""},
      {"newer version", [](LevelJson& d) { d["FormatVersion"] = 2; },
       "RecordedLevel: recorded-level version 2 not in 1..1"},
      {"version 0", [](LevelJson& d) { d["FormatVersion"] = 0; },
       "RecordedLevel: recorded-level version 0 not in 1..1"},
      {"version as text", [](LevelJson& d) { d["FormatVersion"] = "1"; },
       "RecordedLevel: FormatVersion must be a whole number in the 32-bit range, not \"1\""},
      {"unknown key", [](LevelJson& d) { d["Comment"] = "x"; },
       "RecordedLevel: the document holds the unknown key \"Comment\""},
      {"missing key", [](LevelJson& d) { d.erase("EndTick"); },
       "RecordedLevel: the document has no \"EndTick\""},
      {"future rules", [](LevelJson& d) { d["RulesVersion"] = 14; },
       "RecordedLevel: rules version 14 not in 1..13 (or -1 for none)"},
      {"config member missing", [](LevelJson& d) { d["Config"].erase("Depth"); },
       "RecordedLevel: Config: LevelConfig.Depth: is missing"},
      {"config refused", [](LevelJson& d) { d["Config"]["PeriodDays"] = LevelJson::array(); },
       "RecordedLevel: Config: LevelConfig.PeriodDays: must not be empty"},
      {"definition field", [](LevelJson& d) { d["Definition"]["MarketCount"] = true; },
       "LevelDefinition.MarketCount: must be a whole number, not boolean"},
      {"setup seed", [](LevelJson& d) { d["Setup"]["Seed"] = -5; },
       "LevelSetup.Seed: -5 is negative"},
      {"negative end tick", [](LevelJson& d) { d["EndTick"] = -1; },
       "RecordedLevel: EndTick must not be negative, not -1"},
      {"contract price beyond 32 bits", [](LevelJson& d) { d["ContractPrice"] = 1LL << 31; },
       "RecordedLevel: ContractPrice must be a whole number in the 32-bit range, not 2147483648"},
      {"contract price beyond a FixedQ16", [](LevelJson& d) { d["ContractPrice"] = 32768; },
       "RecordedLevel: ContractPrice 32768 is outside -32768..32767"},
      {"contract price below a FixedQ16", [](LevelJson& d) { d["ContractPrice"] = -32769; },
       "RecordedLevel: ContractPrice -32769 is outside -32768..32767"},
      {"commands not Base64", [](LevelJson& d) { d["Commands"] = "not base64!"; },
       "RecordedLevel: Commands: "},
      {"commands not a text", [](LevelJson& d) { d["Commands"] = 5; },
       "RecordedLevel: Commands must be a string, not number"},
      {"commands out of order",
       [](LevelJson& d) {
         // The encoder accepts commands in the wrong order, so this refusal comes from
         // CheckCommandOrder after a successful decode.
         d["Commands"] = BinaryRecordIO::EncodeCommandLog(
             std::vector<RecordedCommand>{{5, 2, -1, {}}, {3, 2, -1, {}}});
       },
       "RecordedLevel: Commands: command 1 has tick 3, before the tick 5 of the command before "
       "it"},
      {"command before tick 0",
       [](LevelJson& d) {
         // The tick of -1 has to survive encoding and decoding for the order check to see it.
         d["Commands"] =
             BinaryRecordIO::EncodeCommandLog(std::vector<RecordedCommand>{{-1, 2, -1, {}}});
       },
       "RecordedLevel: Commands: command 0 has the negative tick -1"},
      {"results missing", [](LevelJson& d) { d["Results"].erase("Digest"); },
       "RecordedLevel: Results has no \"Digest\""},
      {"bad digest", [](LevelJson& d) { d["Results"]["Digest"] = "12345"; },
       "RecordedLevel: Results.Digest must be 16 hexadecimal digits, not \"12345\""},
      {"statistics cut short",
       [&](LevelJson& d) { d["Results"]["Statistics"] = statistics.substr(0, 40); },
       "RecordedLevel: Results.Statistics: "},
      {"statistics with a tail",
       [&](LevelJson& d) { d["Results"]["Statistics"] = Base64::Encode(longer); },
       "RecordedLevel: Results.Statistics holds 1 bytes after the statistics record"},
      {"results not an object", [](LevelJson& d) { d["Results"] = LevelJson::array(); },
       "RecordedLevel: Results must be a JSON object, not array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the changes from adding up.
    LevelJson document = good;
    c.change(document);
    try {
      // Returning at all is a failure. An exception of another type is not caught here and fails
      // the test as well, which holds Read to its promise to throw nothing else.
      RecordedLevel::Read(document.dump());
      ADD_FAILURE() << "accepted";
    } catch (const RecordedLevelException& e) {
      // A search anywhere in the message, because the definition and setup cases leave out the
      // "RecordedLevel: " prefix.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(RecordedLevelTest, RefusesTextsBeyondTheLimits) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // The nested case is refused at its ninth bracket. The overlong text is all spaces, which would
  // be reported as malformed JSON if the length were not tested before parsing.
  const std::vector<Case> cases = {
      {"not JSON", "{\"Format\": ", "RecordedLevel: malformed JSON: "},
      {"an array", "[1, 2]", "RecordedLevel: the document must be a JSON object, not array"},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'),
       "RecordedLevel: JSON nested deeper than 8 levels"},
      {"too many values",
       "[" +
           [] {
             // Builds 1000001 zeros. The enclosing array counts as a value too, so the limit is
             // passed at the millionth zero. The text is about 2 MB, far below MaxTextBytes, so
             // the length check does not step in first.
             std::string s = "0";
             for (std::size_t i = 0; i < RecordedLevel::MaxJsonValues; ++i) s += ",0";
             return s;
           }() +
           "]",
       "RecordedLevel: more than 1000000 JSON values"},
      {"too long", std::string(RecordedLevel::MaxTextBytes + 1, ' '),
       "RecordedLevel: the text of 67108865 bytes exceeds the limit of 67108864 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      RecordedLevel::Read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const RecordedLevelException& e) {
      // With a start position of 0, rfind can match only at the beginning, so this tests that the
      // message starts with the expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(RecordedLevelTest, WriteRefusesWhatReadWouldRefuse) {
  const RecordedLevel good = SmallRecording();
  // The exception type alone is checked, so each change must break just one rule. The command with
  // code 70000 has tick 99 to keep the list in order and leave the refusal to the encoder; the one
  // with tick 0 is out of order because the recording already ends with a later command.
  const std::vector<std::pair<const char*, std::function<void(RecordedLevel&)>>> cases = {
      {"future rules", [](RecordedLevel& l) { l.RulesVersion = 14; }},
      {"out of order",
       [](RecordedLevel& l) { l.Commands.emplace_back(0, 2, -1, std::vector<int32_t>{}); }},
      {"code beyond 16 bits",
       [](RecordedLevel& l) { l.Commands.emplace_back(99, 70000, -1, std::vector<int32_t>{}); }},
      {"negative end tick", [](RecordedLevel& l) { l.EndTick = -1; }},
      {"invalid configuration", [](RecordedLevel& l) { l.Config.PeriodDays.clear(); }},
      {"statistics unreadable", [](RecordedLevel& l) { l.Results.Statistics.resize(3); }},
      {"contract price beyond a FixedQ16", [](RecordedLevel& l) { l.ContractPrice = 40000; }},
      {"a log one command beyond the decoder's cap",
       [](RecordedLevel& l) {
         // The binary list: a 4-byte count and 11 bytes for each command without arguments.
         const std::size_t fits = (BinaryRecordIO::MaxCommandLogBytes - 4) / 11;
         // With the cap of 16 MiB, fits is (16777216 - 4) / 11 = 1525201, which fills 16777215
         // bytes; one more command needs 16777226. All share one tick, so the order check passes.
         l.Commands.assign(fits + 1, RecordedCommand(l.EndTick, 2, -1, {}));
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    RecordedLevel level = good;
    change(level);
    EXPECT_THROW(level.Write(), std::invalid_argument);
  }
}

TEST(RecordedLevelTest, ReplayRefusesCommandsBeyondTheEnd) {
  RecordedLevel level = SmallRecording();
  // Tick 45 keeps the list in order, but the replay stops at 40, so this command is still pending
  // at the end.
  level.Commands.emplace_back(level.EndTick + 5, 2, -1, std::vector<int32_t>{});
  EXPECT_THROW(level.Replay(), LevelModelException);
}

}  // namespace
}  // namespace simulation
