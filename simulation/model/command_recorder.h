#pragma once

// The record of one recorded level: the inputs it was created from and every accepted command
// in the order it was issued, so that a replay rebuilds the level exactly.

#include <cstdint>
#include <vector>

#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/recorded_command.h"

namespace simulation {

class CommandRecorder {
 public:
  // -1: the recording stored no rules version.
  static constexpr int32_t NoRulesVersion = -1;

  LevelSetup Setup;
  LevelDefinition Definition;
  LevelConfig Config;
  // In the order issued, so in non-decreasing Tick.
  std::vector<RecordedCommand> Commands;
  // The last tick the recording reached (0 until the first tick).
  int32_t EndTick = 0;
  int32_t RulesVersion = NoRulesVersion;

  CommandRecorder() = default;
  CommandRecorder(int32_t rulesVersion, LevelConfig config, LevelSetup setup,
                  LevelDefinition definition);
  CommandRecorder(int32_t rulesVersion, LevelConfig config, LevelSetup setup,
                  LevelDefinition definition, std::vector<RecordedCommand> commands,
                  int32_t endTick);

  // Appends a command that fits its line of the command manifest; one that does not (an
  // unknown code, a target or an argument count its command does not take) is a fault of the
  // caller and throws std::invalid_argument, since the replayer would refuse the log.
  void Add(RecordedCommand command);
};

}  // namespace simulation
