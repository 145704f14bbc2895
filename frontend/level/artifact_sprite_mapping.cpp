/*
 * Converts between the sprite dictionary used for lookup and the flat pair list used for storage.
 */
#include "frontend/level/artifact_sprite_mapping.h"

#include <stdexcept>

namespace frontend {

void ArtifactSpriteMapping::OnBeforeSerialize() {
  Pairs.clear();
  Pairs.reserve(Sprites.size());
  for (const auto& [key, sprite] : Sprites) Pairs.push_back({key, sprite});
}

void ArtifactSpriteMapping::OnAfterDeserialize() {
  // Built aside, so a duplicate key throws before Sprites or Pairs has changed.
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>, std::less<>> built;
  for (const ArtifactSpritePair& pair : Pairs) {
    if (!built.emplace(pair.key, pair.sprite).second) {
      throw std::invalid_argument("ArtifactSpriteMapping: the key '" + pair.key +
                                  "' is listed twice");
    }
  }
  Sprites = std::move(built);
  Pairs.clear();
  Pairs.shrink_to_fit();
}

const platform::engine::Ref<platform::engine::Sprite>* ArtifactSpriteMapping::Find(
    const std::string& key) const {
  const auto at = Sprites.find(key);
  // The pointer leads into the map and is good only until that entry is erased or a load replaces
  // the map.
  return at == Sprites.end() ? nullptr : &at->second;
}

}  // namespace frontend
