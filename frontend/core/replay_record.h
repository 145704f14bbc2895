#pragma once

// ReplayRecord: the replay of the last level of a saved game or a save slot, filled by the
// level view when a level ends: the command log with its end tick and the rules version it was
// played under, where and by which build it was played, its result, and what the level was
// started from (the campaign round, special level and seed for campaign levels; the level set-up
// for the others).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simulation/model/command_recorder.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

struct ReplayRecord {
  std::vector<simulation::RecordedCommand> Commands;
  int32_t EndTick = 0;
  int32_t LaunchSlot = 0;
  int32_t BuildNumber = 0;
  bool Finished = false;
  // The level's profit, its last artifact and whether artifacts were found, when the level
  // finished with statistics.
  int32_t Profit = 0;
  std::string ArtifactKey;
  bool ArtifactsFound = false;
  int32_t CampaignRound = 0;
  bool SpecialLevel = false;
  uint64_t Seed = 0;
  // The simulation's rules version the level was played under. A record stored before versions
  // were kept reads as NoRulesVersion, and replays under the running build's rules: those
  // builds had no other.
  int32_t RulesVersion = simulation::CommandRecorder::NoRulesVersion;
  // For levels outside campaign mode.
  std::optional<simulation::LevelSetup> LevelSetup;

  friend bool operator==(const ReplayRecord&, const ReplayRecord&) = default;
};

}  // namespace frontend
