// The window backend's settings file, its key table, and the choice between a window and a
// headless run.
#include "platform/engine/sdl/sdl_settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/sdl/sdl_input.h"
#include "platform/engine/sdl/sdl_player.h"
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

}  // namespace
}  // namespace platform::engine::sdl
