#include "frontend/app/regional_content.h"

#include "platform/engine/core/resources.h"

namespace frontend {

void RegionalContent::Load() {
  if (defaultPath.empty() || loaded_) return;
  loaded_ = platform::engine::Resources::Load<platform::engine::Sprite>(defaultPath);
}

void RegionalContent::Unload() {
  if (!loaded_) return;
  platform::engine::Resources::UnloadAsset(loaded_.As<platform::engine::Object>());
  loaded_ = nullptr;
}

}  // namespace frontend
