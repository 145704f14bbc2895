#pragma once

// SceneLoader: the launch state that a level reads when its scene starts, and every scene change.
// A level never receives arguments directly: whoever starts one resets and fills the launch state
// (a launch operation does both) and the game scene's level script reads it; when the level ends
// the level script calls RunAfterLevel, which leads to the level-end scene, the campaign or the
// menu. Ordinary scene changes go through the loading scene, whose LoadingScreen preloads the
// scene arguments and loads the target with activation held (activated once loaded to 0.9 and
// the registered load tasks are done).
//
//   SceneLoader::LaunchWithSetup(setup, config);             // reset, fill, load the game scene
//   const LaunchState& launch = SceneLoader::State();        // the level script's start
//   if (launch.HasLevelSetup) ... launch.LevelSetup ...
//   SceneLoader::RunAfterLevel(statistics);                  // the level's end
//
// The state lives for the process (in the running engine: each new engine starts with the
// initial values below) and survives scene changes. Launches that take outside data (downloaded
// configurations, command logs and modifier lists) check all of it before the state changes:
// input that does not read, or names a modifier or property outside the known set, shows the
// launch-error popup and launches nothing (LaunchInputs). Main thread only.
//
// The class is split by concern across files:
//   scene_loader.cpp            state, scene changes, the way back from a level
//   scene_loader_launches.cpp   the launch operations
//   scene_loader_overrides.cpp  configuration overrides and the checks of launch inputs

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/level_launch_info.h"
#include "frontend/core/config_override_applier.h"
#include "frontend/core/replay_record.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/level/command_replayer.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/modifier_definition.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

// A named preset of the main menu: the upgrade ids a replay of that level name applies.
struct ReplayPreset {
  std::string Name;
  std::vector<std::string> UpgradeIds;
};

// A configuration entry: modifiers applied to a level configuration in list order.
struct ModifierEntry {
  std::string Name;
  std::vector<simulation::ModifierDefinition> Modifiers;
};

// A stored replay as the tutorial hands it over (LaunchReplay).
struct StoredReplay {
  std::string Caption;
  // Non-zero: the upgrade ids come from UpgradeIds.
  uint8_t HasUpgradeList = 0;
  // Compressed Base64 text (BinaryRecordIO::DecodeCommandLog).
  std::string CommandLog;
  // Comma-separated.
  std::string UpgradeIds;
  // A JSON list of modifier definitions; may be empty.
  std::string ExtraModifiers;
  uint64_t Seed = 0;
  // Also the preset's name.
  std::string LevelName;
  uint8_t BuriedItems = 0;
  // The set-up's first and third generation values.
  int32_t ValueA = 0;
  int32_t ValueB = 0;
};

// A challenge saved for a later start (LaunchSavedChallenge).
struct SavedChallengeRecord {
  LevelLaunchInfo LaunchInfo;
  int32_t LevelId = -1;
  std::string CommandLog;
  std::string UpgradeIds;
  std::string ConfigJson;
  simulation::LevelSetup Setup;
};

