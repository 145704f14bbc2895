#pragma once

// Keeps the text component beside it in the current language's font: the language's alternative
// font while that option is on (when the language has one), else its main font, else the font
// the text had when this component was enabled. A world-space text also takes its font's shared
// material from the resources when there is one; canvas texts keep theirs.
//
//   auto font = label->gameObject()->AddComponent<LocalizedFont>();
//   font->FollowAlways = true;   // also outside the language scene
//
// It follows language changes while enabled, in every scene with FollowAlways and otherwise only
// when enabled in Localization::kLanguageSceneName; elsewhere it sets the font once on enable.

#include <array>
#include <string_view>

#include "base/event.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/tmp_font_asset.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

class LocalizedFont final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LocalizedFont);

  // The scenes in which every LocalizedFont follows language changes.
  static constexpr std::array<std::string_view, 1> kFollowedScenes = {
      Localization::kLanguageSceneName};

  // Sets the font (and a world-space text's material) for the current language.
  void Refresh();

 private:
  platform::engine::Ref<platform::engine::TMP_Text> text_;
  platform::engine::Ref<platform::engine::TMP_FontAsset> initialFont_;

 public:
  bool FollowAlways = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  base::Subscription languageChanged_;
};

}  // namespace frontend
