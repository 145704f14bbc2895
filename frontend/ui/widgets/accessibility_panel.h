#pragma once

// The settings panel of the three presentation options (AccessibilityOptions), one toggle each.
// At start the toggles show the stored flags; the alternative-font toggle is shown only when the
// current language has an alternative font (otherwise its flag is neither read nor written).
//
//   Ref<AccessibilityPanel> panel = Object::Instantiate(
//       Resources::Load<Prefab>(widget_prefabs::kAccessibilityPanel)->As<AccessibilityPanel>(),
//       settingsPage);
//
// The alternative-font toggle follows a language change while the panel lives. A toggle change
// stores its flag at once. The alternative font also makes the current language
// current again, so every localized text re-picks its font now; large text reaches the texts that
// start afterwards.

#include "base/event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class AccessibilityPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccessibilityPanel);

  platform::engine::Ref<platform::engine::Toggle> largeTextToggle;
  // The market scroll shortcut switched off.
  platform::engine::Ref<platform::engine::Toggle> firstOptionToggle;
  platform::engine::Ref<platform::engine::Toggle> altFontToggle;

  void OnFirstOptionChanged(bool on);
  void OnLargeTextChanged(bool on);
  void OnAltFontChanged(bool on);

 protected:
  void Start() override;
  void OnDestroy() override { languageListener_.Unsubscribe(); }

 private:
  void ShowAltFont();
  base::Subscription languageListener_;
  // Adds the handlers to the toggles (the panel's wiring), before Start sets them.
  void Wire();
};

// The prefab (registered by RegisterWidgetPrefabs): three toggles, top to bottom large text,
// market scroll off, alternative font; the settings screen that places it labels them.
platform::engine::Ref<platform::engine::GameObject> BuildAccessibilityPanelPrefab();

}  // namespace frontend
