/*
 * Tests value rows on their own, then the whole override editor on a level launched from a
 * recording. Builder functions take the place of prefabs, so rows, buttons and windows are made in
 * code. The editor test is one continuous sequence over the override table in
 * SceneLoader::State(): later steps depend on the overrides and the search text that earlier ones
 * left. Lists are read back through the object hierarchy, with a frame stepped between a browser
 * rebuild and the reading of its rows.
 */
#include "frontend/level/config_override_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_config.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Serves both as a value row's first element and as its rowFactory, so rows added later have the
// same shape.
Ref<ConfigOverrideRow> MakeInputRow(const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create("InputRow");
  if (parent) go->transform()->SetParent(parent, false);
  Ref<ConfigOverrideRow> row = go->AddComponent<ConfigOverrideRow>();
  row->input = go->AddComponent<InputField>();
  return row;
}

// Starts with one element row, enough for a scalar; a list grows from there through rowFactory. A
// null parent leaves the row outside any hierarchy, which the tests of a single row use.
Ref<ConfigValueRow> MakeValueRow(const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create("ValueRow");
  if (parent) go->transform()->SetParent(parent, false);
  Ref<ConfigValueRow> row = go->AddComponent<ConfigValueRow>();
  row->rowParent = go->transform();
  row->rowFactory = MakeInputRow;
  row->rows.push_back(MakeInputRow(go->transform()));
  return row;
}

// The Text goes on a child object, so the label is found by searching downwards, as ChildTexts
// does.
Ref<Button> MakeButton(const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create("Button");
  if (parent) go->transform()->SetParent(parent, false);
  Ref<Button> button = go->AddComponent<Button>();
  Ref<GameObject> label = GameObject::Create("Label");
  label->transform()->SetParent(go->transform(), false);
  label->AddComponent<Text>();
  return button;
}

// Reads the direct children in sibling order. A child without a Text is skipped, so the result can
// be shorter than childCount().
std::vector<std::string> ChildTexts(const Ref<Transform>& parent) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < parent->childCount(); ++i) {
    const Ref<GameObject> child = parent->GetChild(i)->gameObject();
    if (const Ref<Text> t = child->GetComponentInChildren<Text>(true)) texts.push_back(t->text());
  }
  return texts;
}

class ConfigOverrideEditorTest : public LevelFixture {
 protected:
  // Wires an editor to empty containers under one object. Fields and tabs share MakeButton, which
  // is why ChildTexts can read both.
  Ref<ConfigOverrideEditor> MakeEditor(LevelScript& level) {
    Ref<GameObject> go = GameObject::Create("OverrideEditor");
    Ref<ConfigOverrideEditor> editor = go->AddComponent<ConfigOverrideEditor>();
    editor->levelScript = Ref<LevelScript>(&level);
    const auto part = [&go](const char* name) {
      Ref<GameObject> child = GameObject::Create(name);
      child->transform()->SetParent(go->transform(), false);
      return child;
    };
    editor->overrideWindow = part("Overrides");
    editor->browserWindow = part("Browser");
    editor->overrideTabsParent = part("OverrideTabs")->transform();
    editor->browserTabsParent = part("BrowserTabs")->transform();
    editor->overrideListParent = part("OverrideList")->transform();
    editor->fieldListParent = part("FieldList")->transform();
    editor->searchField = part("Search")->AddComponent<InputField>();
    editor->scalarRowPrefab = MakeValueRow;
    editor->listRowPrefab = MakeValueRow;
    editor->fieldRowPrefab = MakeButton;
    editor->tabPrefab = MakeButton;
    return editor;
  }
};

// The value rows: kinds, list rows, element edits and text parsing.
TEST_F(ConfigOverrideEditorTest, ValueRowsShowListsAndParseTheirKinds) {
  // Of the kinds 0 to 6, 4 and 5 are the lists. The int cast makes a failure print a number
  // instead of a character.
  for (uint8_t kind = 0; kind < 7; ++kind) {
    ConfigOverrideEntry e;
    e.kind = kind;
    EXPECT_EQ(ConfigOverrideEntry::IsList(e), kind == 4 || kind == 5) << int(kind);
  }
  struct ListCase {
    int rowsBefore;
    std::size_t elements;
  };
  // From one row, showing three elements has to add two rows; from five, it has to drop two.
  for (const ListCase c : {ListCase{1, 3}, ListCase{5, 3}}) {
    Ref<ConfigValueRow> row = MakeValueRow(nullptr);
    while (static_cast<int>(row->rows.size()) < c.rowsBefore) row->AddElement();
    const std::vector<simulation::FixedQ16> values(c.elements, simulation::FixedQ16::FromInt(2));
    const ConfigOverrideEntry entry = ConfigOverrideEntry::FromFix32List(values);
    int reports = 0;
    // Attached after the AddElement calls, so the count covers Setup and Show alone: showing a
    // value must not be reported as an edit.
    row->onChanged = [&reports](const ConfigOverrideEntry&) { ++reports; };
    row->Setup(entry.kind, entry);
    row->Show(entry);
    StepFrames(1);
    EXPECT_EQ(row->rows.size(), 3u) << c.rowsBefore;
    EXPECT_EQ(row->rows[2]->input->text(), "2") << c.rowsBefore;
    EXPECT_EQ(row->value.fix32Array.size(), 3u);
    EXPECT_EQ(reports, 0);
  }
  // Adding an element to an int list appends a 0 and reports once.
  Ref<ConfigValueRow> ints = MakeValueRow(nullptr);
  const ConfigOverrideEntry list = ConfigOverrideEntry::FromIntList(std::vector<int32_t>{7});
  ints->Setup(list.kind, list);
  ints->Show(list);
  std::vector<ConfigOverrideEntry> reported;
  ints->onChanged = [&reported](const ConfigOverrideEntry& e) { reported.push_back(e); };
  ints->AddElement();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].intList, (std::vector<int32_t>{7, 0}));
  ints->SetElementText("12", 1);
  EXPECT_EQ(ints->value.intList, (std::vector<int32_t>{7, 12}));

  struct TextCase {
    ConfigOverrideEntry start;
    const char* text;
    bool valid;
  };
  // 9000000000 is above the 32-bit maximum of 2147483647 but fits 64 bits, so it passes as a long
  // and fails as an int. Trailing letters and empty text are refused, not read as 12 or 0.
  const TextCase texts[] = {
      {ConfigOverrideEntry::FromFix32(simulation::FixedQ16()), "1.5", true},
      {ConfigOverrideEntry::FromInt(0), "12a", false},
      {ConfigOverrideEntry::FromLong(0), "9000000000", true},
      {ConfigOverrideEntry::FromInt(0), "9000000000", false},
      {ConfigOverrideEntry::FromFix32(simulation::FixedQ16()), "", false},
  };
  for (const TextCase& c : texts) {
    Ref<ConfigValueRow> row = MakeValueRow(nullptr);
    row->Setup(c.start.kind, c.start);
    if (c.valid) {
      row->SetElementText(c.text, 0);
    } else {
      EXPECT_THROW(row->SetElementText(c.text, 0), ConfigValueFormatError) << c.text;
      // A refused text must leave the stored value as it was.
      EXPECT_EQ(row->value, c.start) << c.text;
    }
  }
  Ref<ConfigValueRow> q16 = MakeValueRow(nullptr);
  q16->Setup(0, ConfigOverrideEntry::FromFix32(simulation::FixedQ16()));
  q16->SetElementText("1.5", 0);
  // Q16 keeps 16 fraction bits: 1.5 * 65536 = 98304.
  EXPECT_EQ(q16->value.fix32Value.raw, 98304);
  EXPECT_EQ(q16->rows[0]->input->text(), "1.5");
}

