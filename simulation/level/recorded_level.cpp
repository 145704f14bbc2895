/*
 * Turns a recorded level into JSON text and back, and plays it again tick by tick. Of and
 * FromRecorder gather a level from a simulation and its recorder, while Read builds one from text,
 * checking length first, then nesting and value count during the parse, then format, version and
 * key set, and last the single parts. The range and order checks shared by Read and Write throw
 * std::invalid_argument; Read turns that into RecordedLevelException through Refuse, and Write
 * lets it reach its caller. Replay passes the inputs through ToRecorder to a CommandReplayer and
 * hands over the contract price separately, because the recorder is built without it.
 */
#include "simulation/level/recorded_level.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulation/core/base64.h"
#include "simulation/core/binary_reader.h"
#include "simulation/core/binary_writer.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_json.h"
#include "simulation/model/level_state.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

// Because it is [[noreturn]], functions such as ParseDocument and ReadInt32 can end in a call to
// it without returning a value.
[[noreturn]] void Refuse(const std::string& reason) {
  throw RecordedLevelException("RecordedLevel: " + reason);
}

// The depth and size limits, checked while the text is parsed so that no hostile text builds
// a large document first.
LevelJson ParseDocument(std::string_view text) {
  // Captured by reference, so the count carries on from one callback call to the next within a
  // text.
  std::size_t values = 0;
  const auto limit = [&values](int depth, LevelJson::parse_event_t event, LevelJson&) {
    if (event == LevelJson::parse_event_t::object_start ||
        event == LevelJson::parse_event_t::array_start) {
      // The depth is the number of containers already open. Eight nested arrays arrive with depths
      // 0 to 7 and pass; a ninth arrives with 8 and is refused before it is built.
      if (depth >= RecordedLevel::MaxJsonDepth) {
        Refuse("JSON nested deeper than " + std::to_string(RecordedLevel::MaxJsonDepth) +
               " levels");
      }
    }
    // Keys and end events are not counted, so [1, 2] counts as three: the array and its two
    // numbers.
    if (event == LevelJson::parse_event_t::object_start ||
        event == LevelJson::parse_event_t::array_start ||
        event == LevelJson::parse_event_t::value) {
      if (++values > RecordedLevel::MaxJsonValues) {
        Refuse("more than " + std::to_string(RecordedLevel::MaxJsonValues) + " JSON values");
      }
    }
    // Returning false would make the parser silently drop the element; the limits stop the parse
    // by throwing instead.
    return true;
  };
  // A refusal thrown by the callback passes this handler, since RecordedLevelException is not a
  // LevelJson::exception, and so keeps its own message.
  try {
    return LevelJson::parse(text.begin(), text.end(), limit);
  } catch (const LevelJson::exception& e) {
    Refuse(std::string("malformed JSON: ") + e.what());
  }
}

// The object must have exactly these keys.
void CheckKeys(const LevelJson& object, std::string_view where,
               const std::vector<std::string_view>& keys) {
  if (!object.is_object()) {
    Refuse(std::string(where) + " must be a JSON object, not " + std::string(object.type_name()));
  }
  const std::set<std::string_view> known(keys.begin(), keys.end());
  // Unknown keys are looked for before missing ones, so a misspelt "EndTik" is reported by that
  // name rather than as a missing "EndTick".
  for (const auto& item : object.items()) {
    if (known.count(item.key()) == 0) {
      Refuse(std::string(where) + " holds the unknown key \"" + item.key() + "\"");
    }
  }
  for (const std::string_view key : keys) {
    if (!object.contains(key)) Refuse(std::string(where) + " has no \"" + std::string(key) + "\"");
  }
}

// Accepts numbers stored as integers only: 1.0, true and "1" are all refused. The parser stores
// non-negative integers as unsigned and negative ones as signed, hence the two branches.
int32_t ReadInt32(const LevelJson& value, std::string_view name) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(kMax)) {
    return static_cast<int32_t>(value.get<uint64_t>());
  }
  // Unsigned values must stay out of this branch. 18446744073709551615 read as int64_t would
  // become -1 and pass the range test.
  if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= kMin &&
      value.get<int64_t>() <= kMax) {
    return static_cast<int32_t>(value.get<int64_t>());
  }
  Refuse(std::string(name) + " must be a whole number in the 32-bit range, not " + value.dump());
}

