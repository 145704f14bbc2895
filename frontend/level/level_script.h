#pragma once

// LevelScript: the main component of the level scene. It has the level's simulation created
// from the scene loader's launch state (a free game, a campaign or introduction level, a replay,
// a resumed level, the viewer's silent show), drives it with one simulation tick per engine
// fixed step, sets the engine's time scale for normal and fast play, books the outcome when the
// level ends and saves the replay that lets a level left early be resumed.
//
// Views and panels never see the simulation: they reach the level through Relay() (the
// simulation's events, subscribed once), Query() (read-only records) and Commands() (the one
// command entry). The views that the level builds for its objects are the lines of the view
// table (level_view_table.h): SetupLevel builds each kind, EndLevel clears them.
//
//   LevelScript* level = LevelScript::Current();             // null outside a level
//   if (level != nullptr && level->Query().HasLevel()) money = level->Query().Money();
//   base::Subscription s = level->Relay().ArtifactFound.Subscribe(...);
//
// Time: at normal speed the engine runs one fixed step (one tick) per 1.1 x T seconds, T being
// the configured tick length; fast play (the fast-forward key or latch, or an ending the player
// asked for) runs time s = 3 times as fast and the fixed steps s times as often (s = 5 in a
// replay, the replay element's speed in viewer mode), so a level advances s x s / (1.1 x T)
// ticks per real second.
//
// The class is split by concern across files:
//   level_script.cpp           data, start, set-up, tick and speed driving, sounds, palette
//   level_script_launch.cpp    creation of the simulation by launch kind
//   level_script_outcome.cpp   end of the level, outcome, replay saving, leaving and rebuilding
//   level_script_callbacks.cpp small callbacks handed to promises, popups and list searches
// Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.h"
#include "base/logging.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/display_options.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/replay_record.h"
#include "frontend/core/unlock_record.h"
#include "frontend/level/level_colours.h"
#include "frontend/level/level_command_entry.h"
#include "frontend/level/level_query.h"
#include "frontend/level/level_relay.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/terrain_mesh_view.h"
#include "frontend/util/promise.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_statistics.h"

namespace simulation {
class Campaign;
class LevelSimulation;
class CommandReplayer;
}  // namespace simulation

