#pragma once

// The game's command line: what to play and how long. `game --help` tells everything.
//
//   const GameOptions options = GameOptions::Parse(argc, argv);   // throws GameUsageError

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A command line the game cannot run; the message says why.
class GameUsageError : public std::runtime_error {
 public:
  explicit GameUsageError(const std::string& message) : std::runtime_error(message) {}
};

struct GameOptions {
  // The defaults of a free level: the configuration in the data folder.
  static constexpr const char* kDefaultLevel = "data/levels/standard.json";
  static constexpr const char* kDefaultLevelInData = "levels/standard.json";
  static constexpr uint64_t kDefaultSeed = 1;

  bool help = false;
  bool headless = false;
  // Headless, frames follow one another without waiting for the clock: each counts the frame
  // time of the target frame rate, so the run plays as a paced one does, only as fast as the
  // machine allows.
  bool unpaced = false;
  // The engine's log on standard error, as it is written (else it goes to the log file).
  bool verbose = false;
  // --level, --setup, --seed or --replay: the game starts straight into that level; without
  // them it starts at the start scene and the player goes on through the menu.
  bool launchesLevel = false;
  // A free level: its configuration, set-up file and seed.
  std::string level = kDefaultLevel;
  // --level was given (else `level` is the data folder's default, see UseDataRoot).
  bool levelGiven = false;
  std::optional<std::string> setup;
  uint64_t seed = kDefaultSeed;
  // Fast play held for the whole run.
  bool fast = false;
  // With a campaign: the round report's contents after every round.
  bool report = false;
  // With a campaign: each round's stage auction is played on its screen first; the player takes
  // the first free site it can pay, and the run prints the claim and the player's money.
  bool auction = false;
  // A recorded level played in replay mode.
  std::optional<std::string> replay;
  // A registered scene to start in (the developer demo scenes), in place of the start scene.
  std::optional<std::string> scene;
  // A campaign of this definition file played from its screen, level by level (with --seed as
  // the campaign's seed), until the screen reaches round `rounds` (default: past the last one).
  std::optional<std::string> campaign;
  std::optional<int32_t> rounds;
  // Bounds of the run: frames, seconds of real time.
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  // The frame rate shown in the window's corner.
  bool showFps = false;
  // A testing aid: a test process drives the game in its window through a Unix socket at this
  // path (platform/engine/sdl/automation_server.h).
  std::optional<std::string> automation;
  // The account SDK's variant: "editor" (no SDK, fixed answers) or "native" (the SDK through
  // the native bridge). A run in a window takes the native SDK unless --sdk says otherwise
  // (UseWindowDefaults), as the game on the phone does; a headless run keeps the stand-in.
  static constexpr const char* kEditorSdk = "editor";
  static constexpr const char* kNativeSdk = "native";
  std::string sdk = kEditorSdk;
  bool sdkGiven = false;  // --sdk was on the command line

  // What a run in a window takes where the command line is silent: the native SDK.
  void UseWindowDefaults();
  // The certificates (PEM) the game's web requests trust in place of the system's: the service
  // deployment's (main reads it; no option sets it).
  std::string trustedCertificates;

  // The default level is read from the data folder the game found (a level given on the
  // command line stays as given: relative to the working folder).
  void UseDataRoot(const std::filesystem::path& dataRoot);

  static GameOptions Parse(const std::vector<std::string>& args);
  static GameOptions Parse(int argc, char** argv);
  static std::string Help();
};

// The game's data folder: "data" in the working folder when it holds the game's data, else the
// first "data" folder holding it beside the executable or above it (the game built under
// build/<kind>/apps/game finds the repository's data/ wherever it is started from); "data"
// (relative) when there is none, so the error names the folder it looked for. The game's data
// is known by its default level configuration.
std::filesystem::path FindDataRoot(const std::filesystem::path& workingFolder,
                                   const std::filesystem::path& executable);

}  // namespace game
