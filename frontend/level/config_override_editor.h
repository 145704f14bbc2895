#pragma once

// ConfigOverrideEditor: the developer window inside a running level that edits the process's
// configuration overrides (SceneLoader's store) for the level's three records: LevelConfig,
// LevelDefinition and LevelSetup. The override window lists the overrides of the selected
// record, one value row each (ConfigValueRow); the field browser lists the record's fields with
// their values in the running level, and pressing one adds an override with that value. The
// store is saved to and loaded from its file in the application's data folder after a question.
//
//   editor->OpenOverrides();                  // the LevelConfig tab first
//   editor->OpenBrowser();
//
// The windows' rows and tabs come from the factories the scene sets. Developer builds only: the
// level's debug panel makes it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "frontend/core/config_override_applier.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/widgets/config_value_row.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"

namespace frontend {

class ConfigOverrideEditor final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConfigOverrideEditor);

  // The two overrides an empty LevelConfig table starts with: the terrain's depth and the value
  // after its cell size.
  static constexpr std::string_view kDefaultOverrideA = "Depth";
  static constexpr std::string_view kDefaultOverrideB = "DepthStartFraction";
  // Popup texts (localisation keys).
  static constexpr const char* kSaveQuestionKey = "debug.overrides.save_question";
  static constexpr const char* kLoadQuestionKey = "debug.overrides.load_question";
  static constexpr const char* kSaveKey = "debug.overrides.save";
  static constexpr const char* kLoadKey = "debug.overrides.load";
  static constexpr const char* kCancelKey = "debug.overrides.cancel";

  using RowFactory = std::function<platform::engine::Ref<ConfigValueRow>(
      const platform::engine::Ref<platform::engine::Transform>& parent)>;
  using ButtonFactory = std::function<platform::engine::Ref<platform::engine::Button>(
      const platform::engine::Ref<platform::engine::Transform>& parent)>;

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::GameObject> overrideWindow;
  platform::engine::Ref<platform::engine::GameObject> browserWindow;
  RowFactory scalarRowPrefab;
  RowFactory listRowPrefab;
  ButtonFactory fieldRowPrefab;
  ButtonFactory tabPrefab;
  platform::engine::Ref<platform::engine::InputField> searchField;
  platform::engine::Ref<platform::engine::Button> defaultOverrideTab;
  platform::engine::Ref<platform::engine::Button> defaultBrowserTab;
  platform::engine::Ref<platform::engine::Button> currentOverrideTab;
  platform::engine::Ref<platform::engine::Button> currentBrowserTab;
  platform::engine::ColorBlock savedOverrideTabColors;
  platform::engine::ColorBlock savedBrowserTabColors;
  platform::engine::Ref<platform::engine::Transform> overrideTabsParent;
  platform::engine::Ref<platform::engine::Transform> browserTabsParent;
  platform::engine::Ref<platform::engine::Transform> overrideListParent;
  platform::engine::Ref<platform::engine::Transform> fieldListParent;
  bool tabsBuilt = false;

  void OpenOverrides();
  void OpenBrowser();
  void AskSave();
  void AskLoad();

  void BuildTabs();
  void SelectOverrideTab(const platform::engine::Ref<platform::engine::Button>& tab,
                         const std::string& type);
  void SelectBrowserTab(const platform::engine::Ref<platform::engine::Button>& tab,
                        const std::string& type);
  void BuildOverrideList(const std::string& type);
  void BuildFieldList(const std::string& type);
  // Adds an override of the field with its value in the running level.
  void AddOverride(const std::string& type, const std::string& field);
  void LoadAndOpen();
  // The text of a field's row: its name, and its value when the level runs.
  static std::string FieldRowText(std::string_view name, const ConfigOverrideEntry* value);

 private:
  static ConfigOverrideApplier& Store();
  void SelectTab(const platform::engine::Ref<platform::engine::Button>& tab,
                 platform::engine::Ref<platform::engine::Button>& current,
                 platform::engine::ColorBlock& saved);
};

}  // namespace frontend
