/*
 * Edits the override store that SceneLoader holds and shows it in two windows, one listing the
 * overrides and one listing the fields that can still be added. Opening a window builds the tabs
 * once and then invokes a tab's click, which tints the tab and rebuilds its list from the store.
 * Row callbacks write straight back to the store by type and field name. Picking a field in the
 * browser adds an entry and returns to the override window. Loading replaces the whole store
 * before that window is opened again.
 */
#include "frontend/level/config_override_editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/config_override_store.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace frontend {

using namespace platform::engine;

namespace {

constexpr const char* kLevelConfig = "LevelConfig";

// The key itself stands in until the localisation is loaded, so the popups have a text at any
// time.
std::string OverrideText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : key;
}

// The value of a member as an override entry of its kind.
ConfigOverrideEntry EntryOf(const simulation::FixedQ16& v) {
  return ConfigOverrideEntry::FromFix32(v);
}
ConfigOverrideEntry EntryOf(const simulation::FixedQ32& v) {
  return ConfigOverrideEntry::FromFix64(v);
}
ConfigOverrideEntry EntryOf(const bool& v) { return ConfigOverrideEntry::FromBool(v); }
ConfigOverrideEntry EntryOf(const int32_t& v) { return ConfigOverrideEntry::FromInt(v); }
ConfigOverrideEntry EntryOf(const int64_t& v) { return ConfigOverrideEntry::FromLong(v); }
ConfigOverrideEntry EntryOf(const std::vector<simulation::FixedQ16>& v) {
  return ConfigOverrideEntry::FromFix32List(v);
}
ConfigOverrideEntry EntryOf(const std::vector<int32_t>& v) {
  return ConfigOverrideEntry::FromIntList(v);
}

struct Field {
  std::string name;
  uint8_t kind = 0;
  std::optional<ConfigOverrideEntry> value;  // none without a running level
};

// Lists the record's fields through its field table; with a null target the fields come without
// values, and only names and kinds are known.
template <class T>
std::vector<Field> FieldsOf(const T* target) {
  std::vector<Field> fields;
  for (const auto& entry : GetFieldTable(std::type_identity<T>{}).Entries()) {
    Field f;
    f.name = std::string(entry.Name);
    // The position in the pointer variant serves as the kind, so the variant's alternatives must
    // keep the order of ConfigOverrideKind; AddOverride stores this number in an entry.
    f.kind = static_cast<uint8_t>(entry.Pointer.index());
    if (target != nullptr) {
      f.value =
          std::visit([target](auto member) { return EntryOf(target->*member); }, entry.Pointer);
    }
    fields.push_back(std::move(f));
  }
  return fields;
}

// The fields of the record type in the running level; std::invalid_argument for another type.
std::vector<Field> FieldsOfType(const LevelScript* level, const std::string& type) {
  // Null unless a level runs, which makes the branches below list fields without values.
  // Definition and Setup may also be unset in a running level, hence their own check.
  const LevelQuery* query =
      level != nullptr && level->Query().HasLevel() ? &level->Query() : nullptr;
  if (type == "LevelConfig")
    return FieldsOf<simulation::LevelConfig>(query ? &query->Config() : nullptr);
  if (type == "LevelDefinition") {
    const auto* d = query && query->State().Definition ? &*query->State().Definition : nullptr;
    return FieldsOf<simulation::LevelDefinition>(d);
  }
  if (type == "LevelSetup") {
    const auto* s = query && query->State().Setup ? &*query->State().Setup : nullptr;
    return FieldsOf<simulation::LevelSetup>(s);
  }
  throw std::invalid_argument("ConfigOverrideEditor: no record of the type " + type +
                              " in the running level");
}

// An empty part matches every text, so an empty search field filters nothing; "depth" finds
// "DepthStartFraction".
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  const auto it =
      std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold;
        // hence the cast.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
  return it != text.end();
}

void DestroyChildren(const Ref<Transform>& parent) {
  if (!parent) return;
  // Goes from the last child down, so the indexes still to visit stay valid even if a child leaves
  // the parent at once.
  for (int32_t i = parent->childCount() - 1; i >= 0; --i) {
    Object::Destroy(parent->GetChild(i)->gameObject());
  }
}

void SetButtonText(const Ref<Button>& button, const std::string& text) {
  if (!button) return;
  if (const Ref<platform::engine::Text> label =
          button->GetComponentInChildren<platform::engine::Text>(true)) {
    label->SetText(text);
  }
}

}  // namespace

// A reference to the shared state, so edits outlive this component and the row callbacks need no
// editor to reach the store.
ConfigOverrideApplier& ConfigOverrideEditor::Store() {
  return SceneLoader::State().ConfigOverrides;
}