// The reference points into the given JSON value, so it must not be used after that value is
// changed or destroyed.
const std::string& ReadString(const LevelJson& value, std::string_view name) {
  if (!value.is_string()) {
    Refuse(std::string(name) + " must be a string, not " + std::string(value.type_name()));
  }
  return value.get_ref<const std::string&>();
}

// Throws std::invalid_argument rather than calling Refuse because Write uses it too, where the
// fault lies with the caller and not with a text.
void CheckRulesVersion(int32_t version) {
  if (!CommandReplayer::IsKnownRulesVersion(version)) {
    throw std::invalid_argument("rules version " + std::to_string(version) + " not in 1.." +
                                std::to_string(LevelSimulation::CurrentRulesVersion) +
                                " (or -1 for none)");
  }
}

void CheckContractPrice(int32_t price) {
  if (price < LevelState::MinContractPrice || price > LevelState::MaxContractPrice) {
    throw std::invalid_argument("ContractPrice " + std::to_string(price) + " is outside " +
                                std::to_string(LevelState::MinContractPrice) + ".." +
                                std::to_string(LevelState::MaxContractPrice) +
                                " (the price per period is a FixedQ16 whole number)");
  }
}

// Commands as a recorder leaves them: none before tick 0, in non-decreasing tick order.
void CheckCommandOrder(const std::vector<RecordedCommand>& commands) {
  // Equal ticks are allowed, so ticks 0, 0, 5 pass while 5, 3 fails at command 1. There is no
  // comparison with EndTick here: commands beyond it are left for Replay to refuse.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const int32_t tick = commands[i].Tick;
    if (tick < 0) {
      throw std::invalid_argument("command " + std::to_string(i) + " has the negative tick " +
                                  std::to_string(tick));
    }
    if (i > 0 && tick < commands[i - 1].Tick) {
      throw std::invalid_argument("command " + std::to_string(i) + " has tick " +
                                  std::to_string(tick) + ", before the tick " +
                                  std::to_string(commands[i - 1].Tick) +
                                  " of the command before it");
    }
  }
}

// CheckKeys has to come first, because operator[] on a const JSON object requires the key to
// exist.
RecordedLevelResults ReadResults(const LevelJson& object) {
  CheckKeys(object, "Results", {"Profit", "Statistics", "Digest"});
  RecordedLevelResults results;
  results.Profit = ReadInt32(object["Profit"], "Results.Profit");
  try {
    results.Statistics = Base64::Decode(ReadString(object["Statistics"], "Results.Statistics"));
    BinaryReader reader(results.Statistics);
    // The decoded record is dropped; this is a trial read that proves the bytes form a record. The
    // bytes themselves are kept, so that results can be compared and written back unchanged.
    BinaryRecordIO::ReadLevelStatistics(reader);
    if (!reader.AtEnd()) {
      Refuse("Results.Statistics holds " + std::to_string(reader.Remaining()) +
             " bytes after the statistics record");
    }
  } catch (const Base64Exception& e) {
    Refuse(std::string("Results.Statistics: ") + e.what());
  } catch (const BinaryReadException& e) {
    Refuse(std::string("Results.Statistics: ") + e.what());
  }
  const std::string& digest = ReadString(object["Digest"], "Results.Digest");
  const std::optional<uint64_t> value = ParseLevelDigestText(digest);
  if (!value) Refuse("Results.Digest must be 16 hexadecimal digits, not \"" + digest + "\"");
  results.Digest = *value;
  return results;
}

}  // namespace

RecordedLevelResults RecordedLevelResults::Of(const LevelSimulation& simulation) {
  const LevelStatistics* statistics = simulation.Statistics();
  if (statistics == nullptr) {
    throw std::invalid_argument("RecordedLevelResults::Of: the simulation keeps no statistics");
  }
  RecordedLevelResults results;
  // ComputeTotalSpending changes the object it is called on and ComputeProfit needs its outcome,
  // so both work on a copy and in this order.
  LevelStatistics copy = *statistics;
  copy.ComputeTotalSpending();
  results.Profit = copy.ComputeProfit();
  BinaryWriter writer;
  // Written from the simulation's own statistics and not from the copy, so the record shows no
  // effect of the ComputeTotalSpending call above.
  BinaryRecordIO::WriteLevelStatistics(writer, *statistics);
  results.Statistics = writer.TakeBytes();
  results.Digest = LevelDigest(simulation);
  return results;
}