// The launch state, fields in declared order with their initial values.
struct LaunchState {
  // Published by the main menu; LaunchReplay does nothing while they are unset.
  std::optional<std::vector<ReplayPreset>> Presets;
  // LevelSetup is meant for the next level; readers ignore LevelSetup when false.
  bool HasLevelSetup = false;
  std::optional<simulation::LevelSetup> LevelSetup;
  // Overrides already applied.
  std::shared_ptr<simulation::LevelConfig> LevelConfig;
  // The campaign level number or slot value of the launch (the level's contract price); for
  // replay launches the replay record's launch slot.
  int32_t LaunchSlot = 0;
  bool IsChallengeLaunch = false;
  bool IsSecondaryLaunch = false;
  // The online challenge under which the level's replay is submitted.
  int32_t ChallengeId = -1;
  // After the level, back to the campaign scene.
  bool IsCampaignMode = false;
  // Started as a game of a campaign save slot.
  bool IsCampaignGame = false;
  // Exchanged between the world view and the campaign panels; no launch touches it.
  int32_t SelectedEntryIndex = -1;
  // The kind of campaign-step launches.
  int32_t CampaignLevelKind = 0;
  // The seed text shows the level's seed only when set.
  bool ShowSeed = false;
  // What the menu does when it opens after ReturnToMenu: 0 nothing, 2 refreshes its online
  // status, 3 shows one particular panel.
  int32_t MenuPage = 0;
  // Commands the next level replays on top of live play.
  std::optional<std::vector<simulation::RecordedCommand>> RecordedCommands;
  std::optional<LevelLaunchInfo> LaunchInfo;
  std::string TargetScene;
  // The last active scene that was not the loading scene.
  std::string PreviousScene;
  // The loading scene waits while this is false before it activates the target; nothing clears
  // it.
  bool HoldActivation = true;
  // Resource paths the loading scene preloads; never null once a load has started.
  std::optional<std::vector<std::string>> SceneArgumentList;
  // The preloaded assets by their SceneArgumentList entry (a repeated entry keeps the first).
  std::map<std::string, platform::engine::Ref<platform::engine::Object>> PreloadedAssets;
  // The rules version given to the level's recorder; -1 for the simulation's own.
  int32_t LevelId = -1;
  // The tick the replay of RecordedCommands ends at: the end tick of the recording they come
  // from, where a recording cut short stops. None: the replay runs to the level's end.
  std::optional<int32_t> RecordedEndTick;
  std::shared_ptr<simulation::CommandReplayer> Replayer;
  bool IsReplay = false;
  // A stored replay is watched; the level shows ReplayCaption over it. Both are cleared when
  // the menu scene loads.
  bool IsWatchingReplay = false;
  std::string ReplayCaption;
  // The next RunAfterLevel with statistics bypasses the level-end scene.
  bool SkipLevelEndScene = false;
  std::optional<LaunchRequest> PendingRequest;
  // The notice row the account lists open once they have loaded; -1 for none.
  int32_t RequestedRowId = -1;
  // Statistics of the level that just ended.
  std::shared_ptr<simulation::LevelStatistics> LevelStatistics;
  int32_t LaunchCounter = 0;
  // False once a publisher-SDK handler has sent the player back to the title scene.
  bool IsFirstBoot = true;
  bool CampaignLevelEnded = false;
  bool LevelEnded = true;
  bool LevelEndSceneMode = false;
  // The online level id the menu opens with (set by the online level session).
  int32_t MenuLevelId = -1;
  // The next level start skips its intro (the briefing): set when a level is ended early from
  // its pause menu, so that its restart goes straight into play; the start that reads it clears
  // it, and a new launch (ResetLaunchState) does too.
  bool SkipIntro = false;
  // The process's configuration overrides (the developer tools replace them).
  ConfigOverrideApplier ConfigOverrides;
};

// A launch input that cannot be used: the message names what and why.
class LaunchInputException : public std::runtime_error {
 public:
  explicit LaunchInputException(const std::string& message) : std::runtime_error(message) {}
};

// The checks of launch inputs that come from outside (downloads, stored records): each reads
// its input whole and throws LaunchInputException before anything is applied.
struct LaunchInputs {
  // The longest configuration text read; a level configuration is a few kilobytes.
  static constexpr std::size_t kMaxConfigTextBytes = std::size_t{1} << 20;
  // The longest command log text read: the decoder's own cap on the decompressed log.
  static std::size_t MaxCommandLogTextLength();
  // The most modifiers one launch applies.
  static constexpr std::size_t kMaxModifiers = 4096;