// Makes two tabs per table of the store, one for each window. It runs once, so tabPrefab and both
// parents have to be set before the first opening.
void ConfigOverrideEditor::BuildTabs() {
  if (tabsBuilt) return;
  for (const ConfigOverrideApplier::TypeTable& table : Store().Tables()) {
    const std::string type = table.first;
    if (tabPrefab) {
      Ref<Button> tab = tabPrefab(overrideTabsParent);
      if (tab) {
        SetButtonText(tab, type);
        tab->onClick.AddListener([this, tab, type] { SelectOverrideTab(tab, type); });
        if (type == kLevelConfig) defaultOverrideTab = tab;
      }
      Ref<Button> browse = tabPrefab(browserTabsParent);
      if (browse) {
        SetButtonText(browse, type);
        browse->onClick.AddListener([this, browse, type] { SelectBrowserTab(browse, type); });
        if (type == kLevelConfig) defaultBrowserTab = browse;
      }
    }
  }
  tabsBuilt = true;
}

void ConfigOverrideEditor::OpenOverrides() {
  BuildTabs();
  if (overrideWindow) overrideWindow->SetActive(true);
  ConfigOverrideTable& config = Store().Overrides(kLevelConfig);
  // Has to come before the tab click below, which lists the table. It applies whenever the table
  // is empty, so removing every LevelConfig override and reopening brings the two back with the
  // level's present values.
  if (config.empty() && levelScript && levelScript->Query().HasLevel()) {
    const simulation::LevelConfig& c = levelScript->Query().Config();
    config.Set(std::string(kDefaultOverrideA), ConfigOverrideEntry::FromFix32(c.Depth));
    config.Set(std::string(kDefaultOverrideB),
               ConfigOverrideEntry::FromFix32(c.DepthStartFraction));
  }
  const Ref<Button> tab = currentOverrideTab ? currentOverrideTab : defaultOverrideTab;
  if (tab) tab->onClick.Invoke();
}

void ConfigOverrideEditor::OpenBrowser() {
  BuildTabs();
  if (browserWindow) browserWindow->SetActive(true);
  const Ref<Button> tab = currentBrowserTab ? currentBrowserTab : defaultBrowserTab;
  if (tab) tab->onClick.Invoke();
}

void ConfigOverrideEditor::SelectTab(const Ref<Button>& tab, Ref<Button>& current,
                                     ColorBlock& saved) {
  // Restored before the colours are saved again: on a second click on the same tab, saving first
  // would keep the tinted block, and a red of 1.0 would go to 0.5 and then 0.25.
  if (current) current->colors = saved;
  if (!tab) return;
  saved = tab->colors;
  ColorBlock tinted = saved;
  // White (1, 1, 1, 1) becomes (0.5, 0, 0, 0.5).
  const auto tint = [](Color c) { return Color(c.r * 0.5f, 0.0f, 0.0f, c.a * 0.5f); };
  tinted.normalColor = tint(tinted.normalColor);
  tinted.highlightedColor = tint(tinted.highlightedColor);
  tinted.pressedColor = tint(tinted.pressedColor);
  tinted.disabledColor = tint(tinted.disabledColor);
  tab->colors = tinted;
  current = tab;
}

void ConfigOverrideEditor::SelectOverrideTab(const Ref<Button>& tab, const std::string& type) {
  SelectTab(tab, currentOverrideTab, savedOverrideTabColors);
  BuildOverrideList(type);
}

void ConfigOverrideEditor::SelectBrowserTab(const Ref<Button>& tab, const std::string& type) {
  SelectTab(tab, currentBrowserTab, savedBrowserTabColors);
  BuildFieldList(type);
}

void ConfigOverrideEditor::BuildOverrideList(const std::string& type) {
  DestroyChildren(overrideListParent);
  ConfigOverrideTable& table = Store().Overrides(type);
  for (const ConfigOverrideTable::Item& item : table.Items()) {
    const bool list = ConfigOverrideEntry::IsList(item.second);
    const RowFactory& make = list ? listRowPrefab : scalarRowPrefab;
    if (!make) continue;
    Ref<ConfigValueRow> row = make(overrideListParent);
    if (!row) continue;
    const std::string name = item.first;
    row->Setup(item.second.kind, item.second);
    row->gameObject()->SetActive(true);
    row->SetLabel(name);
    // The callbacks hold the type and name, not a reference to the item, and look the table up
    // when called, so they do not depend on the item staying in place.
    row->onRemove = [type, name, row] {
      Store().Overrides(type).Remove(name);
      if (row) Object::Destroy(row->gameObject());
    };
    row->Show(item.second);
    // Set after Show, so filling the row cannot come back as an edit.
    row->onChanged = [type, name](const ConfigOverrideEntry& value) {
      Store().Overrides(type).Set(name, value);
    };
  }
}

