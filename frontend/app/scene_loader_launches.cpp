// SceneLoader: the launch operations. Upgrade ids are applied before the launch state is reset:
// when that throws (no challenge definition, a modifier that does not apply) the running launch
// state stays as it was, and the launches that answer false show the launch error instead.

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/platform_service.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/random.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/level_definition.h"

namespace frontend {

using platform::engine::Debug;
using simulation::LevelConfig;
using simulation::LevelSetup;
using simulation::RecordedCommand;

// Inherits LoadScene's loaded check: while the game scene is loaded, no scene change is requested.
// ReloadCurrentLevel is the route for restarting a running level.
void SceneLoader::LoadGameScene() { LoadScene(kGameScene); }

// Writes the set-up and its flag as a pair. ResetLaunchState clears only the flag, so a launch
// that stored the set-up alone after a reset would have it ignored by readers that check
// HasLevelSetup.
void SceneLoader::SetSetup(const LevelSetup& setup) {
  State().LevelSetup = setup;
  State().HasLevelSetup = true;
}

void SceneLoader::LaunchGame() {
  ResetLaunchState();
  LoadGameScene();
}

// Differs from LaunchGame in showing the seed and in telling the platform service about the
// launch. ShowSeed is set after the reset because the reset turns it off.
void SceneLoader::LaunchSeededGame() {
  ResetLaunchState();
  State().ShowSeed = true;
  PlatformService::Instance().OnFreeGameLaunch();
  LoadGameScene();
}

void SceneLoader::LaunchGameSecondary() {
  ResetLaunchState();
  State().IsSecondaryLaunch = true;
  LoadGameScene();
}

void SceneLoader::LaunchWithSetup(const LevelSetup& setup, const LevelConfig& config) {
  ResetLaunchState();
  SetSetup(setup);
  // The state gets its own copy, so the caller's configuration need not outlive the call and is
  // not changed by what happens to the launched one.
  State().LevelConfig = std::make_shared<LevelConfig>(config);
  LoadGameScene();
}

void SceneLoader::LaunchWithConfigOverrides(const LevelSetup& setup, const LevelConfig& config,
                                            std::span<const ModifierEntry> entries) {
  ResetLaunchState();
  SetSetup(setup);
  State().LevelConfig = std::make_shared<LevelConfig>(config);
  // Works in place on the copy just stored, so the caller's configuration keeps its values. The
  // entries apply in list order, which matters when two of them change the same member.
  ApplyConfigOverrides(*State().LevelConfig, entries);
  LoadGameScene();
}

void SceneLoader::LaunchWithOverridesAndEvent(const LevelSetup& setup, const LevelConfig& config,
                                              std::span<const ModifierEntry> entries) {
  ResetLaunchState();
  State().ShowSeed = true;
  SetSetup(setup);
  State().LevelConfig = std::make_shared<LevelConfig>(config);
  ApplyConfigOverrides(*State().LevelConfig, entries);
  PlatformService::Instance().OnFreeGameLaunch();
  LoadGameScene();
}

void SceneLoader::LaunchWithOverridesSecondary(const LevelSetup& setup, const LevelConfig& config,
                                               std::span<const ModifierEntry> entries) {
  ResetLaunchState();
  SetSetup(setup);
  State().LevelConfig = std::make_shared<LevelConfig>(config);
  // Together with the missing ShowSeed and platform call, this flag is what separates this launch
  // from LaunchWithOverridesAndEvent; the set-up and override steps are the same.
  State().IsSecondaryLaunch = true;
  ApplyConfigOverrides(*State().LevelConfig, entries);
  LoadGameScene();
}

// Sets the mode flag but not IsCampaignGame, so after the level LeaveLevel goes to
// ReturnToCampaign, which takes the game session's definition rather than restarting a save-slot
// game.
void SceneLoader::LaunchCampaignMenuGame() {
  ResetLaunchState();
  State().IsCampaignMode = true;
  LoadGameScene();
}

void SceneLoader::LaunchCampaignLevel(const std::optional<LevelSetup>& setup, int32_t levelNumber) {
  if (!setup) Debug::LogWarning("SceneLoader: a campaign level is launched without a level set-up");
  ResetLaunchState();
  LaunchState& state = State();
  // Assigned even when empty, so a set-up left from an earlier launch does not linger in the
  // state; SetSetup cannot be used here because it would set the flag regardless.
  state.LevelSetup = setup;
  // Without a set-up the level makes its own: none applies.
  state.HasLevelSetup = setup.has_value();
  state.IsCampaignMode = true;
  state.IsCampaignGame = true;
  state.LaunchSlot = levelNumber;
  LoadGameScene();
}

void SceneLoader::LaunchSeedChallenge(int32_t levelId, const LevelSetup& setup,
                                      const LevelConfig& config,
                                      std::vector<RecordedCommand> commands, std::string_view ids,
                                      const LevelLaunchInfo& launchInfo) {
  // Built before the launch state changes: a failure leaves the running state as it was.
  auto overridden = std::make_shared<LevelConfig>(config);
  ApplyOverrideRecord(*overridden, ids);
  ResetLaunchState();
  LaunchState& state = State();
  // Written after the reset, which puts LevelId back to -1, the value that selects the
  // simulation's own rules version.
  state.LevelId = levelId;
  state.RecordedCommands = std::move(commands);
  SetSetup(setup);
  state.LevelConfig = std::move(overridden);
  // Makes RunAfterLevel record CampaignLevelEnded when statistics arrive, even though
  // IsCampaignMode stays false for this launch.
  state.IsChallengeLaunch = true;
  state.LaunchInfo = launchInfo;
  Analytics::Instance().LogEvent(
      kChallengeEvent, kChallengeEventKey,
      base::FormatDateTime(launchInfo.start, LevelLaunchInfo::kDatePattern));
  IPlatformService& platform = PlatformService::Instance();
  platform.OnChallengeLaunch();
  platform.SetActivity(PlatformActivity::RecordLevel);
  platform.SetUserName(launchInfo.title);
  LoadGameScene();
}

bool SceneLoader::LaunchSavedChallenge(const SavedChallengeRecord& record) {
  // Checked outside the try block, so a wrong mode reaches the caller as an exception; inside, the
  // handler would catch it and turn it into the error popup and a false result.
  if (record.LaunchInfo.mode != LevelLaunchInfo::kTimedMode) {
    throw LaunchInputException("SceneLoader: a saved challenge of launch mode " +
                               std::to_string(record.LaunchInfo.mode) + " cannot be launched");
  }
  // Everything is read and built before the launch state changes.
  std::vector<RecordedCommand> commands;
  LevelConfig config;
  // The three steps work on locals only, so a bad command log, a bad configuration or a failed
  // override ends in the popup with the previous launch state intact. Catching std::exception also
  // covers the std::runtime_error that ApplyOverrideRecord throws when the challenge definition is
  // absent.
  try {
    commands = LaunchInputs::ReadCommandLog(record.CommandLog);
    config = LaunchInputs::ReadConfig(record.ConfigJson);
    ApplyOverrideRecord(config, record.UpgradeIds);
  } catch (const std::exception& e) {
    ShowLaunchError(e);
    return false;
  }
  ResetLaunchState();
  LaunchState& state = State();
  state.LevelId = record.LevelId;
  state.RecordedCommands = std::move(commands);
  state.LevelSetup = record.Setup;
  state.LevelConfig = std::make_shared<LevelConfig>(std::move(config));
  state.HasLevelSetup = true;
  state.LaunchInfo = record.LaunchInfo;
  state.IsChallengeLaunch = true;
  LoadGameScene();
  return true;
}

void SceneLoader::LaunchFromSeedRecord(const LevelSetup& setup, const LevelConfig& config,
                                       std::vector<RecordedCommand> commands, int32_t slot,
                                       const LevelLaunchInfo& launchInfo) {
  ResetLaunchState();
  LaunchState& state = State();
  state.RecordedCommands = std::move(commands);
  SetSetup(setup);
  state.LevelConfig = std::make_shared<LevelConfig>(config);
  state.LaunchInfo = launchInfo;
  // The campaign flags come from the launch record rather than from the caller, and they decide
  // where LeaveLevel goes once the level ends. LevelId keeps the -1 of the reset.
  state.IsCampaignMode = launchInfo.IsCampaignMode();
  state.IsCampaignGame = launchInfo.IsCampaignGame();
  state.LaunchSlot = slot;
  LoadGameScene();
}

bool SceneLoader::LaunchFromChallenge(const LevelSetup& setup, std::string_view configJson,
                                      std::string_view ids, std::vector<RecordedCommand> commands,
                                      const LevelLaunchInfo& launchInfo, int32_t slot) {
  // Everything is read and built before the launch state changes.
  LevelConfig config;
  // ReadConfig comes first because the upgrade modifiers change the configuration it returns. The
  // commands arrive already decoded, so there is no log to read here, unlike in
  // LaunchSavedChallenge.
  try {
    config = LaunchInputs::ReadConfig(configJson);
    ApplyOverrideRecord(config, ids);
  } catch (const std::exception& e) {
    ShowLaunchError(e);
    return false;
  }
  ResetLaunchState();
  LaunchState& state = State();
  state.RecordedCommands = std::move(commands);
  SetSetup(setup);
  state.IsCampaignMode = launchInfo.IsCampaignMode();
  state.IsCampaignGame = launchInfo.IsCampaignGame();
  state.LaunchInfo = launchInfo;
  state.LaunchSlot = slot;
  state.LevelConfig = std::make_shared<LevelConfig>(std::move(config));
  LoadGameScene();
  return true;
}

// Overwrites four fields and leaves the rest of the state alone, so values of an earlier launch
// such as LaunchInfo, LevelId and the campaign flags stay in force.
void SceneLoader::SetLaunchData(const LevelSetup& setup, const LevelConfig& config,
                                std::vector<RecordedCommand> commands, int32_t slot) {
  LaunchState& state = State();
  state.RecordedCommands = std::move(commands);
  state.LevelSetup = setup;
  state.LevelConfig = std::make_shared<LevelConfig>(config);
  state.LaunchSlot = slot;
}

void SceneLoader::LaunchWithOverrides(const LevelSetup& setup, const LevelConfig& config,
                                      std::string_view ids, int32_t challengeId) {
  // The upgrades go into a separate copy before the reset. If applying them throws, the exception
  // reaches the caller with the launch state unchanged; only the finished configuration is moved
  // in.
  auto overridden = std::make_shared<LevelConfig>(config);
  ApplyOverrideRecord(*overridden, ids);
  ResetLaunchState();
  LaunchState& state = State();
  SetSetup(setup);
  state.IsChallengeLaunch = true;
  state.LevelConfig = std::move(overridden);
  state.ChallengeId = challengeId;
  LoadGameScene();
}

// Applies the upgrade ids to a copy of the configuration and only then asks RecorderOf for a
// recorder, so a failed override surfaces before the rules version is looked at. The launch slot
// is handed to the replayer separately, because the recorder is not given it.
std::shared_ptr<simulation::CommandReplayer> SceneLoader::BuildReplayer(const ReplayRecord& replay,
                                                                        const LevelSetup& setup,
                                                                        const LevelConfig& config,
                                                                        std::string_view ids) {
  LevelConfig withIds = config;
  ApplyOverrideRecord(withIds, ids);
  return std::make_shared<simulation::CommandReplayer>(simulation::CommandReplayer::FromReplayData(
      RecorderOf(replay, std::move(withIds), setup, simulation::LevelDefinition::CreateDefault()),
      replay.LaunchSlot));
}

std::shared_ptr<simulation::CommandRecorder> SceneLoader::RecorderOf(
    const ReplayRecord& record, LevelConfig config, const LevelSetup& setup,
    const simulation::LevelDefinition& definition) {
  // The version is checked before the recorder is built, so an unknown one is reported as
  // ReplayRulesError, the type the replay launches catch to show the popup.
  if (!simulation::CommandReplayer::IsKnownRulesVersion(record.RulesVersion)) {
    throw ReplayRulesError(record.RulesVersion);
  }
  return std::make_shared<simulation::CommandRecorder>(
      record.RulesVersion, std::move(config), setup, definition, record.Commands, record.EndTick);
}

void SceneLoader::LaunchReplayRecord(const ReplayRecord& replay, const LevelSetup& setup,
                                     const LevelConfig& config, std::string_view ids,
                                     int32_t challengeId) {
  // Built outside the state, so an unknown rules version leaves the running launch as it was. Only
  // ReplayRulesError is turned into the popup; other exceptions pass to the caller, also before
  // the reset.
  std::shared_ptr<simulation::CommandReplayer> replayer;
  try {
    replayer = BuildReplayer(replay, setup, config, ids);
  } catch (const ReplayRulesError& e) {
    ShowLaunchError(e);
    return;
  }
  ResetLaunchState();
  LaunchState& state = State();
  // Only the replayer is stored, not a set-up or configuration: both live in its recorder, where
  // ReloadCurrentLevel fetches them if the level is started again.
  state.IsReplay = true;
  state.Replayer = std::move(replayer);
  state.IsChallengeLaunch = true;
  state.ChallengeId = challengeId;
  state.LaunchSlot = replay.LaunchSlot;
  LoadGameScene();
}

void SceneLoader::LaunchCampaignStep(const LevelSetup& setup, const LevelConfig& config,
                                     std::string_view ids, int32_t kind) {
  auto overridden = std::make_shared<LevelConfig>(config);
  ApplyOverrideRecord(*overridden, ids);
  ResetLaunchState();
  LaunchState& state = State();
  SetSetup(setup);
  state.LevelConfig = std::move(overridden);
  // Leaves IsCampaignMode false, so IsStandaloneCampaignLevel answers true. LaunchSlot stays at
  // the 0 of the reset, and with no recorded commands either, LeaveLevel ends at menu page 2.
  state.IsCampaignGame = true;
  state.CampaignLevelKind = kind;
  PlatformService::Instance().OnCampaignLevelLaunch();
  LoadGameScene();
}

void SceneLoader::LaunchCampaignReplay(const ReplayRecord& replay, const LevelSetup& setup,
                                       const LevelConfig& config, std::string_view ids,
                                       int32_t kind) {
  std::shared_ptr<simulation::CommandReplayer> replayer;
  try {
    replayer = BuildReplayer(replay, setup, config, ids);
  } catch (const ReplayRulesError& e) {
    ShowLaunchError(e);
    return;
  }
  ResetLaunchState();
  LaunchState& state = State();
  state.IsReplay = true;
  state.Replayer = std::move(replayer);
  state.IsCampaignGame = true;
  // Takes the slot from the record, the same value BuildReplayer gave the replayer, so the launch
  // state and the replay agree. LaunchCampaignStep has no record and leaves the slot at 0.
  state.LaunchSlot = replay.LaunchSlot;
  state.CampaignLevelKind = kind;
  PlatformService::Instance().OnCampaignLevelLaunch();
  LoadGameScene();
}

void SceneLoader::ContinueCampaign() {
  CampaignSession& campaign = CampaignSession::Current();
  const int32_t slot = campaign.CurrentSlot();
  if (slot == CampaignSession::kNoSlot) {
    throw std::logic_error("SceneLoader: there is no current campaign slot to continue");
  }
  LaunchState& state = State();
  // Both flags are set without a reset, so other launch fields carry over. With both set, a later
  // ReturnToCampaign restarts the save-slot game.
  state.IsCampaignMode = true;
  state.IsCampaignGame = true;
  // Looks the slot up by Id, not by position in the list. The first match supplies the map key,
  // whose resource path becomes the single asset the loading scene preloads.
  for (const CampaignSlotEntry& entry : campaign.SlotEntries()) {
    if (entry.Id == slot) {
      LoadScene(kCampaignScene, std::vector<std::string>{GetPlatformText(entry.MapKey)});
      return;
    }
  }
  throw std::out_of_range("SceneLoader: the campaign manager has no slot entry " +
                          std::to_string(slot));
}

void SceneLoader::LaunchNewCampaign(
    std::shared_ptr<const simulation::CampaignDefinition> definition, const std::string& playerName,
    const std::string& saveName) {
  if (!definition) throw std::invalid_argument("SceneLoader: a new campaign needs a definition");
  State().IsCampaignMode = true;
  GameSession::SetSaveFileName(saveName);
  // The lower bound of 0 matters for the cast below: a negative int32_t would widen to a huge
  // unsigned seed, with -1 becoming 18446744073709551615.
  const int32_t seed = platform::engine::Random::Range(0, 2147483647);
  GameSession::StartNewGame(definition, static_cast<uint64_t>(seed), playerName);
  State().IsCampaignGame = false;
  // The definition is read back from the session, so this has to follow StartNewGame; before it,
  // the session could still hold another campaign or none.
  LoadScene(kCampaignScene,
            std::vector<std::string>{GetPlatformText(GameSession::CampaignDefinition()->Name)});
  Analytics::Instance().LogEvent(kCampaignEvent, kCampaignEventKey, definition->Name);
}

void SceneLoader::LaunchDefaultCampaign() {
  LaunchState& state = State();
  state.IsCampaignMode = true;
  state.IsCampaignGame = false;
  // Runs even if the campaign scene is already loaded, in which case LoadScene below returns
  // without a scene change.
  CampaignSession::Current().ResetCampaignView();
  const auto definition = GameSession::CampaignDefinition();
  if (!definition) throw std::logic_error("SceneLoader: no campaign runs to show");
  LoadScene(kCampaignScene, std::vector<std::string>{GetPlatformText(definition->Name)});
}

bool SceneLoader::LaunchReplay(const StoredReplay& replay) {
  LaunchState& state = State();
  if (!state.Presets || replay.CommandLog.empty()) return false;
  std::vector<RecordedCommand> commands;
  std::vector<simulation::ModifierDefinition> extra;
  // Both texts are decoded into locals before the reset, so input that does not read leaves the
  // state untouched. An empty modifier list is valid and simply adds nothing.
  try {
    commands = LaunchInputs::ReadCommandLog(replay.CommandLog);
    extra = LaunchInputs::ReadModifierList(replay.ExtraModifiers);
  } catch (const LaunchInputException& e) {
    ShowLaunchError(e);
    return false;
  }
  ResetLaunchState();
  state.IsWatchingReplay = true;
  // A stored replay keeps only two generation values, so the second and fourth are passed as 0.
  // BuriedItems is a byte used as a flag: any non-zero value means true.
  state.LevelSetup = LevelSetup(replay.Seed, kReplayStartMoney, replay.ValueA, 0, replay.ValueB, 0,
                                replay.LevelName, replay.BuriedItems != 0, std::string());
  state.HasLevelSetup = true;
  state.RecordedCommands = std::move(commands);
  const auto definition = FindChallengeDefinition();
  uint8_t hasUpgradeList = replay.HasUpgradeList;
  // Older replays carry their upgrade ids themselves.
  if (replay.Seed < kOldReplaySeedLimit) hasUpgradeList = 3;
  if (!definition) {
    throw std::runtime_error(std::string("SceneLoader: no campaign definition named '") +
                             kChallengeDefinitionName + "' for the replay");
  }
  state.LevelConfig =
      std::make_shared<LevelConfig>(LevelConfig::FromJson(definition->LevelConfigJson));
  std::vector<std::string> ids;
  if (hasUpgradeList != 0) {
    // An empty text yields one empty id, which selects no item unless an item's Id is itself
    // empty.
    ids = SceneLoader::SplitIds(replay.UpgradeIds);
    if (replay.LevelName == kStorePlacementLevel) state.LevelSetup->HasStartStore = true;
  } else {
    // The first preset with the level's name wins. If none matches, ids stays empty and no upgrade
    // item is applied; the extra modifiers still are.
    for (const ReplayPreset& preset : *state.Presets) {
      if (preset.Name == replay.LevelName) {
        ids = preset.UpgradeIds;
        break;
      }
    }
  }
  // The set drops repeated ids and forgets their order, so items apply in the definition's order.
  // With items a, b, c and the text "c,a,c", a is applied first and then c, each once.
  const std::set<std::string> wanted(ids.begin(), ids.end());
  for (const simulation::ShopItem& item : definition->ShopItems) {
    if (!wanted.contains(item.Id)) continue;
    for (const auto& modifier : item.Modifiers)
      modifier.CreateModifier()->Apply(*state.LevelConfig);
  }
  // Applied after the upgrade items, so these modifiers act on values the items have already
  // changed.
  for (const auto& modifier : extra) modifier.CreateModifier()->Apply(*state.LevelConfig);
  state.ReplayCaption = replay.Caption;
  // Goes straight to the game scene without the loading scene and hides a loading screen that is
  // up. The direct path clears the preload list and the target but not the caption set above.
  LoadSceneDirect(kGameScene, true);
  return true;
}

bool SceneLoader::LaunchWithOffers(const LevelSetup& setup, std::string_view configJson,
                                   const std::vector<simulation::PricedOffer>& offers,
                                   const std::vector<simulation::ShopItem>& items,
                                   std::vector<RecordedCommand> commands,
                                   const LevelLaunchInfo& launchInfo, int32_t slot) {
  return LaunchWithItemsAndOffers(setup, configJson, offers, items, std::move(commands), launchInfo,
                                  slot);
}

bool SceneLoader::LaunchRecordedLevel(const LevelSetup& setup, std::string_view configText,
                                      const std::vector<simulation::PricedOffer>& offers,
                                      const std::vector<simulation::ShopItem>& items,
                                      std::vector<RecordedCommand> commands,
                                      const LevelLaunchInfo& launchInfo, int32_t slot) {
  return LaunchWithItemsAndOffers(setup, configText, offers, items, std::move(commands), launchInfo,
                                  slot);
}

bool SceneLoader::LaunchWithItemsAndOffers(const LevelSetup& setup, std::string_view configText,
                                           const std::vector<simulation::PricedOffer>& offers,
                                           const std::vector<simulation::ShopItem>& items,
                                           std::vector<RecordedCommand> commands,
                                           const LevelLaunchInfo& launchInfo, int32_t slot) {
  // Everything is read and built before the launch state changes.
  LevelConfig config;
  try {
    // The null check on the campaign definition happens inside WithItemsAndOffers, so no running
    // campaign is not an error here: the offers are logged and left out, and the items still
    // apply.
    config = LaunchInputs::WithItemsAndOffers(LaunchInputs::ReadConfig(configText), offers, items,
                                              GameSession::CampaignDefinition().get());
  } catch (const LaunchInputException& e) {
    ShowLaunchError(e);
    return false;
  }
  ResetLaunchState();
  LaunchState& state = State();
  state.RecordedCommands = std::move(commands);
  SetSetup(setup);
  state.IsCampaignMode = launchInfo.IsCampaignMode();
  state.IsCampaignGame = launchInfo.IsCampaignGame();
  state.LaunchInfo = launchInfo;
  state.LaunchSlot = slot;
  state.LevelConfig = std::make_shared<LevelConfig>(std::move(config));
  LoadGameScene();
  return true;
}

// Works in two stages: it checks the items and builds the offers' modifiers first, then changes
// the configuration. Base is taken by value, so a throw at either stage leaves the caller's copy
// alone.
LevelConfig LaunchInputs::WithItemsAndOffers(LevelConfig base,
                                             const std::vector<simulation::PricedOffer>& offers,
                                             const std::vector<simulation::ShopItem>& items,
                                             const simulation::CampaignDefinition* definition) {
  CheckModifiers(items);
  std::vector<std::unique_ptr<simulation::PropertyModifier>> offerModifiers;
  for (const simulation::PricedOffer& offer : offers) {
    const simulation::OfferTemplate* offerTemplate =
        definition ? definition->FindOfferTemplate(offer.TemplateId) : nullptr;
    if (offerTemplate == nullptr) {
      Debug::LogException(std::runtime_error("SceneLoader: no offer template '" + offer.TemplateId +
                                             "' for a launched offer"));
      // A missing template drops this offer only; the remaining offers and the items are still
      // used. A template that exists but does not suit its offer is stricter and throws below.
      continue;
    }
    try {
      for (auto& modifier : offer.CreateModifiers(*offerTemplate)) {
        offerModifiers.push_back(std::move(modifier));
      }
    } catch (const std::exception& e) {
      // Rewrapped as LaunchInputException, naming the template, because that is the type
      // LaunchWithItemsAndOffers answers with the popup.
      throw LaunchInputException("the offer of template '" + offer.TemplateId +
                                 "' does not fit it: " + e.what());
    }
  }
  // Items first, then offers: the order every launch of a record applies them in.
  for (const simulation::ShopItem& item : items) {
    for (const auto& modifier : item.Modifiers) modifier.CreateModifier()->Apply(base);
  }
  for (const auto& modifier : offerModifiers) modifier->Apply(base);
  return base;
}

// Runs a complete simulation on its own copy of the configuration and does not touch the launch
// state. It uses the current rules version, unlike RecorderOf, which follows the version kept in
// the record.
int32_t LaunchInputs::ReplayProfit(const LevelConfig& config, const LevelSetup& setup,
                                   std::vector<RecordedCommand> commands, int32_t slot) {
  simulation::CommandReplayer replayer = simulation::CommandReplayer::Create(
      simulation::LevelSimulation::CurrentRulesVersion, std::make_shared<const LevelConfig>(config),
      simulation::LevelDefinition::CreateDefault(), setup, std::move(commands), slot,
      /*reducedMode=*/false);
  replayer.RunToEnd();
  // The pointer is borrowed from the replayer's simulation, so the profit is computed before the
  // local replayer goes out of scope. It is read after RunToEnd, which makes it the result of the
  // finished level.
  const simulation::LevelStatistics* statistics =
      replayer.Simulation() ? replayer.Simulation()->Statistics() : nullptr;
  if (statistics == nullptr) throw std::logic_error("the replayed level keeps no statistics");
  return statistics->ComputeProfit();
}

}  // namespace frontend