RecordedLevel RecordedLevel::Read(std::string_view text) {
  // Tested before parsing, so an oversized text costs no more than this comparison.
  if (text.size() > MaxTextBytes) {
    Refuse("the text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
           std::to_string(MaxTextBytes) + " bytes");
  }
  const LevelJson document = ParseDocument(text);
  if (!document.is_object()) {
    Refuse("the document must be a JSON object, not " + std::string(document.type_name()));
  }
  // Format and version first: a file of another kind or version is named as such rather than
  // refused for its first unexpected key.
  const auto format = document.find("Format");
  if (format == document.end()) Refuse("the document has no \"Format\"");
  // The type test must stand first, since get_ref throws a JSON type error for a value that is not
  // a string. The message uses dump(), which can show a value of whatever type was found.
  if (!format->is_string() || format->get_ref<const std::string&>() != FormatName) {
    Refuse("Format is " + format->dump() + ", not \"" + std::string(FormatName) + "\"");
  }
  const auto version = document.find("FormatVersion");
  if (version == document.end()) Refuse("the document has no \"FormatVersion\"");
  const int32_t formatVersion = ReadInt32(*version, "FormatVersion");
  if (formatVersion < MinFormatVersion || formatVersion > MaxFormatVersion) {
    Refuse("recorded-level version " + std::to_string(formatVersion) + " not in " +
           std::to_string(MinFormatVersion) + ".." + std::to_string(MaxFormatVersion));
  }
  // The lookups below use operator[] on a const document, which is valid only for keys that exist.
  // This call guarantees that they do.
  CheckKeys(document, "the document",
            {"Format", "FormatVersion", "RulesVersion", "Config", "Definition", "Setup",
             "ContractPrice", "EndTick", "Commands", "Results"});

  RecordedLevel level;
  level.RulesVersion = ReadInt32(document["RulesVersion"], "RulesVersion");
  try {
    CheckRulesVersion(level.RulesVersion);
  } catch (const std::invalid_argument& e) {
    Refuse(e.what());
  }
  try {
    level.Config = LevelConfigFromJsonStrict(document["Config"]);
  } catch (const LevelConfigException& e) {
    Refuse(std::string("Config: ") + e.what());
  }
  // No prefix is added, since these messages already name the type and field, as in
  // "LevelSetup.Seed: -5 is negative".
  try {
    level.Definition = LevelDefinitionFromJson(document["Definition"]);
    level.Setup = LevelSetupFromJson(document["Setup"]);
  } catch (const LevelJsonException& e) {
    Refuse(e.what());
  }
  level.ContractPrice = ReadInt32(document["ContractPrice"], "ContractPrice");
  try {
    CheckContractPrice(level.ContractPrice);
  } catch (const std::invalid_argument& e) {
    Refuse(e.what());
  }
  level.EndTick = ReadInt32(document["EndTick"], "EndTick");
  if (level.EndTick < 0)
    Refuse("EndTick must not be negative, not " + std::to_string(level.EndTick));
  // A value that is not a string is refused by ReadString with its own message; this handler adds
  // the prefix to decoding errors, which include text that is not Base64.
  try {
    level.Commands = BinaryRecordIO::DecodeCommandLog(ReadString(document["Commands"], "Commands"));
  } catch (const BinaryReadException& e) {
    Refuse(std::string("Commands: ") + e.what());
  }
  try {
    CheckCommandOrder(level.Commands);
  } catch (const std::invalid_argument& e) {
    Refuse(std::string("Commands: ") + e.what());
  }
  level.Results = ReadResults(document["Results"]);
  return level;
}

