// The window backend's settings file, its key table, and the choice between a window and a
// headless run.
#include "platform/engine/sdl/sdl_settings.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/sdl/sdl_input.h"
#include "platform/engine/sdl/sdl_player.h"
#include "platform/engine/sdl/sdl_window.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace platform::engine::sdl {
namespace {

class SettingsTest : public EngineFixture {};

TEST_F(SettingsTest, TheShippedFileNamesFontsThatTheFontPackagesInstall) {
  const SdlSettings s = SdlSettings::Load(::testing_support::SourcePath("data"));
  EXPECT_FALSE(logs().Contains(LogType::Warning, "SdlSettings"));
  EXPECT_EQ(s.title, "Deposits");
  EXPECT_EQ(s.width * 9, s.height * 16);  // the 16:9 of the 1920 x 1080 reference screen
  ASSERT_FALSE(s.fonts.empty());
  for (const std::string& font : s.fonts) EXPECT_TRUE(std::filesystem::exists(font)) << font;
}

// A window opened without the file must be the window the file describes.
TEST_F(SettingsTest, TheBuiltInDefaultsAreTheShippedFile) {
  const std::filesystem::path file = SdlSettings::FileIn(::testing_support::SourcePath("data"));
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const SdlSettings defaults;
  const nlohmann::json fileObject = nlohmann::json::parse(text);
  const nlohmann::json fieldObject = nlohmann::json::parse(JsonUtility::ToJson(defaults));
  std::vector<std::string> fileKeys;
  for (const auto& [key, value] : fileObject.items()) fileKeys.push_back(key);
  std::vector<std::string> fieldKeys;
  for (const auto& [key, value] : fieldObject.items()) fieldKeys.push_back(key);
  EXPECT_EQ(fileKeys, fieldKeys);  // the file sets every field (both sorted by the parser)
  EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<SdlSettings>(text), true),
            JsonUtility::ToJson(defaults, true));
}

TEST_F(SettingsTest, AMissingOrDamagedFileKeepsTheDefaultsAndValuesAreBounded) {
  const SdlSettings defaults;
  EXPECT_EQ(SdlSettings::Load(dataRoot()).width, defaults.width);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "cannot be read"));
  WriteData("engine/sdl.json", "{ not json");
  EXPECT_EQ(SdlSettings::Load(dataRoot()).fonts, defaults.fonts);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "damaged"));
  WriteData("engine/sdl.json",
            R"({"width": 99999, "minWidth": 10, "displayShare": 7, "audioFrequency": -1,
                "title": "Mine"})");
  const SdlSettings s = SdlSettings::Load(dataRoot());
  EXPECT_EQ(s.title, "Mine");
  EXPECT_EQ(s.width, 8192);
  EXPECT_EQ(s.minWidth, 160);
  EXPECT_FLOAT_EQ(s.displayShare, 0.9f);
  EXPECT_EQ(s.audioFrequency, 8000);
  EXPECT_EQ(s.height, defaults.height);  // a missing field keeps its default
}

TEST(KeyCodeFromSdlTest, KeysMapToTheEnginesCodes) {
  const std::pair<SDL_Keycode, std::optional<KeyCode>> cases[] = {
      {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},
      {SDLK_1, KeyCode::Alpha1},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_DELETE, KeyCode::Delete},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_RCTRL, KeyCode::RightControl},
      {SDLK_F5, KeyCode::F5},
      {SDLK_KP_7, KeyCode::Keypad7},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_PAGEDOWN, KeyCode::PageDown},
      {SDLK_AUDIOPLAY, std::nullopt},
      {0, std::nullopt},
  };
  for (const auto& [sdl, key] : cases) EXPECT_EQ(KeyCodeFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

// Unsets an environment variable for a scope, then puts it back.
class Unset {
 public:
  explicit Unset(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    unsetenv(name);
  }
  ~Unset() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(PlayModeTest, HeadlessWhenAskedOrWithoutADisplay) {
  const char* asked[] = {"game", "--seed", "7", "--headless"};
  const PlayMode headless = ChoosePlayMode(4, asked);
  EXPECT_FALSE(headless.window);
  EXPECT_EQ(headless.reason, "--headless");

  const Unset x11("DISPLAY");
  const Unset wayland("WAYLAND_DISPLAY");
  const Unset driver("SDL_VIDEODRIVER");
  const char* plain[] = {"game"};
  const PlayMode none = ChoosePlayMode(1, plain);
  EXPECT_FALSE(none.window);
  EXPECT_NE(none.reason.find("DISPLAY"), std::string::npos) << none.reason;
}

// Sets an environment variable for the rest of a death test's child.
void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// The video driver SDL runs, "none" when its video is off.
std::string CurrentVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "none";
}

// An X display number that no server holds here.
std::string DisplayNobodyServes() {
  for (int n = 4100;; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      return ":" + number;
    }
  }
}

