// local_services: the game's online service and the account services on this machine, over
// HTTPS on 127.0.0.1, keeping everything in a folder of their own. `local_services --help`
// tells the options; the exit status is 0 after a stop by SIGINT or SIGTERM, 1 when the
// services cannot start (the folder in use by another process, the port taken), 2 for bad usage.

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/folder_lock.h"
#include "services/local_services.h"

namespace {

constexpr const char* kHelp =
    R"(Usage: local_services [--folder DIR] [--port N]

Runs the game's online service and the account services on this machine, over HTTPS on
127.0.0.1, until SIGINT or SIGTERM.

  --folder DIR  where the services keep their accounts, sessions and results (SQLite), their
                certificates and the deployment file services.json (default:
                $XDG_DATA_HOME/deposits-services, else ~/.local/share/deposits-services)
  --port N      the port (default 47615; 0: any free one)
  --data DIR    the game's data folder, whose standard level the weekly online challenge
                plays (default: the data folder of the working folder, else the one beside
                or above this program; none: no online challenges)
  --help        this text

At the first start the services make a certificate authority and a server certificate, and the
keys the account SDK shares with them; the deployment file names the addresses, the
certificate to trust and the keys. The game reads that file in a window (or where
DEPOSITS_SERVICES names it) and then talks to these services. A code sent to a phone number is
written to the log (standard error), in place of the phone's message. One process per folder:
a second start on the same folder stops with a message.
)";

// The same folder as the game's default (frontend/app/service_deployment.h).
std::filesystem::path DefaultFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "deposits-services";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "deposits-services";
  }
  return std::filesystem::temp_directory_path() / "deposits-services";
}

// The game's data folder: the working folder's, else the first beside or above the program.
std::filesystem::path FindDataRoot(const char* argv0) {
  const auto holds = [](const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "data" / "levels" / "standard.json", error);
  };
  std::error_code error;
  if (const std::filesystem::path here = std::filesystem::current_path(error);
      !error && holds(here)) {
    return here / "data";
  }
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) self = argv0 != nullptr ? argv0 : "";
  for (std::filesystem::path folder = self.parent_path(); !folder.empty();
       folder = folder.parent_path()) {
    if (holds(folder)) return folder / "data";
    if (folder == folder.parent_path()) break;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  services::LocalServicesOptions options;
  options.folder = DefaultFolder();
  options.dataRoot = FindDataRoot(argv[0]);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--folder") {
      const auto folder = value();
      if (!folder || folder->empty()) {
        std::cerr << "local_services: --folder needs a folder\nTry 'local_services --help'.\n";
        return 2;
      }
      options.folder = std::string(*folder);
    } else if (arg == "--data") {
      const auto data = value();
      if (!data || data->empty()) {
        std::cerr << "local_services: --data needs a folder\nTry 'local_services --help'.\n";
        return 2;
      }
      options.dataRoot = std::string(*data);
    } else if (arg == "--port") {
      const auto text = value();
      int port = -1;
      try {
        std::size_t used = 0;
        port = text ? std::stoi(std::string(*text), &used) : -1;
        if (!text || used != text->size()) port = -1;
      } catch (const std::exception&) {
        port = -1;
      }
      if (port < 0 || port > 65535) {
        std::cerr << "local_services: --port needs a port number (0 to 65535)\n"
                     "Try 'local_services --help'.\n";
        return 2;
      }
      options.port = port;
    } else {
      std::cerr << "local_services: unknown option " << arg << "\nTry 'local_services --help'.\n";
      return 2;
    }
  }

  // A client that hangs up while its reply is being written must not end the services: the TLS
  // layer writes to the socket without MSG_NOSIGNAL, so the write would raise SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // The stop signals wait for this thread alone: blocked before the server's threads start,
  // they inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    services::LocalServices local(options);
    local.Start();
    std::cout << "local_services: serving on " << local.OnlineUrl() << "; deployment file "
              << local.DeploymentFile().string() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    local.Stop();
  } catch (const services::FolderLockError& e) {
    std::cerr << "local_services: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "local_services: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
