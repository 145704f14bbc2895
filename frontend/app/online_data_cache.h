#pragma once

// The process-wide store behind every display of a player's profile items: the item catalogue,
// the chosen item ids per online user (fetched once from the online service), the item assets
// loaded so far, and their display in a ProfilePictureView.
//
//   OnlineDataCache::LoadCatalog();                                   // once, at start-up
//   OnlineDataCache::GetByIdThen(view, userId).ThenOrReport();        // the user's look
//   OnlineDataCache::Resolve<ProfileFrameAsset>(ids, ProfileItemKind::Frame).Then(...);
//
// Its state belongs to the running engine. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "frontend/app/profile_items.h"
#include "frontend/app/profile_picture_view.h"
#include "frontend/util/promise.h"
#include "frontend/util/resource_path.h"
#include "platform/engine/core/resources.h"

namespace frontend {

class OnlineDataCache {
 public:
  static constexpr std::string_view kCatalogResource = "Online/ProfileItems";
  static constexpr std::size_t kKindMaskCount = 15;

  struct State {
    std::map<int32_t, std::vector<int32_t>> chosenItems;
    std::array<int32_t, kKindMaskCount> kindMasks{};
    platform::engine::Ref<ProfileItemCatalog> catalog;
    std::map<int32_t, ProfileItemEntry> defaultEntryByKind;
    std::vector<platform::engine::Ref<ProfileItemAsset>> loadedAssets;
  };
  static State& Data();

  // Throws std::runtime_error when the catalogue cannot be loaded.
  static void LoadCatalog();
  static Promise<std::vector<int32_t>> GetById(int32_t userId, bool forceReload);
  static Promise<> GetByIdThen(const platform::engine::Ref<ProfilePictureView>& view,
                               int32_t userId);

  // The loaded asset of the first id of that kind, else of the kind's default entry. An id that
  // is not a place in the catalogue throws std::out_of_range; a kind without entries (when no id
  // has it) std::out_of_range as well.
  template <typename T>
  static Promise<platform::engine::Ref<T>> Resolve(const std::vector<int32_t>& ids,
                                                   ProfileItemKind kind) {
    const std::vector<ProfileItemEntry>& entries = Entries();
    std::optional<ProfileItemEntry> entry;
    for (const int32_t x : ids) {
      if (x < 0 || static_cast<std::size_t>(x) >= entries.size()) {
        throw std::out_of_range("OnlineDataCache: no catalogue entry at " + std::to_string(x));
      }
      if (entries[static_cast<std::size_t>(x)].kind == static_cast<int32_t>(kind)) {
        for (const ProfileItemEntry& e : entries) {
          if (e.id == x) {
            entry = e;
            break;
          }
        }
        if (!entry) {
          return Promise<platform::engine::Ref<T>>::Rejected(std::make_exception_ptr(
              std::runtime_error("OnlineDataCache: no entry for kind " +
                                 std::to_string(static_cast<int32_t>(kind)))));
        }
        break;
      }
    }
    if (!entry) entry = Data().defaultEntryByKind.at(static_cast<int32_t>(kind));
    for (const auto& loaded : Data().loadedAssets) {
      if (loaded && loaded->entry.id == entry->id) {
        platform::engine::Ref<T> typed = loaded.template As<T>();
        if (!typed) throw std::bad_cast();
        return Promise<platform::engine::Ref<T>>::Resolved(typed);
      }
    }
    return Load<T>(*entry);
  }

  // Starts the asynchronous load of the entry's asset. A load that ends without an asset of
  // type T rejects.
  template <typename T>
  static Promise<platform::engine::Ref<T>> Load(const ProfileItemEntry& entry) {
    std::string path;
    try {
      path = ResourcePath::GetNameAfterMarker(entry.assetPath);
    } catch (const std::exception&) {
      path.clear();
    }
    Promise<platform::engine::Ref<T>> promise;
    const std::shared_ptr<platform::engine::ResourceRequest> request =
        platform::engine::Resources::LoadAsync<T>(path);
    if (!request) {
      promise.Reject(std::make_exception_ptr(
          std::runtime_error("OnlineDataCache: the item's load could not start")));
      return promise;
    }
    // The subscription lives in its own handler and goes when the handler first runs.
    auto subscription = std::make_shared<base::Subscription>();
    *subscription = request->completed().Subscribe(
        [subscription, promise, entry](platform::engine::AsyncOperation& op) {
          const base::Subscription done = std::move(*subscription);
          platform::engine::Ref<T> asset =
              static_cast<platform::engine::ResourceRequest&>(op).asset().template As<T>();
          if (!asset) {
            promise.Reject(std::make_exception_ptr(
                std::runtime_error("OnlineDataCache: no item asset at " + entry.assetPath)));
            return;
          }
          asset->entry = entry;
          Data().loadedAssets.push_back(asset);
          promise.Resolve(asset);
        });
    return promise;
  }

  // Shows the asset in the view: a picture's sprite, or a frame's prefab (ReplaceFrame); each
  // only when the view does not show it already. Kinds other than 1 and 2 throw
  // std::out_of_range.
  static void ApplyItem(ProfileItemKind kind, const platform::engine::Ref<ProfileItemAsset>& asset,
                        const platform::engine::Ref<ProfilePictureView>& view);
  static Promise<> Preload(const std::vector<int32_t>& ids, int32_t kindMask, bool unloadOthers);
  static void Unload(const platform::engine::Ref<ProfileItemAsset>& asset);
  static void UnloadAll();
  static void UnloadAllExcept(int32_t kindMask);

 private:
  // Throws std::logic_error before LoadCatalog.
  static const std::vector<ProfileItemEntry>& Entries();
  static int32_t MaskOf(int32_t kind);
};

}  // namespace frontend
