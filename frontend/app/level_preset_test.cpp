/*
 * Tests of presets from the JSON asset on disk to the selected overrides, the loaded configuration
 * and the unlock decision. The set-up writes one shared definition, made from a real campaign text
 * plus the two keys that only the front end reads. Each test then writes small preset assets that
 * point to it or to a definition of their own. Unlock cases also replace the current SaveProfile,
 * and warning counts rely on the log being cleared first.
 */
#include "frontend/app/level_preset.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/core/save_profile.h"
#include "platform/engine/core/resources.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::LogType;
using platform::engine::Ref;
using platform::engine::Resources;

// The shared definition holds B, C and again B; only the first B has a modifier, so a test can
// tell from the number of modifiers which of the two was taken.
class LevelPresetTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The configuration asset behind the name "small" must exist in the test's data, or
    // LoadLevelConfig would throw.
    CopyData("levels/small.json");
    nlohmann::json definition = nlohmann::json::parse(SourceData("campaigns/short.json"));
    definition[LevelPreset::kLevelConfigNameKey] = "small";
    definition[LevelPreset::kOverridesKey] = nlohmann::json::parse(R"([
        {"Name": "B", "Modifiers": [{"TypeName": "PropertySetModifier",
                                     "PropertyName": "ScannerPrice", "Value": 7}]},
        {"Name": "C", "Modifiers": []},
        {"Name": "B", "Modifiers": []}])");
    WriteData("Presets/definition.json", definition.dump());
  }

  // Writes a preset with the given fields and loads it. The load is checked without stopping the
  // test, so a caller that goes on to use the result asserts it again.
  Ref<LevelPreset> WritePreset(const std::string& name, const nlohmann::json& fields) {
    nlohmann::json preset = {{"definitionText", "Presets/definition"}};
    // The given fields win over the default, which lets a test name another definitionText.
    preset.update(fields);
    WriteData("Presets/" + name + ".asset.json", preset.dump());
    const Ref<LevelPreset> loaded = Resources::Load<LevelPreset>("Presets/" + name);
    EXPECT_TRUE(loaded) << name;
    return loaded;
  }

  static std::vector<std::string> Names(const std::vector<ModifierEntry>& entries) {
    std::vector<std::string> names;
    for (const ModifierEntry& entry : entries) names.push_back(entry.Name);
    return names;
  }
};

// The result follows the preset's names and not the definition's order: {"C", "B"} gives C then B,
// although B stands first in the text, and a name listed twice gives its entry twice.
TEST_F(LevelPresetTest, OverridesAreTheFirstEntryOfEachNameInTheOrderOfTheNames) {
  struct Case {
    const char* preset;
    std::vector<std::string> names;
    std::vector<std::string> selected;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"none", {}, {}, 0},
      {"missing first", {"A", "B"}, {"B"}, 1},
      {"reordered", {"C", "B"}, {"C", "B"}, 0},
      {"twice", {"B", "B"}, {"B", "B"}, 0},
      {"case differs", {"b"}, {}, 1},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The warnings are counted per case, so those of the case before must go.
    logs().Clear();
    // A new asset name for each case keeps one case's preset from being mistaken for another's.
    const Ref<LevelPreset> preset =
        WritePreset("select" + std::to_string(index++), {{"overrideNames", c.names}});
    ASSERT_TRUE(preset);
    const auto definition = preset->LoadDefinition();
    const std::vector<ModifierEntry> selected = preset->SelectOverrides(*definition);
    EXPECT_EQ(Names(selected), c.selected) << c.preset;
    EXPECT_EQ(logs().Count(LogType::Warning), c.warnings) << c.preset;
    for (const ModifierEntry& entry : selected) {
      // The first "B" carries the modifier, the later one does not.
      if (entry.Name == "B") {
        EXPECT_EQ(entry.Modifiers.size(), 1u) << c.preset;
      }
    }
  }
  logs().Clear();
  const Ref<LevelPreset> missing =
      WritePreset("warned", {{"overrideNames", nlohmann::json::array({"A"})}});
  // Only the log matters here: the warning has to name both the preset and the missing override,
  // so that the bad asset can be found.
  missing->SelectOverrides(*missing->LoadDefinition());
  EXPECT_TRUE(logs().Contains(LogType::Warning, "warned"));
  EXPECT_TRUE(logs().Contains(LogType::Warning, "'A'"));
}

