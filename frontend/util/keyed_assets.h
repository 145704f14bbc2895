#pragma once

// Small data assets authored as JSON beside the scenes, keyed by text with integer values: two
// plain assets, two concrete dictionaries of that key and value, and two assets with a load step.
// LookupAsset copies its authored dictionary into a plain lookup when it is loaded;
// MigratingAsset converts the key-value list of its older layout into its map, once.
//
//   Ref<LookupAsset> prices = Resources::Load<LookupAsset>("Data/prices");
//   if (prices->lookup) int32_t p = prices->lookup->at("coal");
//
// A MigratingAsset whose old list holds a key twice is refused: Migrate throws
// SerializableDictionaryException naming the key, and the asset keeps its map and its list (the
// loader logs the error), never a half-converted map.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/util/scriptable_asset.h"
#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

class KeyedAssetA final : public ScriptableAsset {
 public:
  std::string_view GetTypeName() const override { return "KeyedAssetA"; }
  static constexpr auto JsonFields() { return std::tuple<>(); }
};

class KeyedAssetB final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "KeyedAssetB"; }
  static constexpr auto JsonFields() { return std::tuple<>(); }
};

using KeyedDictionary = SerializableDictionary<std::string, int32_t>;

class KeyedMapA final : public KeyedDictionary {};
class KeyedMapB final : public KeyedDictionary {};

// The map of MigratingAsset: the stored dictionary, made with room for `capacity` entries.
class KeyedRuntimeMap final : public KeyedDictionary {
 public:
  KeyedRuntimeMap() = default;
  explicit KeyedRuntimeMap(std::size_t capacity) { this->reserve(capacity); }
};

// One entry of MigratingAsset's older layout.
struct KeyedPair {
  std::string key;
  int32_t value = 0;
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("key", &KeyedPair::key),
                           platform::engine::JsonField("value", &KeyedPair::value));
  }
};

class LookupAsset final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "LookupAsset"; }

  std::optional<KeyedMapA> entries;
  // Built from entries at load; absent while entries is.
  std::optional<std::unordered_map<std::string, int32_t>> lookup;

  // Makes lookup a plain copy of entries (when there are entries).
  void Build();
  void OnAfterDeserialize() { Build(); }
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("entries", &LookupAsset::entries));
  }
};

class MigratingAsset final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "MigratingAsset"; }

  KeyedRuntimeMap map{0};
  // The older layout of the asset; absent once converted.
  std::optional<std::vector<KeyedPair>> legacyEntries;

  // Without legacyEntries nothing; else map becomes the list's pairs in list order and the list
  // is dropped. A key listed twice throws SerializableDictionaryException and changes nothing.
  void Migrate();
  void OnAfterDeserialize() { Migrate(); }
  static constexpr auto JsonFields() {
    return std::make_tuple(
        platform::engine::JsonField("map", &MigratingAsset::map),
        platform::engine::JsonField("legacyEntries", &MigratingAsset::legacyEntries));
  }
};

}  // namespace frontend
