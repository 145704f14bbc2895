#pragma once

// The on-screen editor of one configuration override value: a label, a toggle for a flag, and
// one input row per element (one for a single number, as many as the list holds for a list).
// Every edit builds a new value, reports it through onChanged and shows it again; the remove
// button reports through onRemove. Texts are read as the kind asks: fixed-point numbers from a
// decimal number ("1.5" is 98304 in Q16.16), integers in decimal, flags as true or false; a
// text that is not one throws ConfigValueFormatError and changes nothing.
//
//   row->rowFactory = [](const Ref<Transform>& parent) { return MakeInputRow(parent); };
//   row->Setup(entry.kind, entry);
//   row->onChanged = [&table, name](const ConfigOverrideEntry& e) { table.Set(name, e); };
//   row->Show(entry);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/config_override_entry.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class ConfigValueRow;

class ConfigValueFormatError : public std::invalid_argument {
 public:
  explicit ConfigValueFormatError(const std::string& message) : std::invalid_argument(message) {}
};

// One input row of a value editor: it hands its edits to the editor with its element index.
class ConfigOverrideRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConfigOverrideRow);

  platform::engine::Ref<ConfigValueRow> editor;
  int32_t index = 0;
  platform::engine::Ref<platform::engine::InputField> input;

  // Stores the editor and the index and sets the input's character validation (1 integer,
  // 2 decimal).
  void Setup(platform::engine::Ref<ConfigValueRow> owner, int32_t rowIndex, uint8_t validation);
  void OnToggleChanged(bool on);
  void OnEndEdit(const std::string& text);
};

class ConfigValueRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConfigValueRow);

  static constexpr uint8_t kIntegerValidation = 1;
  static constexpr uint8_t kDecimalValidation = 2;

  // Makes one input row under the parent.
  std::function<platform::engine::Ref<ConfigOverrideRow>(
      const platform::engine::Ref<platform::engine::Transform>& parent)>
      rowFactory;
  platform::engine::Ref<platform::engine::Toggle> boolToggle;
  platform::engine::Ref<platform::engine::Transform> rowParent;
  platform::engine::Ref<platform::engine::Text> label;
  std::function<void()> onRemove;
  std::function<void(const ConfigOverrideEntry&)> onChanged;
  uint8_t kind = 0;
  std::vector<platform::engine::Ref<ConfigOverrideRow>> rows;
  uint8_t validation = 0;
  ConfigOverrideEntry value;

  // Prepares the inputs for the kind; keeps the entry.
  void Setup(uint8_t entryKind, const ConfigOverrideEntry& entry) { SetValue(entryKind, entry); }
  void SetValue(uint8_t entryKind, const ConfigOverrideEntry& entry);
  void Show(const ConfigOverrideEntry& entry);
  void AddElement();
  void RemoveElement();
  void Remove();
  void SetBool(bool on);
  void SetElementText(const std::string& text, int32_t index);
  void SetLabel(const std::string& text);

  // The text forms rows show.
  static std::string FormatElement(const ConfigOverrideEntry& entry, std::size_t index);

 protected:
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator Relayout();
  void Report();
};

}  // namespace frontend
