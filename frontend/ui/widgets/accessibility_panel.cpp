/*
 * Connects three toggles to the stored accessibility flags in both directions: Start wires the
 * handlers and then shows the flags, and a toggle change runs a handler that stores its flag. The
 * alternative-font toggle also depends on the current language, so ShowAltFont runs at start and
 * again on each language change. The prefab builder at the end creates the toggles and assigns
 * them to the panel's fields; an unassigned toggle is skipped.
 */
#include "frontend/ui/widgets/accessibility_panel.h"

#include "frontend/core/accessibility_options.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Toggle;

void AccessibilityPanel::Wire() {
  const Ref<AccessibilityPanel> self(this);
  if (largeTextToggle) {
    largeTextToggle->onValueChanged.AddListener(self, &AccessibilityPanel::OnLargeTextChanged);
  }
  if (firstOptionToggle) {
    firstOptionToggle->onValueChanged.AddListener(self, &AccessibilityPanel::OnFirstOptionChanged);
  }
  if (altFontToggle) {
    altFontToggle->onValueChanged.AddListener(self, &AccessibilityPanel::OnAltFontChanged);
  }
}

// The handlers are already attached when the flags are shown, so a toggle that changes here stores
// the same value it was just given. The language listener captures this, which is why OnDestroy
// has to unsubscribe it.
void AccessibilityPanel::Start() {
  Wire();
  if (firstOptionToggle) firstOptionToggle->SetIsOn(AccessibilityOptions::MarketScrollOff());
  if (largeTextToggle) largeTextToggle->SetIsOn(AccessibilityOptions::LargeText());
  ShowAltFont();
  // A language chosen while the panel is up may have an alternative font or none.
  languageListener_ = Localization::AddLanguageChangedListener([this] { ShowAltFont(); });
}

void AccessibilityPanel::ShowAltFont() {
  if (!altFontToggle) return;
  const Ref<LocalizationLanguage> language = Localization::CurrentLanguage();
  if (language && language->AlternativeFontAsset()) {
    altFontToggle->gameObject()->SetActive(true);
    altFontToggle->SetIsOn(AccessibilityOptions::AlternativeFont());
  } else {
    altFontToggle->gameObject()->SetActive(false);
  }
}

void AccessibilityPanel::OnFirstOptionChanged(bool on) {
  AccessibilityOptions::SetMarketScrollOff(on);
}

void AccessibilityPanel::OnLargeTextChanged(bool on) { AccessibilityOptions::SetLargeText(on); }

// The flag is stored before the language is set again, because the fonts are picked by it. If that
// call reaches ShowAltFont through the listener, the toggle is set to the value it already has and
// the round ends there.
void AccessibilityPanel::OnAltFontChanged(bool on) {
  AccessibilityOptions::SetAlternativeFont(on);
  const Ref<LocalizationLanguage> language = Localization::CurrentLanguage();
  if (language) Localization::SetLanguage(language);
}

namespace {
Ref<Toggle> AddToggle(const Ref<GameObject>& root, const char* name, float y) {
  Ref<GameObject> row = prefab_parts::UiObject(name, root);
  // Rows 60 high, placed 80 apart by the builder, leave gaps of 20.
  prefab_parts::Place(*row->GetComponent<platform::engine::RectTransform>(), {0, y}, {60, 60});
  Ref<Image> box = row->AddComponent<Image>();
  Ref<Toggle> toggle = row->AddComponent<Toggle>();
  toggle->targetGraphic = box;
  Ref<Image> check = prefab_parts::Add<Image>(row, "Checkmark");
  // The box beneath stays the raycast target.
  check->raycastTarget = false;
  // The toggle shows this graphic while it is on and hides it while it is off.
  toggle->graphic = check;
  return toggle;
}
}  // namespace

Ref<GameObject> BuildAccessibilityPanelPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("AccessibilityPanel");
  Ref<AccessibilityPanel> panel = root->AddComponent<AccessibilityPanel>();
  panel->largeTextToggle = AddToggle(root, "LargeText", 160);
  panel->firstOptionToggle = AddToggle(root, "MarketScrollOff", 80);
  panel->altFontToggle = AddToggle(root, "AlternativeFont", 0);
  return root;
}

}  // namespace frontend