std::string ConfigOverrideEditor::FieldRowText(std::string_view name,
                                               const ConfigOverrideEntry* value) {
  std::string text(name);
  if (value == nullptr) return text;
  switch (static_cast<ConfigOverrideKind>(value->kind)) {
    case ConfigOverrideKind::Fix32:
    case ConfigOverrideKind::Fix64: {
      // Kind 0 is Fix32. A value of 1.5 in Depth reads "Depth: 1.5000".
      const double v =
          value->kind == 0 ? value->fix32Value.ToDouble() : value->fix64Value.ToDouble();
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.4f", v);
      return text + ": " + buffer;
    }
    case ConfigOverrideKind::Bool:
      return text + ": " + (value->boolValue ? "True" : "False");
    case ConfigOverrideKind::Int:
      return text + ": " + std::to_string(value->intValue);
    case ConfigOverrideKind::Long:
      return text + ": " + std::to_string(value->longValue);
    case ConfigOverrideKind::Fix32Array:
    case ConfigOverrideKind::IntList: {
      // Kind 4 is Fix32Array. A list reads as "Name: [a, b]" and an empty one as "Name: []".
      const std::size_t n = value->kind == 4 ? value->fix32Array.size() : value->intList.size();
      text += ": [";
      for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += ConfigValueRow::FormatElement(*value, i);
      }
      return text + "]";
    }
  }
  return text;
}

void ConfigOverrideEditor::BuildFieldList(const std::string& type) {
  DestroyChildren(fieldListParent);
  const std::vector<Field> fields = FieldsOfType(levelScript.get(), type);
  const ConfigOverrideTable& table = Store().Overrides(type);
  const std::string search = searchField ? searchField->text() : std::string();
  for (const Field& f : fields) {
    if (!ContainsIgnoringCase(f.name, search)) continue;
    // Fields already overridden are left out; they are edited in the other window.
    if (table.Find(f.name) != nullptr) continue;
    if (!fieldRowPrefab) continue;
    Ref<Button> row = fieldRowPrefab(fieldListParent);
    if (!row) continue;
    row->gameObject()->SetActive(true);
    SetButtonText(row, FieldRowText(f.name, f.value ? &*f.value : nullptr));
    const std::string name = f.name;
    row->onClick.AddListener([this, type, name] { AddOverride(type, name); });
  }
}

void ConfigOverrideEditor::AddOverride(const std::string& type, const std::string& field) {
  // The fields are read again, so the override starts with the value at the time of the press, not
  // the one the row shows.
  for (const Field& f : FieldsOfType(levelScript.get(), type)) {
    if (f.name != field) continue;
    ConfigOverrideEntry value;
    if (f.value) {
      value = *f.value;
    } else {
      value.kind = f.kind;  // the kind's default: zero, false or an empty list
    }
    Store().Overrides(type).Set(field, value);
    break;
  }
  if (browserWindow) browserWindow->SetActive(false);
  // An entry just added to LevelConfig keeps that table from being empty, so the two default
  // overrides are not put in beside it.
  OpenOverrides();
}

void ConfigOverrideEditor::AskSave() {
  GlobalPopupArgs args;
  args.Message = OverrideText(kSaveQuestionKey) + ConfigOverrideStore::GetPath().string();
  args.FirstButtonText = OverrideText(kSaveKey);
  args.SecondButtonText = OverrideText(kCancelKey);
  args.ShowFirstButton = true;
  args.ShowSecondButton = true;
  // Only the first button gets a handler, so cancelling writes no file. A std::exception from the
  // save is logged here and does not leave the popup's callback.
  args.OnFirst = [](const std::string&) {
    try {
      ConfigOverrideStore::Save(Store());
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  };
  GlobalPopup::Show(std::move(args));
}

void ConfigOverrideEditor::AskLoad() {
  GlobalPopupArgs args;
  args.Message = OverrideText(kLoadQuestionKey);
  args.FirstButtonText = OverrideText(kLoadKey);
  args.SecondButtonText = OverrideText(kCancelKey);
  args.ShowFirstButton = true;
  args.ShowSecondButton = true;
  args.OnFirst = [this](const std::string&) { LoadAndOpen(); };
  GlobalPopup::Show(std::move(args));
}

void ConfigOverrideEditor::LoadAndOpen() {
  try {
    // An empty result keeps the store as it is and still opens the window; a loaded one replaces
    // it whole, with no merging.
    if (std::optional<ConfigOverrideApplier> loaded = ConfigOverrideStore::Load()) {
      Store() = std::move(*loaded);
    }
  } catch (const std::exception& e) {
    // An unreadable file leaves the editor as it was.
    Debug::LogException(e);
    return;
  }
  OpenOverrides();
}

}  // namespace frontend
