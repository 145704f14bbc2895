/*
 * Picks one image path from the build's region and the current language, then loads and releases
 * that sprite, with loaded_ marking whether one is held.
 */
#include "frontend/app/regional_content.h"

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/resources.h"

namespace frontend {

const std::string& RegionalContent::ChoosePath() const {
  const std::string& language = Localization::LanguageCode();
  // Region wins over language: an overseas build in "ja" takes pathA even when pathB is set, and
  // reaches pathB only if pathA is empty.
  if ((PlatformHelpers::IsOverseas() || language == kLanguageA) && !pathA.empty()) return pathA;
  if (language == kLanguageB && !pathB.empty()) return pathB;
  if (language == kLanguageC && !pathC.empty()) return pathC;
  return defaultPath;
}

void RegionalContent::Load() {
  const std::string& path = ChoosePath();
  // A held image stays even if the language changes, until Unload clears it.
  if (path.empty() || loaded_) return;
  loaded_ = platform::engine::Resources::Load<platform::engine::Sprite>(path);
}

void RegionalContent::Unload() {
  if (!loaded_) return;
  platform::engine::Resources::UnloadAsset(loaded_.As<platform::engine::Object>());
  loaded_ = nullptr;
}

}  // namespace frontend
