#pragma once

// LevelSetupArgs: the values of a level set-up as one plain record, turned into a new
// LevelSetup for a standalone level or for the current stage of a campaign; and the two ways
// back from a stored replay record to the recorder a replayer takes. Field copies only.
//
//   LevelSetupArgs args;
//   args.CopyFrom(setup);
//   simulation::LevelSetup again = args.CreateStandalone();        // every field but two flags
//   simulation::LevelSetup stage = args.CreateForCampaign(campaign); // the stage's name
//   auto recorder = CreateRecorder(record, config, simulation::LevelDefinition::CreateDefault());

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/core/replay_record.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace frontend {

struct LevelSetupArgs {
  uint64_t Seed = 0;
  int32_t StoreValueA = 0;
  int32_t StoreValueB = 0;
  // 0: no rock wells.
  int32_t RockWellCount = 0;
  int32_t ValueD = 0;
  // Empty: no artifact.
  std::string ArtifactKey;
  bool BuriedItems = false;
  // The start money of a standalone level.
  int32_t StartMoney = 0;
  // Not passed on.
  int32_t Spare = 0;
  // The level's name (a campaign level's: its stage's).
  std::string Name;

  LevelSetupArgs() = default;
  // The two texts come before the flag and the two trailing ints.
  LevelSetupArgs(uint64_t seed, int32_t storeValueA, int32_t storeValueB, int32_t rockWellCount,
                 int32_t valueD, std::string artifactKey, std::string name, bool buriedItems,
                 int32_t startMoney, int32_t spare);

  // Every field from the set-up; Spare 0.
  void CopyFrom(const simulation::LevelSetup& source);
  // With the campaign definition's level start money instead of StartMoney. The set-up's
  // already-generated and start-store flags are false, in every set-up made here.
  simulation::LevelSetup CreateLevelSetup(const simulation::CampaignDefinition& definition) const;
  // CreateLevelSetup for the campaign's definition, named after its current stage.
  simulation::LevelSetup CreateForCampaign(const simulation::Campaign& campaign) const;
  // As CreateLevelSetup, with StartMoney.
  simulation::LevelSetup CreateStandalone() const;

  friend bool operator==(const LevelSetupArgs&, const LevelSetupArgs&) = default;
};

// A recorder over the record's commands (copied) and end tick, with the configuration,
// definition and the record's stored set-up. A record without a stored set-up (a campaign
// level's) throws std::invalid_argument: its set-up comes from the campaign
// (CreateRecorderWithSetup). The recorder keeps the record's rules version (SceneLoader::
// RecorderOf): ReplayRulesError for one this build does not have.
std::shared_ptr<simulation::CommandRecorder> CreateRecorder(
    const ReplayRecord& record, const simulation::LevelConfig& config,
    const simulation::LevelDefinition& definition);
std::shared_ptr<simulation::CommandRecorder> CreateRecorderWithSetup(
    const ReplayRecord& record, const simulation::LevelConfig& config,
    const simulation::LevelDefinition& definition, const simulation::LevelSetup& setup);

}  // namespace frontend
