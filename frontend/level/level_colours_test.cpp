// The level's colours as one data asset: the data folder's file, its refusals, and the one asset
// that the level's palette and the results panel share.

#include "frontend/level/level_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::ScriptableObject;

std::string SourceText(const std::string& path) {
  std::ifstream in(::testing_support::SourcePath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LevelColoursTest : public platform::engine::EngineFixture {};

// The data folder's file gives every entry, and the same colours as the built-in ones (a level
// looks the same where the file is missing, as in a test's empty data folder).
TEST_F(LevelColoursTest, TheDataFileGivesEveryEntryAsTheBuiltInColours) {
  const std::string text = SourceText(std::string("data/") + LevelColours::kAssetPath + ".json");
  ASSERT_FALSE(text.empty());
  const Ref<LevelColours> read = ScriptableObject::CreateInstance<LevelColours>();
  EXPECT_EQ(read->Read(text), std::vector<std::string>{});
  const Ref<LevelColours> builtIn = ScriptableObject::CreateInstance<LevelColours>();
  for (std::size_t i = 0; i < std::size(builtIn->NodeColors); ++i) {
    EXPECT_EQ(read->NodeColors[i], builtIn->NodeColors[i]) << "NodeColors[" << i << "]";
  }
  EXPECT_EQ(read->UnaffordableText, builtIn->UnaffordableText);
  EXPECT_EQ(read->CursorInvalid, builtIn->CursorInvalid);
  EXPECT_EQ(read->RowColors, builtIn->RowColors);
  EXPECT_EQ(read->SecondMarketColor, builtIn->SecondMarketColor);
}

TEST_F(LevelColoursTest, AnEntryOfTheWrongShapeKeepsItsColourAndIsReported) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"FixedColor": [0.5, 0.5]})", "FixedColor is not [r, g, b, a] from 0 to 1"},
      {R"({"FixedColor": [2, 0, 0, 1]})", "FixedColor is not [r, g, b, a] from 0 to 1"},
      {R"({"FixedColor": [0, "red", 0, 1]})", "FixedColor is not [r, g, b, a] from 0 to 1"},
      {R"({"RowColors": [[0, 0, 0, 1]]})", "RowColors is not a list of 3 colours"},
      {R"({"ThemeColor": [[0, 0, 0, 1], [0, 0, 0, -1]]})",
       "ThemeColor[1] is not [r, g, b, a] from 0 to 1"},
      {"[1, 2]", "the text is not a JSON object"},
      {"not json", "the text is not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Ref<LevelColours> colours = ScriptableObject::CreateInstance<LevelColours>();
    const std::vector<std::string> problems = colours->Read(c.json);
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end());
    EXPECT_EQ(colours->FixedColor, Color(1, 1, 1, 1));
    EXPECT_EQ(colours->ThemeColor[1], Color(1, 1, 1, 1));
  }
  // A good entry is taken beside a bad one.
  const Ref<LevelColours> colours = ScriptableObject::CreateInstance<LevelColours>();
  colours->Read(R"({"AccentColor": [0, 0.5, 1, 1], "FixedColor": []})");
  EXPECT_EQ(colours->AccentColor, Color(0, 0.5f, 1, 1));
}

// One asset per engine, read from the data folder: the level's palette is that asset.
TEST_F(LevelColoursTest, TheLevelsPaletteIsTheOneAssetReadFromTheDataFolder) {
  WriteData(std::string(LevelColours::kAssetPath) + ".json",
            R"({"AccentColor": [0, 0.5, 1, 1], "TotalsColor": [0.2, 0.2, 0.2, 1]})");
  const Ref<LevelColours> colours = LevelColours::Load();
  EXPECT_EQ(colours->AccentColor, Color(0, 0.5f, 1, 1));
  EXPECT_EQ(LevelColours::Load(), colours);
  const Ref<LevelScript> script = GameObject::Create("Level")->AddComponent<LevelScript>();
  EXPECT_EQ(script->Palette, colours);
  EXPECT_EQ(script->Palette->TotalsColor, Color(0.2f, 0.2f, 0.2f, 1));
}

}  // namespace
}  // namespace frontend
