#pragma once

// RadioGroup: an exclusive group of toggles with a selection event. At most one toggle is on:
// switching one on (by a tap or Select) switches the selected one off and then raises
// SelectionChanged with the new toggle and its index in Toggles.
//
//   group->Toggles = {english, french};
//   group->SelectionChanged.AddListener(Ref<LanguagePanel>(this), &LanguagePanel::OnSelected);
//   group->Select(1);   // french on, english off, SelectionChanged(french, 1)
//
// Start wires every toggle and, when nothing was selected before it, selects the first (an empty
// list selects nothing). A toggle switched off changes nothing. Several toggles on at once leave
// the last of them selected, the event raised once for each. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class RadioGroup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RadioGroup);

  std::vector<platform::engine::Ref<platform::engine::Toggle>> Toggles;
  platform::engine::EngineEvent<platform::engine::Ref<platform::engine::Toggle>, int32_t>
      SelectionChanged;

  // Nothing until one is selected.
  const platform::engine::Ref<platform::engine::Toggle>& Selected() const { return selected_; }
  // Makes the toggle at `index` the selection (nothing when it is already); std::out_of_range
  // for an index outside Toggles.
  void Select(int32_t index);

 protected:
  void Start() override;

 private:
  void OnToggleChanged(bool on);

  platform::engine::Ref<platform::engine::Toggle> selected_;
};

}  // namespace frontend
