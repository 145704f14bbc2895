#pragma once

// Buttons that are on or off, alone or in a group, shown by sprite swaps; and a label shown while
// the pointer rests on an object.
//
// A ToggleOption without a group is turned on by a click and never off by one. In a group that
// allows one member and no switch-off (a radio group) the member that is on cannot be clicked;
// turning another on turns it off first, then the group's changed event names the new one. In a
// group that allows switch-off, clicking the member that is on turns it off and the group reports
// none. A group that allows several members leaves its members alone.
//
//   auto group = panel->AddComponent<ToggleOptionGroup>();
//   option->group = group;                                        // before it wakes
//   group->changed.AddListener([](Ref<ToggleOption> on) { ... }); // on: null for none
//   option->valueChanged.AddListener([](bool on) { ... });
//
// Listeners of these events that throw are logged and the change goes on.

#include <string>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class ToggleOptionGroup;

class ToggleOption final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ToggleOption);

  // The click target: the button on the same object when not set.
  platform::engine::Ref<platform::engine::Button> button;
  platform::engine::Ref<ToggleOptionGroup> group;
  bool on = false;
  platform::engine::Ref<platform::engine::Sprite> onSprite;
  platform::engine::Ref<platform::engine::Sprite> onHighlightedSprite;
  platform::engine::Ref<platform::engine::Sprite> onPressedSprite;
  platform::engine::Ref<platform::engine::Sprite> offSprite;
  platform::engine::Ref<platform::engine::Sprite> offHighlightedSprite;
  platform::engine::Ref<platform::engine::Sprite> offPressedSprite;
  platform::engine::EngineEvent<> turnedOn;
  platform::engine::EngineEvent<> turnedOff;
  platform::engine::EngineEvent<bool> valueChanged;

  bool IsOn() const { return on; }
  // Raises turned on or off (and tells the group of a turn on), then value changed when the state
  // changed; then shows the state.
  void SetOn(bool value);
  // The click listener (the only one on the button), the group registration.
  void Bind();
  void Unbind();
  void OnClick();
  // The button's interactable state and the sprites for the current state.
  void Refresh();

 protected:
  void Awake() override;
};

class ToggleOptionGroup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ToggleOptionGroup);

  bool allowSeveral = false;
  bool allowSwitchOff = false;
  // The member turned on, or null when a switch-off left none.
  platform::engine::EngineEvent<platform::engine::Ref<ToggleOption>> changed;
  std::vector<platform::engine::Ref<ToggleOption>> members;

  void Register(const platform::engine::Ref<ToggleOption>& toggle);
  void Unregister(const platform::engine::Ref<ToggleOption>& toggle);
  // Turns every other member off, in member order, then raises changed with the toggle (nothing
  // when several members are allowed).
  void NotifyTurnedOn(const platform::engine::Ref<ToggleOption>& toggle);
  // Raises changed; a throwing listener is logged.
  void RaiseChanged(const platform::engine::Ref<ToggleOption>& toggle);
};

// A label that appears while the pointer rests on the object (through the object's event
// trigger, added when missing). Without a background object it never shows.
class MenuEntry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MenuEntry);

  platform::engine::Ref<platform::engine::Text> label;
  platform::engine::Ref<platform::engine::GameObject> background;
  // Looked up when the entry starts; empty: none (the label text stays as set).
  std::string labelKey;
  std::string labelText;

  void SetLabel(std::string text) { labelText = std::move(text); }
  void ShowLabel();
  void HideLabel();

 protected:
  void Start() override;
};

// The prefabs (registered by RegisterWidgetPrefabs): a toggle option on its own button (a group
// is a component of the panel that holds the options), a menu entry with its background and
// label.
platform::engine::Ref<platform::engine::GameObject> BuildToggleOptionPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildMenuEntryPrefab();

}  // namespace frontend
