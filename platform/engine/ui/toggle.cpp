/*
 * Keeps a toggle's state, its checkmark and its group in step. Clicks, submits and code all go
 * through Toggle::Set, which applies the group's rule, stores the state, lets the group switch the
 * others off and reports last. The group writes the other toggles' state directly instead of
 * calling their Set, so its keep-one-on rule cannot refuse that. Enabling and disabling a toggle
 * registers and unregisters it with its group.
 */
#include "platform/engine/ui/toggle.h"

#include <algorithm>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

// Toggles that switch toggles from their handlers nest; past this depth a switch is refused.
constexpr int32_t kMaxToggleNesting = 16;

// One counter is shared through EngineLocal instead of one per toggle, so that toggles switching
// each other in turn add to the same depth.
struct ToggleNesting {
  int32_t depth = 0;
};

}  // namespace

void Toggle::SetGroup(Ref<ToggleGroup> group) {
  if (group == group_ && static_cast<bool>(group) == static_cast<bool>(group_)) return;
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
  group_ = std::move(group);
  // An inactive toggle only remembers its group; OnEnable registers it later. One that joins while
  // on switches the others off.
  if (ToggleGroup* g = group_.get(); g != nullptr && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group_.get();
  const bool grouped = g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled();
  // This toggle is on here, so ActiveToggles includes it and only a different one counts. A
  // refused switch returns before anything changes, so no event fires.
  if (grouped && !on && !g->allowSwitchOff) {
    bool otherOn = false;
    for (const Ref<Toggle>& t : g->ActiveToggles()) otherOn = otherOn || t.get() != this;
    if (!otherOn) return;  // the group keeps one toggle on
  }
  int32_t& depth = EngineLocal<ToggleNesting>::Get().depth;
  if (depth >= kMaxToggleNesting) {
    Debug::LogError("Toggle: '" + name() + "' switched from " + std::to_string(kMaxToggleNesting) +
                    " nested toggle handlers; refused");
    return;
  }
  ++depth;
  // The destructor lowers the depth on the way out, even when a handler throws.
  struct Leave {
    int32_t& d;
    ~Leave() { --d; }
  } leave{depth};
  // The state is stored before any handler runs, so handlers of the toggles switched off already
  // see this one as on, and setting the same value again from there returns at once.
  isOn_ = on;
  if (grouped && on) g->NotifyToggleOn(this, notify);
  PlayEffect(toggleTransition == ToggleTransition::None);
  // Passes the current state rather than the argument, since a handler run by the group may have
  // switched this toggle again.
  if (notify) onValueChanged.Invoke(isOn_);
}

// While the toggle is inactive nothing is faded; OnEnable brings the checkmark to the right alpha
// at once.
void Toggle::PlayEffect(bool instant) {
  if (!graphic || !isActiveAndEnabled()) return;
  graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (const Ref<Toggle>& t : toggles_) {
    if (t.get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

// Also drops entries whose toggle no longer exists.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Works on a copy because handlers may register or unregister toggles meanwhile. Each toggle's
  // state is read at its turn, so one that a handler has already switched off is not reported
  // twice.
  for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* other = t.get();
    if (other == nullptr || other == toggle || !other->isOn_) continue;
    other->isOn_ = false;
    other->PlayEffect(other->toggleTransition == Toggle::ToggleTransition::None);
    if (notify) other->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return static_cast<bool>(GetFirstActiveToggle()); }

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
  std::vector<Ref<Toggle>> on;
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->isOn()) on.push_back(t);
  }
  return on;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
  for (const Ref<Toggle>& t : toggles_) {
    if (t && t->isOn()) return t;
  }
  return nullptr;
}

// Set would refuse to switch off the last toggle that is on, so the group allows it for the length
// of the loop and then restores its setting.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  allowSwitchOff = true;
  for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
    if (Toggle* live = t.get()) live->Set(false, notify);
  }
  allowSwitchOff = old;
}

}  // namespace platform::engine
