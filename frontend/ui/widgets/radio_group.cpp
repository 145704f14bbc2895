/*
 * Keeps one toggle selected by listening to all of them. A toggle switched on reaches the shared
 * handler, which moves the selection, switches the previous one off and raises the event.
 */
#include "frontend/ui/widgets/radio_group.h"

#include <stdexcept>
#include <string>

namespace frontend {

using platform::engine::Ref;
using platform::engine::Toggle;

void RadioGroup::Start() {
  for (const Ref<Toggle>& toggle : Toggles) {
    if (toggle)
      toggle->onValueChanged.AddListener(Ref<RadioGroup>(this), &RadioGroup::OnToggleChanged);
  }
  // Selected before it is switched on, so the handler skips it and no event is raised.
  if (!selected_ && !Toggles.empty() && Toggles.front()) {
    selected_ = Toggles.front();
    selected_->SetIsOn(true);
  }
}

void RadioGroup::OnToggleChanged(bool on) {
  if (!on) return;
  // The callback carries no sender, so the list is searched for a toggle that is on but not
  // selected.
  for (std::size_t i = 0; i < Toggles.size(); ++i) {
    const Ref<Toggle> toggle = Toggles[i];
    if (!toggle || !toggle->isOn() || toggle == selected_) continue;
    // The group is consistent before the listeners run, whatever they do.
    const Ref<Toggle> previous = selected_;
    selected_ = toggle;
    if (previous) previous->SetIsOn(false);
    SelectionChanged.Invoke(toggle, static_cast<int32_t>(i));
  }
}

void RadioGroup::Select(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Toggles.size()) {
    throw std::out_of_range("the radio group has no toggle " + std::to_string(index));
  }
  const Ref<Toggle> toggle = Toggles[static_cast<std::size_t>(index)];
  if (selected_ && toggle == selected_) return;
  const Ref<Toggle> previous = selected_;
  // Once Start has added the listeners, this call runs the handler, which raises the event; before
  // that, the lines below move the selection silently.
  toggle->SetIsOn(true);
  if (previous && previous != toggle) previous->SetIsOn(false);
  selected_ = toggle;
}

}  // namespace frontend
