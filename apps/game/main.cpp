// The game. `game --help` tells the options; the exit status is 0 when the level ran (and a
// replay reproduced its recording), 1 when a replay did not or the level failed, 2 for bad
// usage or unreadable input.

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/game/game_options.h"
#include "apps/game/game_run.h"
#include "apps/game/phone_window_layer.h"
#include "apps/game/scratch_folder.h"
#include "base/logging.h"
#include "base/sealing/sealing_keys.h"
#include "frontend/app/online_service.h"
#include "frontend/app/service_deployment.h"
#include "platform/engine/sdl/sdl_player.h"

namespace {

// An XDG base folder: $variable, else ~/underHome; nothing without either.
std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* underHome) {
  if (const char* set = std::getenv(variable); set != nullptr && *set != '\0') {
    return std::filesystem::path(set);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / underHome;
  }
  return std::nullopt;
}

// Where the game keeps its preferences and saves: $XDG_DATA_HOME/deposits, else
// ~/.local/share/deposits.
std::filesystem::path UserFolder() {
  if (const auto data = XdgFolder("XDG_DATA_HOME", ".local/share")) return *data / "deposits";
  return std::filesystem::temp_directory_path() / "deposits";
}

// The running executable: /proc/self/exe where there is one, else argv[0].
std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self;
  return argv0 != nullptr ? std::filesystem::path(argv0) : std::filesystem::path();
}

// Where the engine's log goes without --verbose: $XDG_STATE_HOME/deposits/game.log, else
// ~/.local/state/deposits/game.log, else beside the temporary files.
std::filesystem::path LogFile() {
  if (const auto state = XdgFolder("XDG_STATE_HOME", ".local/state")) {
    return *state / "deposits" / "game.log";
  }
  return std::filesystem::temp_directory_path() / "deposits-game.log";
}

// The engine's log into the log file, begun afresh, so that the output is the game's own lines;
// each line is written through at once, so the file holds everything up to a crash. Nothing when
// the file cannot be opened: the log stays on standard error.
std::optional<std::filesystem::path> LogToFile() {
  const std::filesystem::path path = LogFile();
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  try {
    base::RouteLoggersTo(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), true),
                         "");
    spdlog::flush_on(spdlog::level::trace);
  } catch (const spdlog::spdlog_ex& e) {
    std::cerr << "game: the log goes to standard error: " << e.what() << '\n';
    return std::nullopt;
  }
  return path;
}

// The services' addresses from the deployment's file ($DEPOSITS_SERVICES, else in a window the
// file the local services wrote in their folder): the online service's address and the
// certificates the game trusts for it, and the same file as the phone layer's deployment layer
// (the SDK's addresses and keys) unless $PHONE_SETTINGS names another. A file that does not
// serve is told, and the shipped addresses stay.
void UseServiceDeployment(game::GameOptions& options) {
  const std::optional<std::filesystem::path> file =
      frontend::ServiceDeployment::Locate(!options.headless);
  if (!file) return;
  try {
    const frontend::ServiceDeployment deployment = frontend::ServiceDeployment::Read(*file);
    options.trustedCertificates = deployment.TrustedCertificates();
    frontend::OnlineService::UseDeployment(deployment.ForOnlineService());
  } catch (const frontend::ServiceDeploymentError& e) {
    std::cerr << "game: " << e.what() << "; the shipped service addresses serve\n";
    return;
  }
  if (const char* phone = std::getenv("PHONE_SETTINGS"); phone == nullptr || *phone == '\0') {
    setenv("PHONE_SETTINGS", file->c_str(), 1);
  }
}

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
  const std::optional<std::filesystem::path> logFile = options.verbose ? std::nullopt : LogToFile();
  const auto ended = [&logFile](int status) {
    if (status != game::kExitOk && logFile) {
      std::cerr << "game: the engine's log is in " << logFile->string() << '\n';
    }
    return status;
  };

  // A window where a display is present; headless with --headless or without one.
  const platform::engine::sdl::PlayMode mode =
      platform::engine::sdl::ChoosePlayMode(options.headless);
  if (!mode.window && options.automation) {
    std::cerr << "game: --automation needs a window (" << mode.reason << ")\n";
    return game::kExitUsage;
  }
  if (mode.window) options.UseWindowDefaults();
  if (!mode.window && !options.headless) {
    std::cerr << "game: playing headless (" << mode.reason
              << "); on a desktop the game opens in a window\n";
    options.headless = true;
  }
  // The data folder wherever the game is started from (the working folder's, else the one
  // beside or above the executable); the phone layer's resources are in it too.
  std::error_code noFolder;
  const std::filesystem::path dataRoot =
      game::FindDataRoot(std::filesystem::current_path(noFolder), ExecutablePath(argv[0]));
  options.UseDataRoot(dataRoot);
  if (const char* phoneRoot = std::getenv("PHONE_RESOURCE_ROOT");
      phoneRoot == nullptr || *phoneRoot == '\0') {
    setenv("PHONE_RESOURCE_ROOT", (dataRoot / "phone").c_str(), 1);
  }
  UseServiceDeployment(options);
  platform::engine::EngineConfig config;
  config.dataRoot = dataRoot;
  // A headless run keeps nothing: a fresh folder that goes when the run ends.
  std::optional<game::ScratchFolder> scratch;
  if (options.headless) {
    try {
      scratch.emplace();
    } catch (const std::exception& e) {
      std::cerr << "game: " << e.what() << '\n';
      return game::kExitUsage;
    }
    config.userRoot = scratch->path() / "user";
    // The account SDK's files (its keychain, user defaults) and the keys that seal the login
    // record and the keychain stay in the scratch folder too.
    for (const auto& [name, folder] :
         {std::pair{"PHONE_DATA_ROOT", "phone"}, std::pair{"DEPOSITS_KEY_FOLDER", "keys"}}) {
      if (const char* set = std::getenv(name); set == nullptr || *set == '\0') {
        setenv(name, (scratch->path() / folder).c_str(), 1);
      }
    }
  } else {
    config.userRoot = UserFolder();
  }
  // The key that seals the login record: the desktop's secret service where one runs, else a
  // key file outside the user folder (DEPOSITS_KEY_FOLDER names another folder).
  const base::SealingKeysOptions keys = base::SealingKeys::DefaultOptions("deposits");
  config.keyFolder = keys.keyFolder;
  config.secretService = !keys.secretServiceApplication.empty();
  try {
    if (options.headless) {
      return ended(game::RunGame(options, std::move(config), std::cout, std::cerr));
    }
    platform::engine::sdl::PlayOptions play;
    if (options.automation) play.automation = *options.automation;
    // The SDK's panels are drawn over the game in its window, with the game's fonts.
    const std::vector<std::string> fonts = platform::engine::sdl::SdlSettings::Load(dataRoot).fonts;
    play.layer = [&fonts](platform::engine::sdl::Player& player) {
      return std::make_unique<game::PhoneWindowLayer>(player, fonts);
    };
    return ended(
        game::RunGame(options, std::move(config), std::cout, std::cerr,
                      [&play](platform::engine::Engine& engine, std::string_view firstScene) {
                        platform::engine::sdl::PlayInWindow(engine, firstScene, play);
                      }));
  } catch (const std::exception& e) {
    std::cerr << "game: " << e.what() << '\n';
    return ended(game::kExitUsage);
  }
}
