// The scripted game session (session_driver.h): prints each scene it enters and what it found;
// exits 0 when the session passed, 1 when a step did not happen, 2 for bad usage (it takes no
// arguments but --help).

#include <iostream>
#include <string_view>

#include "apps/game_session/session_driver.h"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kHelp = R"(Usage: game_session [--help]

Plays the scripted game session against a local online service it starts: the start screen
and its version check, the start button, the main menu, a new free level played fast to its
end, the results panel, back to the menu; a level left half-way and resumed; the featured
replay; the SDK's sign-out and sign-in. Prints each scene it enters and what it found.

Exit status: 0 when the session passed, 1 when a step did not happen, 2 for bad usage.
)";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    std::cerr << "game_session: unknown option '" << arg << "'\nTry 'game_session --help'.\n";
    return kExitUsage;
  }
  return game_session::PlaySession(std::cout, std::cerr);
}