namespace frontend {

// The record a viewer-mode level shows and how fast.
struct ReplayElement {
  std::optional<ReplayRecord> Record;
  float PlaybackSpeed = 1.0f;
  // The record's configuration; without one the launch state's (or the default level's).
  std::shared_ptr<const simulation::LevelConfig> Config;
};

// The viewer's show: the ticks it loops between and whether the set-up object shows.
struct ViewerDirector {
  int32_t StartTick = 0;
  int32_t EndTick = 0;
  bool ShowSetup = false;
};

class LevelScript final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelScript);

  // ---- Values chosen once (documented here) ----
  // The frame-rate preference and its default.
  static constexpr const char* kFrameRatePreference = DisplayOptions::kFrameRate.data();
  static constexpr int32_t kDefaultFrameRate = DisplayOptions::kDefaultFrameRate;
  // A fixed step is this many tick lengths of scaled time.
  static constexpr float kFixedStepFactor = 1.1f;
  static constexpr float kFastSpeed = 3.0f;
  static constexpr float kFastReplaySpeed = 5.0f;
  // The market prices that unlock the three price achievements, and their ids.
  static constexpr float kPriceAchievementThresholds[3] = {2.0f, 2.5f, 3.5f};
  static constexpr const char* kPriceAchievementIds[3] = {"price_2", "price_2_5", "price_3_5"};
  // The theme names a set-up name is tested against (a name contains one) are the platform's
  // background names, one list: the alternative palette's and the one that marks a campaign's
  // replay record (the second name of code 4).
  static constexpr std::string_view kAltPaletteTheme = PlatformService::kBackgrounds[3].name;
  static constexpr std::string_view kSpecialLevelTheme = PlatformService::kBackgrounds[6].name;
  // The set-up name of a free game without a set-up (the theme-2 name).
  static constexpr const char* kDefaultSetupName = "large";
  // A watched online replay asks for the next one this often, waiting 1 s, then 2 s, 4 s, 8 s
  // of real time between tries, then returns to the menu's online page.
  static constexpr int32_t kFinishOnlineAttempts = 5;
  static constexpr float kFinishOnlineFirstDelaySeconds = 1.0f;
  // The wait after the given number of failed tries (from 1).
  static float FinishOnlineDelay(int32_t failedAttempts);
  // The configuration of a free game launched without one (GameSession::LoadConfigText).
  static constexpr const char* kDefaultLevelConfig = "standard";
  // The seed of a level launched without a set-up.
  static constexpr uint64_t kDefaultSeed = 42424242;
  // The analytics event of a campaign level's end, with the campaign's round and name.
  static constexpr const char* kCampaignLevelEvent = "campaign_level_end";
  static constexpr const char* kCampaignLevelRoundKey = "round";
  static constexpr const char* kCampaignLevelCampaignKey = "campaign";
  // The picture of a finished level: layers 0 and 8 (the level and its views), on a clear
  // background.
  static constexpr int32_t kSnapshotCullingMask = (1 << 0) | (1 << 8);
  static constexpr const char* kSnapshotCameraName = "LevelSnapshotCamera";
  // The extra money of the viewer's show.
  static constexpr int32_t kViewerExtraMoney = 10000;
  // The popup texts of a failed start (localisation keys): replays, other levels, the button.
  static constexpr const char* kReplayFailedTitleKey = "level.replay_failed.title";
  static constexpr const char* kReplayFailedMessageKey = "level.replay_failed.message";
  static constexpr const char* kLevelFailedTitleKey = "level.start_failed.title";
  static constexpr const char* kLevelFailedMessageKey = "level.start_failed.message";
  static constexpr const char* kFailedButtonKey = "level.failed.button";

  // ---- Fields (the scene sets them before Start) ----
  uint64_t DefaultSeed = kDefaultSeed;
  int32_t DefaultStartMoney = 2000;
  int32_t DefaultStoreValueA = 0;
  int32_t DefaultStoreValueB = 0;
  int32_t DefaultRockWellCount = 0;
  int32_t DefaultValueD = 0;
  bool DefaultBuriedItems = false;
  // The set-up name in use (background and theme).
  std::string BackgroundName;
  // A set-up name's replacement for backgrounds, palette and theme.
  std::map<std::string, std::string, std::less<>> ThemeNameOverrides;
  int32_t DecorationMin = 2;
  int32_t DecorationMax = 5;
  bool IsReplayMode = false;
  bool ViewerMode = false;
  // The hidden level of a replay preview: it is never the current level, and its start leaves
  // the pause state, the tutorial's locks and the frame rate to the game's own level.
  bool IsPreview = false;
  ReplayElement ReplayElementRecord;
  ViewerDirector Director;
  bool IsSetUp = false;
  // A replay is being run forward at once: views are made, sounds are not played.
  bool IsRestoring = false;
  // No replay is saved, and a failed start books no outcome and shows no popup.
  bool DisableSaving = false;
  // The tutorial teaches in this level: no replay is saved while it is set.
  bool TutorialMode = false;
  // The start failed: no ticks and no time changes.
  bool HasFailed = false;
  bool ClickGuard = false;
  float ClickGuardSeconds = 0.05f;
  std::optional<bool> AltPaletteCache;
  platform::engine::Ref<platform::engine::AudioSource> Audio;
  platform::engine::Ref<platform::engine::GameObject> ReplayIndicator;
  // The level's object pool: EndLevel returns every live instance to it.
  platform::engine::Ref<ObjectPool> LevelPool;
  // The level's colours: the data asset (LevelColours::Load), set when the script is made.
  platform::engine::Ref<LevelColours> Palette;
  // The underground's mesh: given this script at start, built by each set-up.
  platform::engine::Ref<TerrainMeshView> SurfaceMesh;
  // Raised at the end of EndLevel.
  base::Event<> LevelRebuilt;
  // The start popup (the briefing) is open: the pause menu then leaves the level's own
  // notices alone.
  bool StartPopupShown = false;
  // Raised by the pause menu when it opens a page while no start popup is open.
  base::Event<> MenuOpened;

  LevelScript();
  ~LevelScript() override;

  // The level script of the running level, or null.
  static LevelScript* Current();

  // Why the level stopped (a failed start or replay step); empty while it runs.
  const std::string& FailureReason() const { return failureReason_; }
  // The price achievements unlocked in this level, by threshold.
  bool PriceAchieved(int index) const { return index >= 0 && index < 3 && priceAchieved_[index]; }

  // ---- Faces of the level ----
  LevelRelay& Relay() { return relay_; }
  const LevelQuery& Query() const { return query_; }
  LevelCommandEntry& Commands() { return commands_; }

  // ---- The simulation (for the level's own components only) ----
  const std::shared_ptr<simulation::LevelSimulation>& Simulation() const { return simulation_; }
  const std::shared_ptr<simulation::CommandReplayer>& Replayer() const { return replayer_; }

  // ---- State ----
  // Replay mode, or commands replayed on top of live play.
  bool IsReplay() const;
  // The replay of the launch's recorded commands stopped at the end tick of their recording
  // (LaunchState::RecordedEndTick): the ticks it ran and the commands given after the last
  // applied, as levelsim replays a recording, and no tick more.
  bool ReachedRecordedEnd() const { return reachedRecordedEnd_; }
  // False in viewer mode and while restoring.
  bool CanPlaySounds() const;
  int32_t TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int32_t value);
  simulation::LcgRandom& LevelRandom() { return levelRandom_; }
  void SetLevelRandom(simulation::LcgRandom&& value) { levelRandom_ = std::move(value); }

  // ---- The level's time ----
  static bool IsPaused();
  // Fast play was on in the last frame: the fast-forward action held, or the latch set.
  bool IsFastForward() const { return isFastForward_; }
  // The time scale s of the last frame: 1, 3, 5 or the viewer's speed.
  float Speed() const { return speed_; }
  // The configured tick length T in seconds (0 without a level).
  float TickLength() const;
  // The ticks the level has run.
  int32_t Tick() const;
  // The fast-forward latch: set while the HUD's fast-forward button is held
  // (FastForwardButton::IsLatched, called IsHeld where the level reads it, is this flag);
  // cleared when a level finishes. It lives in the running engine.
  static bool FastForwardLatched();
  static void SetFastForwardLatched(bool latched);

  // ---- Palette and sounds ----
  // The level's set-up name (after ThemeNameOverrides) names the alternative palette's theme;
  // kept until the level is built again. Without a level: false, logged, not kept.
  static constexpr const char* kNoPaletteYetLog =
      "LevelScript: the palette was asked before the level exists";
  bool UsesAltPalette();
  platform::engine::Color GetPaletteColor();
  platform::engine::Color GetPaletteColor2();
  // Plays the clip once on the level's source when sounds may play.
  void PlayClip(const platform::engine::Ref<platform::engine::AudioClip>& clip);
  platform::engine::Ref<platform::engine::AudioClip> ClickClip;
  void PlayClickSound() { PlayClip(ClickClip); }

  // ---- Operations ----
  // Builds or rebuilds the level from the launch state.
  void SetupLevel();
  // Clears the level's views and builds the level again; nothing before the first set-up.
  void EndLevel();
  void OnLevelFinished();
  void FinishOnline();
  void SaveOutcome();
  void SaveReplay();
  // Renders the level as the main camera sees it into PNG bytes kept with its statistics
  // (LevelResultsPanel::ScreenshotOf reads them); nothing without statistics, without a
  // renderer that draws (headless), or without a main camera (logged).
  void CaptureSnapshot();
  void QuitToMenu();
  void StartClickGuard();
  // Debug money (command 900).
  void AddMoney(float amount);
  // The tutorial's frozen clock: the level's tick counter back to 0.
  void ResetTickCounter();
  // The tutorial's changes of the running level, outside the command log: the configuration
  // edited (the level runs on the edited copy from now on) and a market's price curve replaced.
  // A replay of the level would diverge, so either stops the level from saving one for good
  // (DisableSaving), whatever later clears TutorialMode. Nothing without a level; a market
  // index outside the list throws std::out_of_range.
  void EditConfigOutsideLog(const std::function<void(simulation::LevelConfig&)>& edit);
  void SetMarketWavesOutsideLog(std::size_t market, simulation::FixedQ16 basePrice,
                                std::vector<simulation::FixedQ16> amplitudes,
                                std::vector<simulation::FixedQ16> periods,
                                std::vector<simulation::FixedQ16> phases);
  // The day within the current period (from 1) and a day's length in seconds; 0 without a level.
  int32_t PeriodDay() const;
  simulation::FixedQ16 DayLength() const;
  // The level's time when its start handed it to the player: 0 for a new level, the time
  // reached for a level resumed from its log.
  simulation::FixedQ16 TimeAtStart() const { return timeAtStart_; }
  // This start skips the level's intro (the launch state's skip-intro flag, taken at start).
  bool SkipsIntro() const { return skipsIntro_; }

  // Destroys (deferred, at the end of the frame) the game object of every active component of
  // type T on the transform's object and below it; the own form uses the level's transform. The
  // view kinds' clearers call it for their views.
  template <class T>
  static void DestroyAllOfType(const platform::engine::Transform& root) {
    for (const platform::engine::Ref<T>& found : root.template GetComponentsInChildren<T>(false)) {
      platform::engine::Object::Destroy(
          platform::engine::Ref<platform::engine::Object>(found->gameObject()));
    }
  }
  template <class T>
  void DestroyAllOfType() {
    DestroyAllOfType<T>(*transform());
  }

  // ---- Small callbacks handed to promises, popups and list searches ----
  // The level starts again as it was launched (SceneLoader::ReloadCurrentLevel).
  static void RestartLevelAction();
  static void ReturnToMenuAction();
  static void LaunchReplayAction(const StoredReplay& replay);
  static void DiscardSuspendedAction();
  // The entry's seed is the seed of the launch state's level set-up.
  static bool IsCurrentLevel(const SeedBestEntry& entry);
  // The campaign manager's level result for the kept slot: the recorded commands, whether
  // artifacts were found and the last artifact's key.
  Promise<> SubmitLevelResult();
  // When the campaign manager's current slot is still `slot` and its definition differs from
  // the result's, the manager takes the result's.
  static void ApplyDefinitionIfSlot(int32_t slot, const std::string& definition);

  // ---- Engine messages ----
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void CreateSimulationByLaunch();
  void CreateFreeSimulation();
  void CreateReplaySimulation();
  void CreateViewerSimulation();
  void CreateSimulation();
  bool CreateFromReplayElement();
  // The launch state's configuration, else the default level's.
  static std::shared_ptr<const simulation::LevelConfig> LaunchConfigOrDefault();
  void AttachSimulation(std::shared_ptr<simulation::LevelSimulation> simulation);
  void UnlockPriceAchievements();
  // The mouse wheel sends a wagon to a market (up) or calls one back (down).
  void UpdateMarketWheel(float wheel);
  void RequestNextReplay();
  void RetryNextReplay();
  platform::engine::IEnumerator RetryNextReplayAfter(float seconds);
  std::shared_ptr<ReplayRecord> BuildReplayRecord() const;
  // Stores a replay record built earlier, as SaveReplay stores the running level's: for
  // failures that arrive after the level is gone.
  static void StoreReplayRecord(std::shared_ptr<ReplayRecord> record, bool campaignMode,
                                int32_t slotKind);
  // A campaign game's end in campaign mode: the slot's definition refreshed, the result posted,
  // then on to the campaign; the player's money and the round booked at once.
  void FinishCampaignGame(simulation::Campaign& campaign, int32_t profit,
                          const std::vector<simulation::RecordedCommand>& commands);
  // A campaign game outside campaign mode: the online level session posts the result.
  void SubmitOnlineLevelResult(const std::vector<simulation::RecordedCommand>& commands);
  // The player's income for its current campaign entry (0 without a level slot, logged).
  static int32_t IncomeForCurrentEntry(simulation::Campaign& campaign);
  static bool NameContains(std::string_view text, std::string_view part);
  void StopFailedReplay(const std::exception& e);
  void ShowFailurePopup();
  platform::engine::IEnumerator ClearFlagAfterDelay();
  // A frame after a rebuild: every LevelChildAnimation below the level starts again.
  platform::engine::IEnumerator StartChildAnimations();
  // The set-up name of the running level ("" without one).
  std::string SetupName() const;
  // The name after ThemeNameOverrides.
  std::string_view ThemedName(std::string_view name) const;
  // What the platform hears of a level set-up and of a level start.
  void ReportLevelSetup() const;
  void ReportLevelStart() const;
  void SetTimeForSpeed(float speed);
  void SetBackground(std::string_view name);

  std::shared_ptr<simulation::LevelSimulation> simulation_;
  std::shared_ptr<simulation::CommandReplayer> replayer_;
  LevelRelay relay_;
  LevelQuery query_;
  LevelCommandEntry commands_;
  base::Subscription finishedSubscription_;
  base::Subscription endingSubscription_;
  std::optional<simulation::LevelSetup> previousSetup_;
  simulation::LcgRandom levelRandom_;
  int32_t targetFrameRate_ = kDefaultFrameRate;
  bool isFastForward_ = false;
  float speed_ = 1.0f;
  bool priceAchieved_[3] = {false, false, false};
  std::optional<int32_t> recordedEndTick_;
  bool reachedRecordedEnd_ = false;
  // The start failed on a record of rules this build does not have: the popup says so.
  bool failedOnRules_ = false;
  std::string failureReason_;
  simulation::FixedQ16 timeAtStart_;
  bool skipsIntro_ = false;
  int32_t finishOnlineAttempt_ = 0;
  base::LoggerPtr logger_;
};

}  // namespace frontend
