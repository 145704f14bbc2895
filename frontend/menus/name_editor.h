#pragma once

// An inline editor that renames the signed-in online user: its input's text is mirrored into a
// label while typing, and Submit sends the name with the online service's rename. No local
// length or character rule applies here (the service decides); a blank name sends nothing.
//
//   editor->input->onValueChanged.AddListener([editor](const std::string&) {
//     editor->OnInputChanged();
//   });
//   NameEditor::Submit(editor, editor->input->text());
//
// A refused rename shows a popup with the service's error key translated. Main thread only.

#include <string>
#include <string_view>

#include "frontend/core/online_login_record.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class NameEditor final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(NameEditor);

  static constexpr std::string_view kErrorTitleKey = "name.editor.error_title";

  platform::engine::Ref<platform::engine::InputField> input;
  platform::engine::Ref<platform::engine::Text> mirror;
  // Shown after a successful rename; may be empty.
  platform::engine::Ref<platform::engine::GameObject> doneObject;

  static OnlineLoginRecord& CurrentUser();
  void OnInputChanged();
  static void Submit(const platform::engine::Ref<NameEditor>& editor, const std::string& name);
};

}  // namespace frontend
