/*
 * Chooses a text component's font from the current language and the stored alternative-font
 * preference, at each enable and, for components that follow, at each language change. OnEnable
 * must record the text's font before calling Refresh, which may replace it and needs the recorded
 * one as its last resort.
 */
#include "frontend/core/localized_font.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "frontend/core/prefs_helper.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/render/material.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Material;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;
using platform::engine::TextMeshPro;
using platform::engine::TMP_FontAsset;
using platform::engine::TMP_Text;

void LocalizedFont::OnEnable() {
  if (!text_) {
    text_ = GetComponent<TMP_Text>();
    if (!text_) Debug::LogWarning("LocalizedFont: '" + name() + "' has no text component");
  }
  initialFont_ = text_ ? text_->font() : nullptr;
  const std::string scene = SceneManager::GetActiveScene().name();
  if (FollowAlways ||
      std::find(kFollowedScenes.begin(), kFollowedScenes.end(), scene) != kFollowedScenes.end()) {
    languageChanged_ = Localization::AddLanguageChangedListener([this] { Refresh(); });
  }
  Refresh();
}

// Also runs when OnEnable added no listener. The handler captures this, so it must not outlive the
// component.
void LocalizedFont::OnDisable() { Localization::RemoveLanguageChangedListener(languageChanged_); }

void LocalizedFont::Refresh() {
  // Without a text there is nothing to set; a language change must not fail for it.
  if (!text_) return;
  const Ref<LocalizationLanguage> language = Localization::CurrentLanguage();
  Ref<TMP_FontAsset> font;
  if (language) {
    if (PrefsHelper::GetBool(std::string(Localization::kAlternativeFontPreference), 0)) {
      font = language->AlternativeFontAsset();
    }
    // Reached with the option off, and also with it on when the alternative font is unnamed or has
    // no asset.
    if (!font) font = language->MainFont();
  }
  if (!font) {
    // Returns before the material step, so the material is left as it is.
    text_->SetFont(initialFont_);
    return;
  }
  text_->SetFont(font);
  // Only the world-space class exactly: canvas texts keep the material they have.
  const TMP_Text& text = *text_;
  // typeid on the reference gives the object's dynamic type, so classes derived from TextMeshPro
  // are left out too.
  if (typeid(text) != typeid(TextMeshPro)) return;
  const std::string path = std::string(Localization::kFontMaterialPrefix) + font->name() +
                           std::string(Localization::kFontMaterialSuffix);
  if (const Ref<Material> material = Resources::Load<Material>(path)) {
    text_->SetFontSharedMaterial(material);
  }
}

}  // namespace frontend
