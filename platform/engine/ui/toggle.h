#pragma once

// An on/off control, alone or in a ToggleGroup. Switching a grouped toggle on sets its state,
// then switches off every other toggle of the group that is on, in the order they were enabled,
// each reporting onValueChanged(false), and reports onValueChanged(true) last. So a pair of
// frame-rate toggles that each apply their own rate on any change ends with the chosen one. An
// unchanged value reports nothing; a change made in code reports like a click (but
// SetIsOnWithoutNotify). In a group that does not allow switching off, the toggle that is on
// cannot be switched off.
//
//   toggle->SetGroup(pair);
//   toggle->onValueChanged.AddListener([](bool on) { ... });
//   toggle->SetIsOn(true);

#include <cstdint>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/ui/selectable.h"

namespace platform::engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ENGINE_COMPONENT(Toggle);
  enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  const Ref<ToggleGroup>& group() const { return group_; }
  void SetGroup(Ref<ToggleGroup> group);
  EngineEvent<bool> onValueChanged;
  // The checkmark, shown while on.
  Ref<Graphic> graphic;
  ToggleTransition toggleTransition = ToggleTransition::Fade;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override { PlayEffect(true); }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect(bool instant);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(ToggleGroup);
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Switches off the others that are on, in registration order.
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Ref<Toggle>> ActiveToggles() const;
  Ref<Toggle> GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace platform::engine