// Repeats the checks of Read before building the document, so that a bad level fails here and not
// when the file is next opened. A new check in Read needs its counterpart here.
std::string RecordedLevel::Write() const {
  CheckRulesVersion(RulesVersion);
  try {
    CheckContractPrice(ContractPrice);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("RecordedLevel::Write: ") + e.what());
  }
  if (EndTick < 0) {
    throw std::invalid_argument("RecordedLevel::Write: a negative EndTick " +
                                std::to_string(EndTick));
  }
  CheckCommandOrder(Commands);
  try {
    LevelConfig::Validate(Config, LevelConfigLimits::DefaultMarketCount);
  } catch (const LevelConfigException& e) {
    throw std::invalid_argument(std::string("RecordedLevel::Write: ") + e.what());
  }
  {
    // The statistics must read back, as Read demands.
    BinaryReader reader(Results.Statistics);
    try {
      BinaryRecordIO::ReadLevelStatistics(reader);
    } catch (const BinaryReadException& e) {
      throw std::invalid_argument(std::string("RecordedLevel::Write: statistics: ") + e.what());
    }
    if (!reader.AtEnd()) {
      throw std::invalid_argument("RecordedLevel::Write: bytes after the statistics record");
    }
  }

  // The order of these assignments becomes the order of the keys in the text.
  LevelJson document = LevelJson::object();
  document["Format"] = FormatName;
  document["FormatVersion"] = FormatVersion;
  document["RulesVersion"] = RulesVersion;
  document["Config"] = LevelConfigToJson(Config);
  document["Definition"] = LevelDefinitionToJson(Definition);
  document["Setup"] = LevelSetupToJson(Setup);
  document["ContractPrice"] = ContractPrice;
  document["EndTick"] = EndTick;
  // The encoder refuses what the log cannot hold, such as a command code of 70000, which does not
  // fit in 16 bits.
  try {
    document["Commands"] = BinaryRecordIO::EncodeCommandLog(Commands);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("RecordedLevel::Write: ") + e.what());
  }
  LevelJson results = LevelJson::object();
  results["Profit"] = Results.Profit;
  results["Statistics"] = Base64::Encode(Results.Statistics);
  results["Digest"] = LevelDigestText(Results.Digest);
  document["Results"] = std::move(results);
  std::string text = document.dump(2);
  text += '\n';
  // Measured after the line break is added, because Read counts that byte as well.
  if (text.size() > MaxTextBytes) {
    throw std::invalid_argument("RecordedLevel::Write: the text of " + std::to_string(text.size()) +
                                " bytes exceeds the limit");
  }
  return text;
}

// Copies the recorder's data without checking it; Write does the checking. The contract price must
// be the one the level was played with, or a replay will start from different conditions.
RecordedLevel RecordedLevel::FromRecorder(const CommandRecorder& recorder, int32_t contractPrice,
                                          RecordedLevelResults results) {
  RecordedLevel level;
  level.RulesVersion = recorder.RulesVersion;
  level.Config = recorder.Config;
  level.Definition = recorder.Definition;
  level.Setup = recorder.Setup;
  level.ContractPrice = contractPrice;
  level.EndTick = recorder.EndTick;
  level.Commands = recorder.Commands;
  level.Results = std::move(results);
  return level;
}

// The constructor takes Setup before Definition, the reverse of the member order in RecordedLevel.
// ContractPrice and Results are not carried over.
CommandRecorder RecordedLevel::ToRecorder() const {
  return CommandRecorder(RulesVersion, Config, Setup, Definition, Commands, EndTick);
}

// The claimed Results are not compared here. A caller can do so by applying
// RecordedLevelResults::Of to the returned simulation, if it keeps statistics.
std::shared_ptr<LevelSimulation> RecordedLevel::Replay(
    const std::function<void(int32_t tick)>& onTick) const {
  CommandReplayer replayer = CommandReplayer::FromReplayData(
      std::make_shared<CommandRecorder>(ToRecorder()), ContractPrice);
  const std::shared_ptr<LevelSimulation> simulation = replayer.Simulation();
  // A name before :: is looked up among namespaces and types only, so this means the namespace
  // despite the local variable simulation. The reference follows the live state, which the loop
  // below relies on to see the tick advance.
  const simulation::LevelState& state = simulation->LevelState();
  while (!state.IsFinished && state.Tick < EndTick) {
    replayer.StepOnce();
    if (onTick) onTick(state.Tick);
  }
  // A level that finishes exactly at EndTick is accepted; finishing at tick 30 of a recording that
  // ends at 40 is an error.
  if (state.Tick < EndTick) {
    throw LevelModelException("replay: the level finished at tick " + std::to_string(state.Tick) +
                              ", before the recording's end tick " + std::to_string(EndTick));
  }
  // Commands issued after the last tick carry its number.
  replayer.ApplyCommandsForTick();
  if (const std::size_t pending = replayer.PendingCommandCount(); pending > 0) {
    // The replayer's index is valid for Commands because ToRecorder passed it the same list in the
    // same order, and a pending count above zero means the index is not past the end.
    const RecordedCommand& first = Commands[replayer.NextCommandIndex()];
    throw LevelModelException(
        "replay: " + std::to_string(pending) + " recorded command(s) lie beyond the end tick " +
        std::to_string(EndTick) + " and were not applied (first: " + first.ToString() + ")");
  }
  return simulation;
}

}  // namespace simulation
