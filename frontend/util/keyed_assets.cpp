/*
 * Holds the load steps of the two assets, each of which fills a local container and moves it into
 * the asset only once it is complete.
 */
#include "frontend/util/keyed_assets.h"

#include <utility>

namespace frontend {

void LookupAsset::Build() {
  if (!entries) return;
  std::unordered_map<std::string, int32_t> built;
  built.reserve(entries->size());
  for (const auto& [key, value] : static_cast<const KeyedDictionary::Map&>(*entries)) {
    built.emplace(key, value);
  }
  lookup = std::move(built);
}

void MigratingAsset::Migrate() {
  if (!legacyEntries) return;
  KeyedRuntimeMap migrated(legacyEntries->size());
  for (const KeyedPair& pair : *legacyEntries) {
    // emplace reports false for a key already present, so the throw discards only the local map.
    if (!migrated.emplace(pair.key, pair.value).second) {
      throw SerializableDictionaryException("MigratingAsset '" + name() +
                                            "': the old entries list the key '" + pair.key +
                                            "' twice; the asset keeps its map");
    }
  }
  map = std::move(migrated);
  // Dropping the list makes a second call return at once.
  legacyEntries.reset();
}

}  // namespace frontend
