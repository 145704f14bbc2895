#pragma once

// ArtifactSpriteMapping: the sprite of each artifact key. Stored as one list of key and sprite
// pairs: before storing, the list is made from the dictionary (in its order); after loading, the
// dictionary is made from the list (a key listed twice is an error of the asset, reported by
// std::invalid_argument) and the list is emptied.
//
//   mapping.Sprites["lamp"] = lampSprite;
//   if (const auto* sprite = mapping.Find("lamp")) renderer->SetSprite(*sprite);
//
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

struct ArtifactSpritePair {
  std::string key;
  platform::engine::Ref<platform::engine::Sprite> sprite;
};

class ArtifactSpriteMapping {
 public:
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>, std::less<>> Sprites;
  // The stored form; empty at run time after loading.
  std::vector<ArtifactSpritePair> Pairs;

  void OnBeforeSerialize();
  void OnAfterDeserialize();
  // The key's sprite, or null.
  const platform::engine::Ref<platform::engine::Sprite>* Find(const std::string& key) const;
};

}  // namespace frontend
