#pragma once

// Editor asset paths ("Assets/Resources/Icons/coin.png") and the resource paths the engine
// loads by ("Icons/coin").
//
//   std::string name = ResourcePath::GetNameAfterMarker("Assets/Resources/Maps/a.b.asset");
//   // "Maps/a.b": from after the marker to the last '.'
//   Ref<Sprite> icon = ResourcePath::LoadFromAssetPath<Sprite>(entry.assetPath);

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/core/resources.h"

namespace frontend {

class ResourcePath {
 public:
  // The resources-folder marker of editor asset paths.
  static constexpr std::string_view kMarker = "/Resources/";

  // "" for an empty path or one without the marker; std::invalid_argument when no '.' follows
  // the marker.
  static std::string GetNameAfterMarker(std::string_view assetPath);

  // The resource the asset path names, or nothing (without loading) for an empty path or one
  // outside the resources folder.
  template <class T>
  static platform::engine::Ref<T> LoadFromAssetPath(std::string_view assetPath) {
    if (assetPath.empty()) return nullptr;
    const std::string name = GetNameAfterMarker(assetPath);
    if (name.empty()) return nullptr;
    return platform::engine::Resources::Load<T>(name);
  }
};

}  // namespace frontend
