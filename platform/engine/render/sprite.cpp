/*
 * Builds sprites and loads them from PNG resources. Create hands each new sprite to the running
 * engine, which owns it, and returns a reference. LoadResource goes from cache to file to texture
 * to sprite, and stores only a finished sprite, so a failed load is tried again on the next call.
 */
#include "platform/engine/render/sprite.h"

#include <memory>

#include "base/atomic_file.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/resources.h"

namespace platform::engine {

// A scale that is zero, negative or NaN becomes 100, so the division in bounds() has a positive
// divisor.
Sprite::Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float ppu, Vector4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(ppu > 0.0f ? ppu : 100.0f),
      border_(border) {}

Ref<Sprite> Sprite::Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                           Vector4 border) {
  std::unique_ptr<Sprite> s(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit, border));
  return Ref<Sprite>(static_cast<Sprite*>(Engine::current().AdoptAsset(std::move(s))));
}

Bounds Sprite::bounds() const {
  const Vector2 size = rect_.size() / pixelsPerUnit_;
  // The box centre lies opposite the pivot: a 64 x 64 rect at 100 with pivot (0, 0) gives centre
  // (0.32, 0.32).
  const Vector2 centre = Vector2::Scale(Vector2(0.5f, 0.5f) - pivot_, size);
  return Bounds(Vector3(centre.x, centre.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

Ref<Sprite> Sprite::LoadResource(const std::string& path) {
  ResourceStore& store = detail::Store();
  const std::string key = path + "#Sprite";
  if (Ref<Sprite> cached = store.Cached(key).As<Sprite>()) return cached;
  std::string why;
  const auto file = store.Resolve(path, {".png"}, &why);
  if (!file) {
    if (!why.empty()) Debug::LogError("Resources::Load: '" + path + "': " + why);
    return nullptr;
  }
  std::string error;
  const auto bytes = base::ReadFileLimited(*file, ResourceStore::kMaxFileBytes, &error);
  if (!bytes) {
    Debug::LogError("Resources::Load: '" + path + "' cannot be read: " + error);
    return nullptr;
  }
  const std::string name =
      path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  // The 1 x 1 size is a placeholder that LoadImage replaces; the name is set first because its
  // error message prints it.
  Ref<Texture2D> texture = Texture2D::Create(1, 1);
  texture->SetName(name);
  if (!texture->LoadImage(*bytes)) {
    // The engine already owns the texture here, so dropping the reference alone would not remove
    // it.
    Engine::current().DestroyAsset(*texture);
    return nullptr;
  }
  Ref<Sprite> sprite = Create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                            static_cast<float>(texture->height())));
  sprite->SetName(name);
  store.Cache(key, sprite);
  return sprite;
}

}  // namespace platform::engine
