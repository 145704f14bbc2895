// The window backend's settings file and its key table.
#include "platform/engine/sdl/sdl_settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/sdl/sdl_input.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine::sdl {
namespace {

class SettingsTest : public EngineFixture {};

TEST_F(SettingsTest, TheShippedFileNamesFontsThatTheFontPackagesInstall) {
  const SdlSettings s = SdlSettings::Load("data");
  EXPECT_FALSE(logs().Contains(LogType::Warning, "SdlSettings"));
  EXPECT_EQ(s.title, "Deposits");
  EXPECT_EQ(s.width * 3, s.height * 4);  // the reference screen's 4:3
  ASSERT_FALSE(s.fonts.empty());
  for (const std::string& font : s.fonts) EXPECT_TRUE(std::filesystem::exists(font)) << font;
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

}  // namespace
}  // namespace platform::engine::sdl
