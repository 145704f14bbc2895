#pragma once

// RecordedLevel: the one file format of a recorded level, written by the level tool and read
// by it and by the front end. It holds everything a replay needs (the inputs and the command
// log) and the end results the recording claims, so that a replay can be checked against them.
//
// The file is one JSON document (UTF-8), an object with these keys in this order:
//   "Format":        "recorded-level"
//   "FormatVersion": 1 (readers accept 1..1)
//   "RulesVersion":  the rules version the level was recorded under: -1 (none stored) or
//                    1..LevelSimulation::CurrentRulesVersion
//   "Config":        the LevelConfig, every member by name (level_json.h)
//   "Definition":    the LevelDefinition, every field by name
//   "Setup":         the LevelSetup, every field by name, Seed as an unsigned integer
//   "ContractPrice": the level state's ContractPrice (whole money units,
//                    LevelState::MinContractPrice..MaxContractPrice)
//   "EndTick":       the last tick the recording reached (int32, >= 0)
//   "Commands":      the command log text: the command list, gzip-compressed, as Base64
//                    (BinaryRecordIO::EncodeCommandLog); commands in non-decreasing tick
//                    order, none before tick 0
//   "Results":       the claimed results after EndTick ticks, an object of
//                    "Profit":     LevelStatistics::ComputeProfit, with TotalSpending computed
//                                  as at that tick (int32)
//                    "Statistics": the statistics record (BinaryRecordIO, version 1) as Base64
//                    "Digest":     LevelDigest as 16 lowercase hexadecimal digits
// Every key is required and no other key is allowed, at any level. A change of the layout
// raises FormatVersion; readers of the new version decide which older ones they still read.
//
// Limits: a text of at most MaxTextBytes, JSON nested at most MaxJsonDepth deep with at most
// MaxJsonValues values, a command log within BinaryRecordIO's cap. Read refuses everything
// else with RecordedLevelException, and throws nothing else for any input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/model/command_recorder.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/recorded_command.h"

namespace simulation {

class LevelSimulation;

// A text that is not a recorded level; the message says which key is wrong and why.
class RecordedLevelException : public std::runtime_error {
 public:
  explicit RecordedLevelException(const std::string& message) : std::runtime_error(message) {}
};

// What a recording claims about its level after EndTick ticks.
struct RecordedLevelResults {
  int32_t Profit = 0;
  // The statistics record's bytes (BinaryRecordIO::WriteLevelStatistics).
  std::vector<uint8_t> Statistics;
  uint64_t Digest = 0;

  // The results of a simulation as it stands; it must keep statistics (std::invalid_argument
  // otherwise). Nothing in the simulation changes: the profit is taken from a copy of the
  // statistics whose TotalSpending is computed first.
  static RecordedLevelResults Of(const LevelSimulation& simulation);

  friend bool operator==(const RecordedLevelResults&, const RecordedLevelResults&) = default;
};

struct RecordedLevel {
  static constexpr std::string_view FormatName = "recorded-level";
  static constexpr int32_t MinFormatVersion = 1;
  static constexpr int32_t MaxFormatVersion = 1;
  // The version Write writes.
  static constexpr int32_t FormatVersion = 1;
  // 64 MiB: room for the largest command log BinaryRecordIO accepts (16 MiB of commands, some
  // 22 MiB of Base64) and a configuration of long tables, far above any real level.
  static constexpr std::size_t MaxTextBytes = std::size_t{64} << 20;
  // The document is three levels deep (Config.PeriodDays[0]); a little room beyond.
  static constexpr int32_t MaxJsonDepth = 8;
  // The configuration's arrays may hold LevelConfigLimits::MaxArrayLength values each; this
  // bounds the parsed document's memory whatever the text holds.
  static constexpr std::size_t MaxJsonValues = 1000000;

  int32_t RulesVersion = CommandRecorder::NoRulesVersion;
  LevelConfig Config;
  LevelDefinition Definition;
  LevelSetup Setup;
  int32_t ContractPrice = 0;
  int32_t EndTick = 0;
  std::vector<RecordedCommand> Commands;
  RecordedLevelResults Results;

  // Parses and validates the whole text, configuration included (LevelConfig::Validate).
  static RecordedLevel Read(std::string_view text);
  // The document as described above, indented, ending with a line break. Throws
  // std::invalid_argument for a level Read would refuse (a command the log cannot hold, a log
  // beyond the decoder's cap, an unknown rules version, a contract price out of range, ...),
  // so that every written file reads back.
  std::string Write() const;

  // The recorder's inputs and commands with the given contract price and results.
  static RecordedLevel FromRecorder(const CommandRecorder& recorder, int32_t contractPrice,
                                    RecordedLevelResults results);
  CommandRecorder ToRecorder() const;

  // Replays the level as recorded, through CommandReplayer: EndTick ticks, the commands of
  // each tick applied before it, then the commands recorded at EndTick itself (issued after
  // the last tick), so that the simulation stands where the recording stopped. onTick, when
  // set, is called with the tick counter after every tick. Throws what the replayer throws (a
  // refused command: LevelModelException or InvalidCommandException), and LevelModelException
  // when the level finishes before EndTick or commands are left that were not applied.
  std::shared_ptr<LevelSimulation> Replay(
      const std::function<void(int32_t tick)>& onTick = nullptr) const;

  friend bool operator==(const RecordedLevel&, const RecordedLevel&) = default;
};

}  // namespace simulation
