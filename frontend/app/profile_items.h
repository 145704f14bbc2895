#pragma once

// The profile items a player can choose for the pictures shown beside names: the catalogue (a
// data asset listing every item with its kind and the asset that shows it) and the item assets.
//
//   Ref<ProfileItemCatalog> c = Resources::Load<ProfileItemCatalog>("Online/ProfileItems");
//   // Online/ProfileItems.asset.json: {"entries":[{"id":0,"kind":1,"nameKey":"item.p0",
//   //   "assetPath":"Assets/Resources/Items/p0.asset"}, ...]}
//   // Items/p0.asset.json: {"sprite":"Items/p0"}   Items/f1.asset.json: {"frame":"Items/FrameA"}
//
// Entry ids equal their places in the list (0, 1, 2 ...): look-ups index the list by id.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/app/profile_picture_view.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

enum class ProfileItemKind : int32_t {
  None = 0,
  Picture = 1,
  Frame = 2,
};

struct ProfileItemEntry {
  int32_t id = 0;
  int32_t kind = 0;
  std::string nameKey;
  std::string assetPath;

  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("id", &ProfileItemEntry::id),
                           JsonField("kind", &ProfileItemEntry::kind),
                           JsonField("nameKey", &ProfileItemEntry::nameKey),
                           JsonField("assetPath", &ProfileItemEntry::assetPath));
  }
};

class ProfileItemCatalog final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "ProfileItemCatalog"; }
  std::vector<ProfileItemEntry> entries;

  // Logs an error for every pair of entries with the same id.
  void OnValidate() const;
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("entries", &ProfileItemCatalog::entries));
  }
};

// A loaded item asset; `entry` is set by the cache when the load completes.
class ProfileItemAsset : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "ProfileItemAsset"; }
  ProfileItemEntry entry;
};

class ProfilePictureAsset final : public ProfileItemAsset {
 public:
  std::string_view GetTypeName() const override { return "ProfilePictureAsset"; }
  // The sprite's resource path, and the sprite loaded from it.
  std::string spritePath;
  platform::engine::Ref<platform::engine::Sprite> sprite;

  void OnAfterDeserialize();
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("sprite", &ProfilePictureAsset::spritePath));
  }
};

class ProfileFrameAsset final : public ProfileItemAsset {
 public:
  std::string_view GetTypeName() const override { return "ProfileFrameAsset"; }
  // The frame prefab's resource path, and the prefab (its root a ProfilePictureView).
  std::string framePath;
  platform::engine::PrefabRef<ProfilePictureView> frame;

  void OnAfterDeserialize();
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("frame", &ProfileFrameAsset::framePath));
  }
};

}  // namespace frontend
