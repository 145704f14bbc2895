// LevelScript: creation of the level's simulation by launch kind.

#include <memory>
#include <stdexcept>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/observable_store.h"

namespace frontend {

namespace {

// Turns the launch state, or a replay element set on the script, into the running simulation.
// CreateSimulationByLaunch picks one creator, and each creator hands its simulation to
// AttachSimulation, sets the background and throws when something it needs is absent. The free and
// campaign creators first try CreateFromReplayElement, so a replay element takes precedence over
// their own launch data. Paths that replay commands also fill replayer_, which shares its
// simulation with the level.
constexpr const char* kNoReplayConfig =
    "LevelScript: a replay launch without a level configuration";

// Create and the campaign return sole ownership, but a replayer shares its simulation, so
// AttachSimulation takes the shared form for both.
std::shared_ptr<simulation::LevelSimulation> Shared(
    std::unique_ptr<simulation::LevelSimulation> simulation) {
  return std::shared_ptr<simulation::LevelSimulation>(std::move(simulation));
}

}  // namespace

// Shares the launch's configuration when there is one; otherwise each call builds a new object
// from the default text.
std::shared_ptr<const simulation::LevelConfig> LevelScript::LaunchConfigOrDefault() {
  if (const auto& config = SceneLoader::State().LevelConfig) return config;
  return std::make_shared<const simulation::LevelConfig>(
      GameSession::LoadConfigText(kDefaultLevelConfig));
}

void LevelScript::CreateSimulationByLaunch() {
  // State of an earlier build is dropped first, since the free and campaign paths may set no
  // replayer and would otherwise keep the old one.
  replayer_.reset();
  recordedEndTick_.reset();
  reachedRecordedEnd_ = false;
  // The order decides when several conditions hold: viewer mode wins over recorded commands, and
  // recorded commands win over campaign mode, so a campaign launch that carries commands is
  // replayed rather than started through the campaign.
  if (ViewerMode) {
    CreateViewerSimulation();
  } else if (SceneLoader::HasRecordedCommands()) {
    CreateReplaySimulation();
  } else if (SceneLoader::IsCampaignMode()) {
    CreateSimulation();
  } else {
    CreateFreeSimulation();
  }
}

// Returns false, with nothing changed, when the script is not in replay mode or has no record; the
// caller then creates the level its own way. A record without a set-up throws instead of falling
// back.
bool LevelScript::CreateFromReplayElement() {
  if (!IsReplayMode || !ReplayElementRecord.Record.has_value()) return false;
  const ReplayRecord& record = *ReplayElementRecord.Record;
  if (!record.LevelSetup.has_value()) {
    throw std::invalid_argument("LevelScript: the replay element's record has no level set-up");
  }
  const std::shared_ptr<const simulation::LevelConfig> config =
      ReplayElementRecord.Config != nullptr ? ReplayElementRecord.Config : LaunchConfigOrDefault();
  auto recorder = SceneLoader::RecorderOf(record, *config, *record.LevelSetup,
                                          simulation::LevelDefinition::CreateDefault());
  replayer_ = std::make_shared<simulation::CommandReplayer>(
      simulation::CommandReplayer::FromReplayData(std::move(recorder), record.LaunchSlot));
  DefaultSeed = record.LevelSetup->Seed;
  DefaultStartMoney = record.LevelSetup->StartMoney;
  AttachSimulation(replayer_->Simulation());
  SetBackground(record.LevelSetup->BackgroundName);
  return true;
}

void LevelScript::CreateFreeSimulation() {
  if (CreateFromReplayElement()) return;
  const LaunchState& launch = SceneLoader::State();
  // Both the flag and the value are required: a set-up present without the flag is ignored, and
  // the flag alone must not lead to reading an empty optional.
  const bool hasSetup = launch.HasLevelSetup && launch.LevelSetup.has_value();
  if (hasSetup) SetBackground(launch.LevelSetup->BackgroundName);
  const std::shared_ptr<const simulation::LevelConfig> config = LaunchConfigOrDefault();
  simulation::LevelSetup setup;
  if (hasSetup) {
    setup = *launch.LevelSetup;
    DefaultSeed = setup.Seed;
    DefaultStartMoney = setup.StartMoney;
  } else {
    // With the fields at their initial values this gives seed 42424242, 2000 money and the "large"
    // background.
    setup = simulation::LevelSetup(DefaultSeed, DefaultStartMoney, DefaultStoreValueA,
                                   DefaultStoreValueB, DefaultRockWellCount, DefaultValueD,
                                   kDefaultSetupName, DefaultBuriedItems, std::string());
    SetBackground(kDefaultSetupName);
  }
  AttachSimulation(Shared(simulation::LevelSimulation::Create(
      config, simulation::LevelDefinition::CreateDefault(), setup, /*isRecording=*/true,
      /*withStatistics=*/true, /*reducedMode=*/false)));
}

void LevelScript::CreateReplaySimulation() {
  const LaunchState& launch = SceneLoader::State();
  // Unlike a free game, a replay does not fall back to the default configuration: commands
  // recorded under other rules would lead to a different level.
  if (launch.LevelConfig == nullptr) throw std::runtime_error(kNoReplayConfig);
  if (!launch.LevelSetup.has_value()) {
    throw std::runtime_error("LevelScript: a replay launch without a level set-up");
  }
  const simulation::LevelSetup& setup = *launch.LevelSetup;
  DefaultSeed = setup.Seed;
  DefaultStartMoney = setup.StartMoney;
  IsReplayMode = true;
  // RecordedCommands is read without a check here, relying on the HasRecordedCommands test in
  // CreateSimulationByLaunch.
  replayer_ = std::make_shared<simulation::CommandReplayer>(simulation::CommandReplayer::Create(
      launch.LevelId, launch.LevelConfig, simulation::LevelDefinition::CreateDefault(), setup,
      *launch.RecordedCommands, launch.LaunchSlot, /*reducedMode=*/false));
  recordedEndTick_ = launch.RecordedEndTick;
  // For a level left at tick 120 the replayer gets 120 as its end; without a recorded end no limit
  // is set.
  if (recordedEndTick_) replayer_->SetEndTick(*recordedEndTick_);
  AttachSimulation(replayer_->Simulation());
  // SetupName reads the running level, so this has to follow AttachSimulation.
  SetBackground(SetupName());
}

void LevelScript::CreateViewerSimulation() {
  if (!ReplayElementRecord.Record.has_value() ||
      !ReplayElementRecord.Record->LevelSetup.has_value()) {
    throw std::invalid_argument("LevelScript: viewer mode without a recorded level");
  }
  // Must precede the call below, which returns false outside replay mode and would leave no new
  // simulation for AddMoney. With the record checked above, its result needs no test.
  IsReplayMode = true;
  CreateFromReplayElement();
  // The extra comes on top of the recorded money and leaves the set-up alone: a record with 3000
  // start money has 13000 to spend, while DefaultStartMoney stays 3000.
  simulation_->AddMoney(simulation::FixedQ16::FromInt(kViewerExtraMoney));
  if (Audio) Audio->SetEnabled(false);
}

void LevelScript::CreateSimulation() {
  if (CreateFromReplayElement()) return;
  const LaunchState& launch = SceneLoader::State();
  // This local pointer keeps the campaign alive while the definition reference below is in use.
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  if (campaign == nullptr)
    throw std::logic_error("LevelScript: a campaign level without a campaign");
  const simulation::CampaignDefinition& definition = campaign->Def();
  const bool campaignGame = SceneLoader::IsCampaignGame();

  // A campaign game plays exactly the launch's set-up with the items the player owns, and returns
  // before the stage and flag handling below.
  if (campaignGame) {
    if (!launch.LevelSetup.has_value()) {
      throw std::runtime_error("LevelScript: a campaign game without a level set-up");
    }
    SetBackground(launch.LevelSetup->BackgroundName);
    const std::vector<const simulation::ShopItem*> items =
        campaign->GetOwnedItems(campaign->Player());
    AttachSimulation(Shared(campaign->StartLevelFromSetup(*launch.LevelSetup, launch.LaunchSlot,
                                                          items, {}, /*isRecording=*/true,
                                                          /*withStatistics=*/true)));
    DefaultStartMoney = launch.LevelSetup->StartMoney;
    PlatformService::Instance().SetActivity(PlatformActivity::LevelStarted);
    return;
  }

  // The flag is read here before the branch below can clear it; clearing it earlier would pick the
  // stage key instead of the definition's name.
  SetBackground(GameSession::Flag() ? definition.Name : campaign->GetCurrentStageKey());
  if (GameSession::OptionA()) {
    // The introduction level: one market, not recorded, one extra store beside the start.
    simulation::LevelDefinition levelDefinition = definition.LevelDefinition;
    // Changes a local copy, so the campaign's own definition keeps its market count; the extra
    // store below is created from that unchanged definition.
    levelDefinition.MarketCount = 1;
    auto config = std::make_shared<const simulation::LevelConfig>(
        simulation::LevelConfig::FromJson(definition.LevelConfigJson));
    // The loader's set-up when the launch gave one, else the definition's.
    const simulation::LevelSetup setup = launch.HasLevelSetup && launch.LevelSetup.has_value()
                                             ? *launch.LevelSetup
                                             : definition.LevelSetupTemplate;
    AttachSimulation(Shared(simulation::LevelSimulation::Create(
        config, levelDefinition, setup, /*isRecording=*/false, /*withStatistics=*/true,
        /*reducedMode=*/false)));
    // Needs simulation_, so it comes after AttachSimulation. The store is added to the finished
    // level at (-200, 60), on top of the stores the level already has.
    simulation::ObservableStore::CreateAt(
        *simulation_, definition.LevelDefinition, simulation::FixedQ16::FromInt(50),
        simulation::FixedVector2(simulation::FixedQ16::FromInt(-200),
                                 simulation::FixedQ16::FromInt(60)));
  } else if (GameSession::Flag() && !campaign->LevelInProgress) {
    // The flag works once: later levels take their background from the stage key unless it is set
    // again. The level itself starts as in the branch below.
    GameSession::SetFlag(false);
    AttachSimulation(Shared(campaign->StartLevel(campaign->Player(), /*isRecording=*/true,
                                                 /*withStatistics=*/true)));
  } else {
    AttachSimulation(Shared(campaign->StartLevel(campaign->Player(), /*isRecording=*/true,
                                                 /*withStatistics=*/true)));
  }
  // Taken from the campaign, not from the set-up, even for the introduction level. DefaultSeed is
  // not updated on this path.
  DefaultStartMoney = campaign->GetLevelStartMoney();
  PlatformService::Instance().SetActivity(PlatformActivity::LevelStarted);
}

}  // namespace frontend
