// The game in a window, as a player opens it: the frame drawn when its level has started. With
// DEPOSITS_REQUIRE_DISPLAY set (as scripts/test sets it) a missing display fails the test instead
// of skipping it; with DEPOSITS_SDL_SHOTS naming a folder, that frame is written there as
// game_first_level_frame.png (scripts/test keeps it in build/shots/).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "apps/game/game_options.h"
#include "apps/game/game_run.h"
#include "frontend/app/loading_screen.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/sdl/sdl_player.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

namespace engine = platform::engine;
namespace sdl = platform::engine::sdl;

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!sdl::DisplayAvailable(&why)) {
      if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
      GTEST_SKIP() << why << " (scripts/test runs this under Xvfb)";
    }
    user_ =
        std::filesystem::temp_directory_path() / ("game_window_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(user_);
  }
  void TearDown() override {
    if (!user_.empty()) std::filesystem::remove_all(user_);
  }

  std::filesystem::path user_;
};

TEST_F(GameWindowTest, TheLevelsFirstFrameIsDrawnInTheWindow) {
  engine::EngineConfig config;
  config.clock = std::make_shared<engine::ManualClock>();
  config.dataRoot = testing_support::SourcePath("data");
  config.userRoot = user_;
  config.keyFolder = user_.parent_path() / (user_.filename().string() + "-keys");
  // The bound ends the run should the level never start.
  const GameOptions options = GameOptions::Parse(
      {"--level", testing_support::SourcePath("data/levels/standard.json").string(), "--frames",
       "600"});

  std::optional<engine::DecodedImage> frame;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  std::ostringstream out;
  std::ostringstream err;
  const int status =
      RunGame(options, config, out, err, [&](engine::Engine& e, std::string_view firstScene) {
        sdl::SdlSettings settings = sdl::SdlSettings::Load(e.config().dataRoot);
        settings.renderDriver = "software";
        settings.vsync = false;
        sdl::Player player(e, settings);
        windowWidth = player.window().pixelWidth();
        windowHeight = player.window().pixelHeight();
        // The player would tap through the loading screen; the test has it continue at once.
        frontend::PrefsHelper::TrySetInt(frontend::LoadingScreen::kAutoContinuePreference, 1);
        e.Boot(firstScene);
        while (player.Frame(1.0 / 60)) {
          const frontend::LevelScript* level = frontend::LevelScript::Current();
          if (frame || level == nullptr || !level->Query().HasLevel()) continue;
          frame = player.renderer().ReadScreen();
          if (const char* dir = std::getenv("DEPOSITS_SDL_SHOTS")) {
            std::string why;
            EXPECT_TRUE(player.renderer().SaveScreenshot(
                std::filesystem::path(dir) / "game_first_level_frame.png", &why))
                << why;
          }
          engine::Application::Quit();
        }
      });

  EXPECT_EQ(status, kExitOk) << out.str() << err.str();
  ASSERT_TRUE(frame) << "the level did not start within 600 frames: " << out.str() << err.str();
  EXPECT_EQ(frame->width, windowWidth);
  EXPECT_EQ(frame->height, windowHeight);
  // Above the surface the player sees the level's sky (the camera's background), not a panel
  // or a graphic left at the UI's default size drawn over the world.
  const auto pixel = [&](int32_t x, int32_t yFromTop) {
    const std::size_t at = (static_cast<std::size_t>(frame->height - 1 - yFromTop) *
                                static_cast<std::size_t>(frame->width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return frontend::kLevelBackground.r * 255.0f - static_cast<float>(frame->rgba[at]);
  };
  const int32_t x = frame->width / 2;
  const int32_t y = frame->height / 4;
  EXPECT_NEAR(pixel(x, y), 0.0f, 2.0f) << "the sky at the middle of the frame's upper quarter";
}

}  // namespace
}  // namespace game
