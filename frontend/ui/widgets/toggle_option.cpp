/*
 * Keeps on/off buttons, their groups and hover labels in step with clicks and pointer events. A
 * click reaches OnClick, which decides the new state; SetOn stores it, raises the events and
 * refreshes the button. When an option turns on, its group turns the other members off through
 * their own SetOn and then reports the new one.
 */
#include "frontend/ui/widgets/toggle_option.h"

#include <algorithm>
#include <exception>

#include "frontend/core/localization.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::BaseEventData;
using platform::engine::Button;
using platform::engine::Debug;
using platform::engine::EngineEvent;
using platform::engine::EventTrigger;
using platform::engine::EventTriggerType;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Selectable;
using platform::engine::Text;

namespace {
// A listener's exception is the listener's fault: it is logged and the change goes on.
template <class... A, class... V>
void InvokeGuarded(const EngineEvent<A...>& event, const Ref<Object>& context, V&&... args) {
  try {
    event.Invoke(std::forward<V>(args)...);
  } catch (...) {
    Debug::LogException(std::current_exception(), context);
  }
}
}  // namespace

void ToggleOption::Awake() {
  if (!button) button = GetComponent<Button>();
  if (group) group->Register(Ref<ToggleOption>(this));
  button->transition = Selectable::Transition::SpriteSwap;
  // Clearing first keeps a single click listener when Awake and Bind both run; with two, one click
  // could switch the option on and straight off again.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(Ref<ToggleOption>(this), &ToggleOption::OnClick);
  // Shows the initial value of on without raising any event.
  Refresh();
}

void ToggleOption::Bind() {
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(Ref<ToggleOption>(this), &ToggleOption::OnClick);
  if (group) group->Register(Ref<ToggleOption>(this));
}

void ToggleOption::Unbind() {
  if (group) group->Unregister(Ref<ToggleOption>(this));
}

void ToggleOption::SetOn(bool value) {
  const bool old = on;
  // Stored before any event, so listeners and the group already see the new state. In a radio
  // group where A is on and B is clicked, the order is: B turnedOn, A turnedOff, A valueChanged,
  // group changed with B, B valueChanged.
  on = value;
  const Ref<Object> self(this);
  if (old && !value) InvokeGuarded(turnedOff, self);
  if (!old && value) {
    InvokeGuarded(turnedOn, self);
    if (group) group->NotifyTurnedOn(Ref<ToggleOption>(this));
  }
  if (old != value) InvokeGuarded(valueChanged, self, value);
  // Runs even when the value did not change, so SetOn with the current value still redraws the
  // button.
  Refresh();
}

void ToggleOption::OnClick() {
  // Alone or in a radio group a click can only turn the option on; every other group lets it
  // toggle.
  if (!group || (!group->allowSeveral && !group->allowSwitchOff)) {
    SetOn(true);
    return;
  }
  SetOn(!on);
  // SetOn(false) does not tell the group, so the report that no member is on has to come from
  // here. Turning an option off by calling SetOn directly raises no group event.
  if (!on && group->allowSwitchOff && !group->allowSeveral) group->RaiseChanged(nullptr);
}

void ToggleOption::Refresh() {
  // The member that is on in a group without switch-off cannot be clicked again.
  if (group && !group->allowSwitchOff) button->SetInteractable(!on);
  if (const Ref<Image> image = button->image()) image->SetSprite(on ? onSprite : offSprite);
  // The button has one set of hover and press sprites, so they are replaced at each change to
  // match the on or off look.
  button->spriteState.highlightedSprite = on ? onHighlightedSprite : offHighlightedSprite;
  button->spriteState.pressedSprite = on ? onPressedSprite : offPressedSprite;
}

void ToggleOptionGroup::Register(const Ref<ToggleOption>& toggle) {
  // A toggle registers from both Awake and Bind, so a duplicate is ignored and the member order
  // stays that of first registration.
  if (std::find(members.begin(), members.end(), toggle) == members.end()) members.push_back(toggle);
}

void ToggleOptionGroup::Unregister(const Ref<ToggleOption>& toggle) {
  members.erase(std::remove(members.begin(), members.end(), toggle), members.end());
}

void ToggleOptionGroup::NotifyTurnedOn(const Ref<ToggleOption>& toggle) {
  if (allowSeveral) return;
  // SetOn runs listeners, which may register or unregister members; looping over a copy keeps the
  // iteration valid.
  const std::vector<Ref<ToggleOption>> snapshot = members;
  for (const Ref<ToggleOption>& member : snapshot) {
    // Passing false cannot come back into this method, since only a turn on notifies the group.
    if (member && member != toggle) member->SetOn(false);
  }
  RaiseChanged(toggle);
}

void ToggleOptionGroup::RaiseChanged(const Ref<ToggleOption>& toggle) {
  InvokeGuarded(changed, Ref<Object>(this), toggle);
}

void MenuEntry::Start() {
  // The label must be set by now, as it is used without a check; the background is optional.
  label->SetEnabled(false);
  if (background) background->SetActive(false);
  if (!labelKey.empty()) labelText = Localization::Get(labelKey);
  Ref<EventTrigger> trigger = GetComponent<EventTrigger>();
  if (!trigger) trigger = gameObject()->AddComponent<EventTrigger>();
  const Ref<MenuEntry> self(this);
  trigger->AddEntry(EventTriggerType::PointerEnter, [self](BaseEventData&) {
    // The handle is tested when the event fires, so a callback that outlives the entry does
    // nothing.
    if (self) self->ShowLabel();
  });
  trigger->AddEntry(EventTriggerType::PointerExit, [self](BaseEventData&) {
    if (self) self->HideLabel();
  });
}

void MenuEntry::ShowLabel() {
  if (!background) return;
  background->SetActive(true);
  label->SetEnabled(true);
  // The text is applied at each showing, so a SetLabel made while the label is visible appears the
  // next time the pointer enters.
  label->SetText(labelText);
}

void MenuEntry::HideLabel() {
  if (!background) return;
  background->SetActive(false);
  label->SetEnabled(false);
}

Ref<GameObject> BuildToggleOptionPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("ToggleOption");
  Ref<Image> image = root->AddComponent<Image>();
  Ref<Button> button = root->AddComponent<Button>();
  button->targetGraphic = image;
  // Set explicitly, though Awake would look for a Button on the same object if it were empty.
  root->AddComponent<ToggleOption>()->button = button;
  return root;
}

Ref<GameObject> BuildMenuEntryPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("MenuEntry");
  root->AddComponent<Image>();  // what the pointer rests on
  Ref<MenuEntry> entry = root->AddComponent<MenuEntry>();
  entry->background = prefab_parts::UiObject("Background", root);
  // The background and the label take no pointer hits, so the root's image alone decides whether
  // the pointer is over the entry, whether they are shown or not.
  entry->background->AddComponent<Image>()->raycastTarget = false;
  entry->label = prefab_parts::Add<Text>(root, "Label");
  entry->label->raycastTarget = false;
  return root;
}

}  // namespace frontend