// The conditions are ranked, not combined. In "flag before count" the count of 5 would unlock the
// preset, but the clear flag is asked first and refuses.
TEST_F(LevelPresetTest, TheUnlockConditionIsTheFlagThenTheFamilyACountThenTheFamilyBThreshold) {
  struct Case {
    const char* what;
    bool flagKind;
    bool countKind;
    int32_t threshold;
    bool flagA;
    int32_t bestFamilyA;
    int32_t bestFamilyB;
    bool unlocked;
  };
  // The -1 stands for a family in which nothing has been reached. "count 1" and "count 2" mark the
  // limit of the count rule, which needs more than 1; the threshold rule accepts equality, as 3
  // against 3 shows. "below threshold" sets the flag and a high count to prove that neither
  // matters when its kind is off.
  const Case cases[] = {
      {"flag set", true, false, 0, true, -1, 0, true},
      {"flag clear", true, false, 0, false, 5, 5, false},
      {"flag before count", true, true, 0, false, 5, 0, false},
      {"count 1", false, true, 0, false, 1, 0, false},
      {"count 2", false, true, 0, false, 2, 0, true},
      {"count, new profile", false, true, 0, false, -1, 0, false},
      {"threshold 0, new profile", false, false, 0, false, -1, 0, true},
      {"below threshold", false, false, 3, true, 9, 2, false},
      {"at threshold", false, false, 3, false, -1, 3, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    const Ref<LevelPreset> preset = WritePreset(
        "unlock" + std::to_string(index++),
        {{"flagKind", c.flagKind}, {"countKind", c.countKind}, {"threshold", c.threshold}});
    ASSERT_TRUE(preset);
    SaveProfile profile;
    profile.FlagA = c.flagA;
    // The field letters run opposite to the family letters: family A's best is in ProgressB and
    // family B's in ProgressA.
    profile.ProgressB = c.bestFamilyA;
    profile.ProgressA = c.bestFamilyB;
    SaveProfile::SetCurrent(profile);
    EXPECT_EQ(preset->IsUnlocked(), c.unlocked) << c.what;
  }
}

// Two loads give two objects with equal content, so a preset holds no state between calls.
TEST_F(LevelPresetTest, TheDefinitionAndTheConfigurationAreReadAfreshFromTheirAssets) {
  const Ref<LevelPreset> preset = WritePreset("fresh", nlohmann::json::object());
  const auto first = preset->LoadDefinition();
  const auto second = preset->LoadDefinition();
  // Compares the addresses held by the two pointers, not the definitions.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Campaign->Name, second->Campaign->Name);
  EXPECT_EQ(first->LevelConfigName, "small");
  EXPECT_EQ(first->ConfigOverrides.size(), 3u);
  EXPECT_EQ(preset->LoadLevelConfig(*first).HalfWidth,
            GameSession::LoadConfigText("small").HalfWidth);

  // Changes a copy, since the loaded definition is const. A configuration name without an asset
  // throws when the configuration is loaded, not earlier.
  PresetDefinition unnamed = *first;
  unnamed.LevelConfigName = "none";
  EXPECT_THROW(preset->LoadLevelConfig(unnamed), std::logic_error);
  const Ref<LevelPreset> noText = WritePreset("notext", {{"definitionText", "Presets/none"}});
  EXPECT_THROW(noText->LoadDefinition(), std::logic_error);
}

// The error must come from LoadDefinition itself, before anything is selected or launched.
TEST_F(LevelPresetTest, AnOverrideWithAnUnknownModifierRefusesTheDefinition) {
  // The first two entries are well-formed JSON with a name that does not exist; the last two have
  // the wrong shape.
  const struct {
    const char* what;
    const char* overrides;
  } cases[] = {
      {"unknown kind", R"([{"Name": "X", "Modifiers": [{"TypeName": "NoSuchModifier",
                          "PropertyName": "ScannerPrice", "Value": 1}]}])"},
      {"unknown member", R"([{"Name": "X", "Modifiers": [{"TypeName": "PropertySetModifier",
                            "PropertyName": "NoSuchMember", "Value": 1}]}])"},
      {"no name", R"([{"Modifiers": []}])"},
      {"not a list", R"({"Name": "X"})"},
  };
  int index = 0;
  for (const auto& c : cases) {
    // Starts from a campaign text that reads without error, so the overrides are the only reason
    // left for the exception.
    nlohmann::json definition = nlohmann::json::parse(SourceData("campaigns/short.json"));
    definition[LevelPreset::kOverridesKey] = nlohmann::json::parse(c.overrides);
    const std::string name = "bad" + std::to_string(index++);
    WriteData("Presets/" + name + ".json", definition.dump());
    const Ref<LevelPreset> preset = WritePreset(name, {{"definitionText", "Presets/" + name}});
    EXPECT_THROW(preset->LoadDefinition(), LaunchInputException) << c.what;
  }
}

}  // namespace
}  // namespace frontend