  // A configuration text of at most kMaxConfigTextBytes that LevelConfig::FromJson reads.
  static simulation::LevelConfig ReadConfig(std::string_view text);
  // A command log within the decoder's caps.
  static std::vector<simulation::RecordedCommand> ReadCommandLog(std::string_view text);
  // A JSON list of modifier definitions (StoredReplay::ExtraModifiers); empty text: none.
  static std::vector<simulation::ModifierDefinition> ReadModifierList(std::string_view text);
  // Every modifier is of a known kind and names a member of LevelConfig.
  static void CheckModifiers(std::span<const simulation::ModifierDefinition> modifiers);
  static void CheckModifiers(std::span<const ModifierEntry> entries);
  static void CheckModifiers(std::span<const simulation::ShopItem> items);
  // The configuration a campaign record's level plays with: the base with the bought items'
  // modifiers, then the offers' (each through its template in the definition; an offer without
  // one is logged and left out). The launch and the replay verifier both use it.
  static simulation::LevelConfig WithItemsAndOffers(
      simulation::LevelConfig base, const std::vector<simulation::PricedOffer>& offers,
      const std::vector<simulation::ShopItem>& items,
      const simulation::CampaignDefinition* definition);
  // Replays the commands headlessly to the level's end; its profit. Throws what the replay throws.
  static int32_t ReplayProfit(const simulation::LevelConfig& config,
                              const simulation::LevelSetup& setup,
                              std::vector<simulation::RecordedCommand> commands, int32_t slot);
};

class SceneLoader {
 public:
  // The scenes, by their fixed names.
  static constexpr const char* kTitleScene = "Title";
  static constexpr const char* kMenuScene = "Menu";
  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kGameScene = "Game";
  static constexpr const char* kCampaignScene = "Campaign";
  static constexpr const char* kLevelEndScene = "LevelEnd";
  // GetPlatformText's mapping asset (a text-to-text dictionary) and the suffix of overseas
  // builds.
  static constexpr const char* kPlatformTextsAsset = "Scenes/platform_texts";
  static constexpr const char* kOverseasSuffix = "_overseas";
  // The challenge campaign's definition (ApplyOverrideRecord, LaunchReplay).
  static constexpr const char* kChallengeDefinitionName = "Challenge campaign";
  // LaunchReplay sets the store-placement flag for this level name.
  static constexpr const char* kStorePlacementLevel = "standard";
  // Replays older than this seed take their upgrade ids from their own text.
  static constexpr uint64_t kOldReplaySeedLimit = 1'000'000'000;
  // LaunchReplay's fixed set-up values.
  static constexpr int32_t kReplayStartMoney = 2000;
  // Menu pages.
  static constexpr int32_t kMenuPageNone = 0;
  static constexpr int32_t kMenuPageOnline = 2;
  static constexpr int32_t kMenuPagePanel = 3;
  // The popup of a launch whose outside input cannot be used.
  static constexpr const char* kLaunchErrorKey = "error.launch_data";
  // Analytics events: the seed challenge (with the launch record's date) and a new campaign
  // (with the definition's name).
  static constexpr const char* kChallengeEvent = "challenge_launch";
  static constexpr const char* kChallengeEventKey = "date";
  static constexpr const char* kCampaignEvent = "campaign_new";
  static constexpr const char* kCampaignEventKey = "campaign";

  // ---- State ----
  static LaunchState& State();
  // Prefabs kept by resource path for the scenes that spawn them (CampaignPrefabSpawner).
  using PrefabMap =
      std::map<std::string, platform::engine::Ref<platform::engine::Prefab>, std::less<>>;
  static PrefabMap& PrefabCache();
  static bool HasRecordedCommands();
  static bool IsStandaloneCampaignLevel();
  static bool IsCampaignMode() { return State().IsCampaignMode; }
  static bool IsCampaignGame() { return State().IsCampaignGame; }
  // The launch state holds the arguments of a level (its set-up), so a restart replays them.
  static bool HasLevelArguments() {
    return State().HasLevelSetup && State().LevelSetup.has_value();
  }
  static void SetSkipIntro(bool skip) { State().SkipIntro = skip; }
  // The skip-intro flag, cleared: the level start that reads it is the one it was meant for.
  static bool TakeSkipIntro();