TEST_F(ConfigOverrideEditorTest, TheEditorListsOverridesAndTheFieldsWithoutOne) {
  LaunchRecording(StandardRecording());
  LevelScript& level = WaitForLevel();
  ASSERT_TRUE(level.Query().HasLevel());
  // The overrides live in shared state, so start from a fresh set whatever ran before.
  SceneLoader::State().ConfigOverrides = ConfigOverrideApplier();
  Ref<ConfigOverrideEditor> editor = MakeEditor(level);

  // An empty LevelConfig table gets the two default overrides, once.
  editor->OpenOverrides();
  // Held by reference through the rest of the test, so it sees what the editor adds later.
  ConfigOverrideTable& config = SceneLoader::State().ConfigOverrides.Overrides("LevelConfig");
  ASSERT_EQ(config.size(), 2u);
  EXPECT_EQ(config.Items()[0].first, ConfigOverrideEditor::kDefaultOverrideA);
  EXPECT_EQ(config.Items()[0].second.fix32Value, level.Query().Config().Depth);
  EXPECT_EQ(ChildTexts(editor->overrideTabsParent),
            (std::vector<std::string>{"LevelConfig", "LevelDefinition", "LevelSetup"}));
  config.Remove(ConfigOverrideEditor::kDefaultOverrideA);
  editor->OpenOverrides();
  // Defaults go only into an empty table. One override is left here, so reopening must not bring
  // the removed one back.
  EXPECT_EQ(config.size(), 1u);

  // The browser: every field without an override; a search narrows it in any letter case.
  editor->OpenBrowser();
  StepFrames(1);
  const std::size_t fieldCount =
      simulation::GetFieldTable(std::type_identity<simulation::LevelConfig>{}).Entries().size();
  std::vector<std::string> rows = ChildTexts(editor->fieldListParent);
  // One override remains, so one field is missing from the browser.
  EXPECT_EQ(rows.size(), fieldCount - 1);
  EXPECT_EQ(
      std::count_if(rows.begin(), rows.end(),
                    [](const std::string& r) { return r.starts_with("DepthStartFraction:"); }),
      0);
  // The text is set without notification, so OpenBrowser is called to apply the search.
  editor->searchField->SetTextWithoutNotify("terrainCELL");
  editor->OpenBrowser();
  StepFrames(1);
  rows = ChildTexts(editor->fieldListParent);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].starts_with("TerrainCellSize: ")) << rows[0];

  // Pressing a field adds its override with the level's value and leaves the browser.
  editor->AddOverride("LevelConfig", "TerrainCellSize");
  EXPECT_FALSE(editor->browserWindow->activeSelf());
  ASSERT_NE(config.Find("TerrainCellSize"), nullptr);
  EXPECT_EQ(config.Find("TerrainCellSize")->fix32Value, level.Query().Config().TerrainCellSize);
  editor->OpenBrowser();
  StepFrames(1);
  // The search text is still set, and its one match now has an override, so nothing is left to
  // list.
  EXPECT_TRUE(ChildTexts(editor->fieldListParent).empty());

  // A row's edit lands in the store.
  StepFrames(1);
  std::vector<Ref<ConfigValueRow>> valueRows =
      editor->overrideListParent->GetComponentsInChildren<ConfigValueRow>(true);
  ASSERT_FALSE(valueRows.empty());
  // The newest override has the last row. 3.25 in Q16 is 3 * 65536 + 16384 = 212992, the quarter
  // being 65536 / 4.
  valueRows.back()->SetElementText("3.25", 0);
  EXPECT_EQ(config.Find("TerrainCellSize")->fix32Value.raw, 3 * 65536 + 16384);
}

}  // namespace
}  // namespace frontend
