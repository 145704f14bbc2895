/*
 * Switches a text element between its captured look and an enlarged one. Awake takes the snapshot
 * that both Apply and Restore work from, so it has to run before them; without a text component
 * text_ stays null and both do nothing. Apply also checks the accessibility option, while Restore
 * does not, so Restore works whatever the option is now.
 */
#include "frontend/ui/widgets/large_text_override.h"

#include "frontend/core/accessibility_options.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

using platform::engine::Material;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::TMP_Text;

namespace {
std::string WithoutNoise(std::string name) {
  const std::string_view noise = LargeTextOverride::kMaterialNameNoise;
  // Each search resumes where text was just cut, so repeated marks go too: "Ink (Instance)
  // (Instance)" ends as "Ink".
  for (std::size_t at = name.find(noise); at != std::string::npos; at = name.find(noise, at)) {
    name.erase(at, noise.size());
  }
  return name;
}
}  // namespace

void LargeTextOverride::Awake() {
  text_ = GetComponent<TMP_Text>();
  if (!text_) return;
  initialFontSize_ = text_->fontSize();
  initialFontSizeMax_ = text_->fontSizeMax;
  initialMaterial_ = text_->fontSharedMaterial();
  initialMaterialName_ = initialMaterial_ ? WithoutNoise(initialMaterial_->name()) : std::string();
  const Ref<RectTransform> rt = text_->rectTransform();
  initialAnchoredPosition_ = rt->anchoredPosition();
  initialSizeDelta_ = rt->sizeDelta();
}

void LargeTextOverride::Apply() {
  if (!text_ || !AccessibilityOptions::LargeText()) return;
  text_->SetFontSize(largeFontSize);
  text_->fontSizeMax = largeFontSize;
  const Ref<RectTransform> rt = text_->rectTransform();
  rt->SetAnchoredPosition(initialAnchoredPosition_ + positionOffset);
  if (overrideAutoSizing) text_->enableAutoSizing = autoSizing;
  if (swapMaterial && materialMap) {
    for (const TextMaterialPair& pair : materialMap->materials) {
      // Only the element's name was stripped, so a name in the map must be free of the mark to
      // match. A match ends the search even when its large material is null, which keeps the
      // current material.
      if (pair.normal && pair.normal->name() == initialMaterialName_) {
        if (pair.large) text_->SetFontSharedMaterial(pair.large);
        break;
      }
    }
  }
  if (overrideSize) rt->SetSizeDelta(size);
  if (extraObject) extraObject->SetActive(true);
}

void LargeTextOverride::Restore() {
  if (!text_) return;
  text_->SetFontSize(initialFontSize_);
  text_->fontSizeMax = initialFontSizeMax_;
  const Ref<RectTransform> rt = text_->rectTransform();
  rt->SetAnchoredPosition(initialAnchoredPosition_);
  rt->SetSizeDelta(initialSizeDelta_);
  text_->SetFontSharedMaterial(initialMaterial_);
  if (extraObject) extraObject->SetActive(false);
}

}  // namespace frontend
