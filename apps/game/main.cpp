// The game. `game --help` tells the options; the exit status is 0 when the level ran (and a
// replay reproduced its recording), 1 when a replay did not or the level failed, 2 for bad
// usage or unreadable input.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "apps/game/game_options.h"
#include "apps/game/game_run.h"
#include "platform/engine/sdl/sdl_player.h"

namespace {

// Where the game keeps its preferences and saves: $XDG_DATA_HOME/deposits, else
// ~/.local/share/deposits.
std::filesystem::path UserFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "deposits";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "deposits";
  }
  return std::filesystem::temp_directory_path() / "deposits";
}

// A headless run keeps nothing: a fresh folder that goes when the run ends.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("deposits-headless-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  game::GameOptions options;
  try {
    options = game::GameOptions::Parse(argc, argv);
  } catch (const game::GameUsageError& e) {
    std::cerr << "game: " << e.what() << "\nTry 'game --help'.\n";
    return game::kExitUsage;
  }
  if (options.help) {
    std::cout << game::GameOptions::Help();
    return game::kExitOk;
  }

  // A window where a display is present; headless with --headless or without one.
  const platform::engine::sdl::PlayMode mode =
      platform::engine::sdl::ChoosePlayMode(options.headless);
  if (!mode.window && !options.headless) {
    std::cerr << "game: playing headless (" << mode.reason
              << "); on a desktop the game opens in a window\n";
    options.headless = true;
  }
  platform::engine::EngineConfig config;
  config.dataRoot = "data";
  std::optional<ScratchFolder> scratch;
  if (options.headless) {
    scratch.emplace();
    config.userRoot = scratch->path;
  } else {
    config.userRoot = UserFolder();
  }
  try {
    if (options.headless) return game::RunGame(options, std::move(config), std::cout, std::cerr);
    return game::RunGame(options, std::move(config), std::cout, std::cerr,
                         [](platform::engine::Engine& engine, std::string_view firstScene) {
                           platform::engine::sdl::PlayInWindow(engine, firstScene);
                         });
  } catch (const std::exception& e) {
    std::cerr << "game: " << e.what() << '\n';
    return game::kExitUsage;
  }
}