  // ---- Scene changes (scene_loader.cpp) ----
  // Resumes a paused game, then clears the launch flags, the commands, the configuration, the
  // launch slot and the level id. Keeps LevelSetup (HasLevelSetup says whether it applies), the
  // launch record, the challenge id, the campaign kind, the replay and the pending request.
  static void ResetLaunchState();
  // Through the loading scene. The menu scene first clears the current challenge, resets the
  // launch state and ends a watched replay; a scene already loaded is not loaded again.
  static void LoadScene(std::string_view name,
                        std::optional<std::vector<std::string>> arguments = std::nullopt);
  // At once, without the loading scene; `finishLoadingScreen` hides a loading screen that is up.
  static void LoadSceneDirect(std::string_view name, bool finishLoadingScreen);
  static void ReturnToMenu(int32_t page);
  static void ReturnToCampaign();
  // The game scene again through the loading scene, with the launch state as it is, so the
  // level starts afresh as it was launched. A level that was resumed is not resumed again: the
  // replayer's set-up and configuration become the launch's, the replay flag and the replayer
  // are cleared.
  static void ReloadCurrentLevel();
  // The resource path for a key from the mapping asset, with the overseas suffix in overseas
  // builds. A missing key throws std::out_of_range; an empty path, or no mapping asset,
  // std::runtime_error naming the key.
  static std::string GetPlatformText(std::string_view key);
  static void LoadLevelEndScene(bool mode);
  // Straight to the title scene, no reset.
  static void LaunchFromPublisherBridge(bool firstBoot);

  // ---- After a level (scene_loader.cpp) ----
  // Statistics may be null.
  static void RunAfterLevel(std::shared_ptr<simulation::LevelStatistics> statistics);
  static void LeaveLevel();
  static void FollowLaunchRequest();

  // ---- Configuration overrides (scene_loader_overrides.cpp) ----
  // Every modifier of every entry, in order; a modifier's exception passes to the caller.
  static void ApplyConfigOverrides(simulation::LevelConfig& config,
                                   std::span<const ModifierEntry> entries);
  // The modifiers of the challenge definition's upgrade items whose id is among the
  // comma-separated ids (empty parts kept). Without that definition: std::runtime_error.
  static void ApplyOverrideRecord(simulation::LevelConfig& config, std::string_view ids);
  // The comma-separated parts of the text, empty parts kept ("" is one empty part).
  static std::vector<std::string> SplitIds(std::string_view ids);
  // The challenge campaign's definition among the session's, or null.
  static std::shared_ptr<const simulation::CampaignDefinition> FindChallengeDefinition();

