#include "frontend/core/login_key_image.h"

#include <utility>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Sprite;

void LoginKeyImage::Refresh() {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) return;
  const auto entry = Sprites.find(login->AccountKey());
  if (entry == Sprites.end()) return;
  Ref<Sprite> sprite = Resources::Load<Sprite>(entry->second);
  // The engine would show a blank image; say which path is missing.
  if (!sprite) {
    platform::engine::Debug::LogWarning("LoginKeyImage: no sprite at '" + entry->second + "'");
  }
  Target->SetSprite(std::move(sprite));
}

}  // namespace frontend
