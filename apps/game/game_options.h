#pragma once

// The game's command line: what to play and how long. `game --help` tells everything.
//
//   const GameOptions options = GameOptions::Parse(argc, argv);   // throws GameUsageError

#include <cstdint>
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
  // The defaults of a free level.
  static constexpr const char* kDefaultLevel = "data/levels/standard.json";
  static constexpr uint64_t kDefaultSeed = 1;

  bool help = false;
  bool headless = false;
  // --level, --setup, --seed or --replay: the game starts straight into that level; without
  // them it starts at the start scene and the player goes on through the menu.
  bool launchesLevel = false;
  // A free level: its configuration, set-up file and seed.
  std::string level = kDefaultLevel;
  std::optional<std::string> setup;
  uint64_t seed = kDefaultSeed;
  // Fast play held for the whole run.
  bool fast = false;
  // A recorded level played in replay mode.
  std::optional<std::string> replay;
  // Bounds of the run: frames, seconds of real time.
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  // The account SDK's variant: "editor" (no SDK, fixed answers) or "native" (the SDK through
  // the native bridge).
  static constexpr const char* kEditorSdk = "editor";
  static constexpr const char* kNativeSdk = "native";
  std::string sdk = kEditorSdk;

  static GameOptions Parse(const std::vector<std::string>& args);
  static GameOptions Parse(int argc, char** argv);
  static std::string Help();
};

}  // namespace game
