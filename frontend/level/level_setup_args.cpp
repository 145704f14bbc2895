/*
 * Carries a level set-up's values between simulation::LevelSetup and a flat record, and hands
 * stored replays on to SceneLoader. CopyFrom fills the record; the Create methods build a fresh
 * set-up from it and differ only in where the start money and the name come from. CreateRecorder
 * and CreateRecorderWithSetup both end in SceneLoader::RecorderOf; the first only adds the check
 * for a stored set-up.
 */
#include "frontend/level/level_setup_args.h"

#include <stdexcept>
#include <utility>

#include "frontend/app/scene_loader.h"

namespace frontend {

LevelSetupArgs::LevelSetupArgs(uint64_t seed, int32_t storeValueA, int32_t storeValueB,
                               int32_t rockWellCount, int32_t valueD, std::string artifactKey,
                               std::string name, bool buriedItems, int32_t startMoney,
                               int32_t spare)
    : Seed(seed),
      StoreValueA(storeValueA),
      StoreValueB(storeValueB),
      RockWellCount(rockWellCount),
      ValueD(valueD),
      ArtifactKey(std::move(artifactKey)),
      BuriedItems(buriedItems),
      StartMoney(startMoney),
      Spare(spare),
      Name(std::move(name)) {}

void LevelSetupArgs::CopyFrom(const simulation::LevelSetup& source) {
  Seed = source.Seed;
  StoreValueA = source.FirstStoreAmount;
  StoreValueB = source.SecondStoreAmount;
  RockWellCount = source.RockClusterCount;
  ValueD = source.LavaWellCount;
  ArtifactKey = source.ArtifactKey;
  BuriedItems = source.HasBuriedItem;
  StartMoney = source.StartMoney;
  // operator== compares Spare too, so a leftover value would make two copies of one set-up
  // unequal.
  Spare = 0;
  Name = source.BackgroundName;
}

simulation::LevelSetup LevelSetupArgs::CreateLevelSetup(
    const simulation::CampaignDefinition& definition) const {
  // The arguments go by position, with the start money second, ahead of the two store amounts;
  // swapped integers would still compile.
  return simulation::LevelSetup(Seed, definition.LevelStartMoney, StoreValueA, StoreValueB,
                                RockWellCount, ValueD, Name, BuriedItems, ArtifactKey);
}

simulation::LevelSetup LevelSetupArgs::CreateForCampaign(
    const simulation::Campaign& campaign) const {
  simulation::LevelSetup setup = CreateLevelSetup(campaign.Def());
  // Replaces the Name that CreateLevelSetup has just passed in, so the record's own name does not
  // reach the result.
  setup.BackgroundName = campaign.GetCurrentStageKey();
  return setup;
}

simulation::LevelSetup LevelSetupArgs::CreateStandalone() const {
  return simulation::LevelSetup(Seed, StartMoney, StoreValueA, StoreValueB, RockWellCount, ValueD,
                                Name, BuriedItems, ArtifactKey);
}

std::shared_ptr<simulation::CommandRecorder> CreateRecorder(
    const ReplayRecord& record, const simulation::LevelConfig& config,
    const simulation::LevelDefinition& definition) {
  // Must come before the dereference below, which is undefined on an empty optional.
  if (!record.LevelSetup.has_value()) {
    throw std::invalid_argument("CreateRecorder: the replay record holds no level set-up");
  }
  return CreateRecorderWithSetup(record, config, definition, *record.LevelSetup);
}

std::shared_ptr<simulation::CommandRecorder> CreateRecorderWithSetup(
    const ReplayRecord& record, const simulation::LevelConfig& config,
    const simulation::LevelDefinition& definition, const simulation::LevelSetup& setup) {
  return SceneLoader::RecorderOf(record, config, setup, definition);
}

}  // namespace frontend