  // ---- Launches (scene_loader_launches.cpp) ----
  // Each resets the launch state first, sets what it names and loads the game scene, unless
  // said otherwise. Those that take outside input return false, after the launch-error popup,
  // when it cannot be used (nothing changed, nothing loaded).
  static void LaunchGame();
  static void LaunchSeededGame();
  static void LaunchGameSecondary();
  static void LaunchWithSetup(const simulation::LevelSetup& setup,
                              const simulation::LevelConfig& config);
  static void LaunchWithConfigOverrides(const simulation::LevelSetup& setup,
                                        const simulation::LevelConfig& config,
                                        std::span<const ModifierEntry> entries);
  static void LaunchWithOverridesAndEvent(const simulation::LevelSetup& setup,
                                          const simulation::LevelConfig& config,
                                          std::span<const ModifierEntry> entries);
  static void LaunchWithOverridesSecondary(const simulation::LevelSetup& setup,
                                           const simulation::LevelConfig& config,
                                           std::span<const ModifierEntry> entries);
  static void LaunchCampaignMenuGame();
  // A missing set-up is logged as a warning; the level still launches.
  static void LaunchCampaignLevel(const std::optional<simulation::LevelSetup>& setup,
                                  int32_t levelNumber);
  static void LaunchSeedChallenge(int32_t levelId, const simulation::LevelSetup& setup,
                                  const simulation::LevelConfig& config,
                                  std::vector<simulation::RecordedCommand> commands,
                                  std::string_view ids, const LevelLaunchInfo& launchInfo);
  // A launch record of a mode other than 0 throws LaunchInputException.
  static bool LaunchSavedChallenge(const SavedChallengeRecord& record);
  static void LaunchFromSeedRecord(const simulation::LevelSetup& setup,
                                   const simulation::LevelConfig& config,
                                   std::vector<simulation::RecordedCommand> commands, int32_t slot,
                                   const LevelLaunchInfo& launchInfo);
  static bool LaunchFromChallenge(const simulation::LevelSetup& setup, std::string_view configJson,
                                  std::string_view ids,
                                  std::vector<simulation::RecordedCommand> commands,
                                  const LevelLaunchInfo& launchInfo, int32_t slot);
  // Neither resets nor loads.
  static void SetLaunchData(const simulation::LevelSetup& setup,
                            const simulation::LevelConfig& config,
                            std::vector<simulation::RecordedCommand> commands, int32_t slot);
  static void LaunchWithOverrides(const simulation::LevelSetup& setup,
                                  const simulation::LevelConfig& config, std::string_view ids,
                                  int32_t challengeId);
  // The replay's level rebuilt and replayed from its record (its launch slot is the level's
  // contract price); the level script hands over to live play at the record's end tick.
  static void LaunchReplayRecord(const ReplayRecord& replay, const simulation::LevelSetup& setup,
                                 const simulation::LevelConfig& config, std::string_view ids,
                                 int32_t challengeId);
  static void LaunchCampaignStep(const simulation::LevelSetup& setup,
                                 const simulation::LevelConfig& config, std::string_view ids,
                                 int32_t kind);
  static void LaunchCampaignReplay(const ReplayRecord& replay, const simulation::LevelSetup& setup,
                                   const simulation::LevelConfig& config, std::string_view ids,
                                   int32_t kind);
  // Without reset: the campaign scene of the campaign manager's current slot. No current slot
  // throws std::logic_error; no slot entry of that id std::out_of_range.
  static void ContinueCampaign();
  // A new game of the definition with a random seed, saved under the name.
  static void LaunchNewCampaign(std::shared_ptr<const simulation::CampaignDefinition> definition,
                                const std::string& playerName, const std::string& saveName);
  static void LaunchDefaultCampaign();
  // Direct to the game scene; a replay without commands, or before the presets are published,
  // does nothing.
  static bool LaunchReplay(const StoredReplay& replay);
  static bool LaunchWithOffers(const simulation::LevelSetup& setup, std::string_view configJson,
                               const std::vector<simulation::PricedOffer>& offers,
                               const std::vector<simulation::ShopItem>& items,
                               std::vector<simulation::RecordedCommand> commands,
                               const LevelLaunchInfo& launchInfo, int32_t slot);
  // A downloaded level record of another player's campaign level.
  static bool LaunchRecordedLevel(const simulation::LevelSetup& setup, std::string_view configText,
                                  const std::vector<simulation::PricedOffer>& offers,
                                  const std::vector<simulation::ShopItem>& items,
                                  std::vector<simulation::RecordedCommand> commands,
                                  const LevelLaunchInfo& launchInfo, int32_t slot);

  // The launch-error popup for an input that cannot be used; logs why. A ReplayRulesError shows
  // its own text.
  static void ShowLaunchError(const std::exception& why);

  // The recorder that resumes or replays a stored level's record on the configuration, set-up
  // and definition it was played with, under the rules version the record keeps (a record from
  // before versions were kept replays under this build's own). Throws ReplayRulesError for a
  // version this build does not have.
  static std::shared_ptr<simulation::CommandRecorder> RecorderOf(
      const ReplayRecord& record, simulation::LevelConfig config,
      const simulation::LevelSetup& setup, const simulation::LevelDefinition& definition);

 private:
  static void LoadGameScene();
  static void SetSetup(const simulation::LevelSetup& setup);
  static std::shared_ptr<simulation::CommandReplayer> BuildReplayer(
      const ReplayRecord& replay, const simulation::LevelSetup& setup,
      const simulation::LevelConfig& config, std::string_view ids);
  // LaunchWithOffers and LaunchRecordedLevel.
  static bool LaunchWithItemsAndOffers(const simulation::LevelSetup& setup,
                                       std::string_view configText,
                                       const std::vector<simulation::PricedOffer>& offers,
                                       const std::vector<simulation::ShopItem>& items,
                                       std::vector<simulation::RecordedCommand> commands,
                                       const LevelLaunchInfo& launchInfo, int32_t slot);
};

}  // namespace frontend