// SDL's video, once a probe or a window found a display, stays on for the process: each probe
// below runs in a child of its own (a death test), as the game's own start does.
TEST(PlayModeDeathTest, ADisplayThatDoesNotAnswerIsNoDisplayUnlessADriverIsNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string display = DisplayNobodyServes();
  EXPECT_EXIT(
      {
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", "deposits-test-no-compositor");
        // Unset and set empty both leave the choice to the game.
        for (const char* driver : {static_cast<const char*>(nullptr), ""}) {
          if (driver == nullptr) {
            unsetenv("SDL_VIDEODRIVER");
          } else {
            Set("SDL_VIDEODRIVER", driver);
          }
          const PlayMode mode = ChoosePlayMode(false);
          if (mode.window) {
            std::cerr << "a window through SDL's " << CurrentVideoDriver() << " video\n";
            std::_Exit(1);
          }
          std::cerr << mode.reason << '\n';
        }
        // A driver the player names is the one used, even one that shows nothing.
        Set("SDL_VIDEODRIVER", "offscreen");
        const PlayMode named = ChoosePlayMode(false);
        std::_Exit(named.window ? 0 : 2);
      },
      testing::ExitedWithCode(0), "no display: .* at DISPLAY=" + display + ", WAYLAND_DISPLAY=");
}

// Xvfb on a free display with no other client, as a script may start one; its pid and display
// (":12"), or pid -1 when it does not start.
std::pair<pid_t, std::string> StartBareXvfb() {
  int pipe[2];
  if (::pipe(pipe) != 0) return {-1, ""};
  std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(pipe[1]),
                                "-screen",   "0",          "640x480x24",
                                "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  std::string number;
  char c = 0;
  // Xvfb writes its display number once clients may connect.
  while (spawned == 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipe[0]);
  if (spawned != 0 || number.empty()) return {-1, ""};
  return {pid, ":" + number};
}

// Whether Xvfb is on the PATH.
bool XvfbInstalled() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t from = 0; from <= folders.size();) {
    const std::size_t to = std::min(folders.find(':', from), folders.size());
    const std::string folder = folders.substr(from, to - from);
    if (!folder.empty() && ::access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

// In a death test's child: the game's probe, then its window, on a bare Xvfb; 0 when the window
// opens through X11 on the connection the probe made.
int OpenTheWindowOnABareXServer() {
  const auto [xvfb, display] = StartBareXvfb();
  if (xvfb < 0) {
    std::cerr << "Xvfb did not start\n";
    return 3;
  }
  Set("DISPLAY", display);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  int status = 0;
  if (!ChoosePlayMode(false).window) status = 1;
  if (status == 0 && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    std::cerr << "the display found was let go before the window\n";
    status = 2;
  }
  if (status == 0) {
    WindowOptions options;
    options.renderDriver = "software";
    options.vsync = false;
    const Window window(options);
    if (window.windowId() == 0 || CurrentVideoDriver() != "x11") status = 4;
  }
  // The window is gone before its server: SDL makes no X call after this.
  ::kill(xvfb, SIGTERM);
  ::waitpid(xvfb, nullptr, 0);
  return status;
}

// A bare X server resets when its last client leaves and may turn away a client that comes in
// the while: the connection that found the display must be the one the window opens on.
TEST(PlayModeDeathTest, OnABareXServerTheDisplayFoundStaysConnectedForTheWindow) {
  if (!XvfbInstalled()) {
    if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << "no Xvfb installed";
    GTEST_SKIP() << "no Xvfb installed";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(OpenTheWindowOnABareXServer()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::engine::sdl
