#pragma once

// The game's run: an engine with the game's scenes, stepped in real time. Without a level option
// it starts at the start scene (the player goes on to the menu, levels and their results);
// with one (GameOptions::launchesLevel) it starts straight into that level from the direct
// launch scene and runs until the level ends or a bound is reached. GameRun is the persistent
// component that launches such a level, watches it and reports: one line per period, then the
// outcome (and, in replay mode, the comparison of the end statistics with the recording's); at
// the start scene it runs the start-up sequence (AppBootstrap::Run; with the editor SDK it also
// gives the SDK's located answer) and then only keeps the bounds; headless with the native SDK it
// also taps for the player (HeadlessSdkPlayer) and prints the SDK's login line. A run without a
// window taps through loading screens by itself. main() only parses the options and chooses the
// window.
//
//   platform::engine::EngineConfig config;
//   config.userRoot = userFolder;
//   return game::RunGame(options, config, std::cout, std::cerr);

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/game/game_options.h"
#include "apps/game/headless_sdk_player.h"
#include "base/event.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "simulation/level/recorded_level.h"

namespace frontend {
class CampaignUI;
class LevelScript;
}  // namespace frontend

namespace simulation {
class Campaign;
}  // namespace simulation

namespace game {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitDiffers = 1;
inline constexpr int kExitUsage = 2;

// The scene a run with a level option starts at: it holds GameRun and launches the level.
inline constexpr const char* kDirectLaunchScene = "DirectLaunch";

// Registers the game's scenes: the start scene (the boot screen), the loading scene, the level,
// the level end (the results panel), the menu, the campaign screen and the direct launch scene;
// the start and direct launch scenes make the run's persistent objects once (GameRun, the SDK's
// run-loop pump, the UI event system, the main-thread dispatcher and the language manager).
void RegisterGameScenes();

// How the engine runs once the game's scenes are registered: it boots the engine at
// `firstScene` and runs frames until the game quits (main() passes sdl::PlayInWindow for a run in
// a window).
using EngineRunner =
    std::function<void(platform::engine::Engine& engine, std::string_view firstScene)>;

// Runs the game to its end; returns the exit status. Without `run` the engine runs headless on
// its clock.
int RunGame(const GameOptions& options, platform::engine::EngineConfig config, std::ostream& out,
            std::ostream& err, const EngineRunner& run = {});

class GameRun final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GameRun);

  // Set by RunGame before the boot scene starts.
  const GameOptions* options = nullptr;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  int* exitStatus = nullptr;

  void Start() override;
  // Before each of the level's fixed steps: reports a period that the step before began.
  void FixedUpdate() override;
  void Update() override;

 private:
  // The start-up sequence of a run at the start screen (AppBootstrap::Run).
  void StartAtStartScreen();
  void Launch();
  void Watch(frontend::LevelScript& level);
  void OnFinished(frontend::LevelScript& level);
  // In replay mode: the level's end tick and results against the recording's; finishes the run.
  void CompareWithRecording(int32_t tick, const simulation::RecordedLevelResults& results);
  void Finish(int status);
  // --campaign: starts the campaign at its screen; each frame leads the screen on (hints
  // answered, the round reported, the next level asked for) and the level-end scene back.
  void LaunchCampaign();
  void DriveCampaign();
  // With --auction: plays the round's stage auction on its screen; true while it runs.
  bool DriveStageAuction(frontend::CampaignUI& screen, const simulation::Campaign& campaign);
  // Watches the running level, printing a line as each period begins.
  void Report(frontend::LevelScript* level);
  // Stops the run once --frames or --seconds is reached.
  void StopAtBounds(const frontend::LevelScript* level);

  std::optional<simulation::RecordedLevel> recording_;
  int32_t watchedId_ = 0;
  base::Subscription finished_;
  int32_t lastPeriod_ = 0;
  int64_t frames_ = 0;
  bool done_ = false;
  // The last campaign round reported, and the round whose level was asked for.
  int32_t reportedRound_ = 0;
  int32_t launchedRound_ = 0;
  // A headless run at the start screen with the native SDK: taps for the player.
  std::unique_ptr<HeadlessSdkPlayer> sdkPlayer_;
  // The round whose stage auction was played, and whether the player's claim was printed.
  int32_t auctionRound_ = 0;
  bool auctionClaimed_ = false;
};

}  // namespace game
