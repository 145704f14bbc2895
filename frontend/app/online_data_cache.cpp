/*
 * Remembers which profile items each user has chosen, holds the loaded picture and frame assets,
 * and puts them on a view. LoadCatalog has to run first, because ids are matched to items through
 * the catalogue. GetById supplies a user's ids from memory or from the service, ShowItems resolves
 * them to a picture and a frame, and ApplyItem sets these on the view. Preload and the unload
 * methods share one list of loaded assets, and a kind mask can narrow what is loaded or kept. The
 * shared state is reached through Data().
 */
#include "frontend/app/online_data_cache.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/app/online_service.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {

using namespace platform::engine;

namespace {

// The bit of each kind in a kind mask, by kind (no caller of the mask operations exists yet).
constexpr std::array<int32_t, OnlineDataCache::kKindMaskCount> kKindMaskTable = {
    0,      1 << 0, 1 << 1, 1 << 2,  1 << 3,  1 << 4,  1 << 5, 1 << 6,
    1 << 7, 1 << 8, 1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13};

}  // namespace

OnlineDataCache::State& OnlineDataCache::Data() {
  State& state = EngineLocal<State>::Get();
  // Fills the mask table on first use. Slot 1 is tested because slot 0 is zero in the filled table
  // too and so can't show whether the copy was made.
  if (state.kindMasks[1] == 0) state.kindMasks = kKindMaskTable;
  return state;
}

const std::vector<ProfileItemEntry>& OnlineDataCache::Entries() {
  if (!Data().catalog) throw std::logic_error("OnlineDataCache: the catalogue is not loaded");
  return Data().catalog->entries;
}

// Kind 0 has the mask 0, so no kind mask ever selects it. Kind 1 gives 1 and kind 2 gives 2, so a
// mask of 3 covers both; kind 14 gives 1 << 13 = 8192.
int32_t OnlineDataCache::MaskOf(int32_t kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= kKindMaskCount) {
    throw std::out_of_range("OnlineDataCache: kind " + std::to_string(kind) + " has no mask");
  }
  return Data().kindMasks[static_cast<std::size_t>(kind)];
}

void OnlineDataCache::LoadCatalog() {
  Ref<ProfileItemCatalog> catalog = Resources::Load<ProfileItemCatalog>(kCatalogResource);
  if (!catalog) throw std::runtime_error("OnlineDataCache: the profile item catalogue is missing");
  State& state = Data();
  state.catalog = catalog;
  // Cleared so that a second load replaces the defaults: emplace would leave an existing key as it
  // was.
  state.defaultEntryByKind.clear();
  for (const ProfileItemKind kind :
       {ProfileItemKind::None, ProfileItemKind::Picture, ProfileItemKind::Frame}) {
    // The first entry of a kind in catalogue order becomes its default, so the order of the
    // entries matters. A kind without entries gets no default.
    for (const ProfileItemEntry& e : catalog->entries) {
      if (e.kind == static_cast<int32_t>(kind)) {
        state.defaultEntryByKind.emplace(e.kind, e);
        break;
      }
    }
  }
}

Promise<std::vector<int32_t>> OnlineDataCache::GetById(int32_t userId, bool forceReload) {
  State& state = Data();
  if (!forceReload) {
    // An empty list counts as known, so a user who has chosen nothing isn't asked for again unless
    // forceReload is set.
    if (const auto it = state.chosenItems.find(userId); it != state.chosenItems.end()) {
      return Promise<std::vector<int32_t>>::Resolved(it->second);
    }
  }
  Ref<OnlineService> service = OnlineService::Instance();
  if (!service) {
    return Promise<std::vector<int32_t>>::Rejected(
        std::make_exception_ptr(std::runtime_error("OnlineDataCache: no online service")));
  }
  return service->RequestWithIntParam(userId).ThenConvert([userId](const nlohmann::json& reply) {
    std::vector<int32_t> ids = reply.get<std::vector<int32_t>>();
    // Stored only once a reply has been converted, so a failed forced reload leaves the earlier
    // ids in place.
    Data().chosenItems[userId] = ids;
    for (const ProfileItemEntry& e : Entries()) {
      if (std::find(ids.begin(), ids.end(), e.id) == ids.end()) continue;
      if (e.kind == static_cast<int32_t>(ProfileItemKind::Picture)) {
        // These loads only warm up the assets: the ids are returned without waiting for them, and
        // the empty Catch keeps a failed load from affecting the caller's result.
        Load<ProfilePictureAsset>(e).Catch([](const std::exception_ptr&) {});
      } else if (e.kind == static_cast<int32_t>(ProfileItemKind::Frame)) {
        Load<ProfileFrameAsset>(e).Catch([](const std::exception_ptr&) {});
      }
    }
    return ids;
  });
}

Promise<> OnlineDataCache::GetByIdThen(const Ref<ProfilePictureView>& view, int32_t userId) {
  return GetById(userId, false).ThenChain([view](const std::vector<int32_t>& ids) {
    // The view is tested only when the ids have arrived, so a null view still leaves them
    // remembered for the next call.
    if (!view) return Promise<>::Resolved();
    return view->ShowItems(ids);
  });
}

void OnlineDataCache::ApplyItem(ProfileItemKind kind, const Ref<ProfileItemAsset>& asset,
                                const Ref<ProfilePictureView>& view) {
  switch (kind) {
    case ProfileItemKind::Frame: {
      const Ref<ProfileFrameAsset> frame = asset.As<ProfileFrameAsset>();
      // An asset of another type becomes null in the cast and is ignored, as is a frame asset
      // whose prefab didn't load.
      if (!frame || !frame->frame || !view) return;
      const Ref<Sprite> shown = view->frameImage ? view->frameImage->sprite() : nullptr;
      const Ref<Sprite> wanted =
          frame->frame->frameImage ? frame->frame->frameImage->sprite() : nullptr;
      // Compares sprites because ReplaceFrame rebuilds the view's children; a frame that is
      // already shown costs nothing.
      if (shown != wanted) ProfilePictureView::ReplaceFrame(view, frame->frame);
      return;
    }
    case ProfileItemKind::Picture: {
      const Ref<ProfilePictureAsset> picture = asset.As<ProfilePictureAsset>();
      if (!picture || !view || !view->pictureImage) return;
      if (view->pictureImage->sprite() != picture->sprite) {
        view->pictureImage->SetSprite(picture->sprite);
      }
      return;
    }
    default:
      throw std::out_of_range("OnlineDataCache::ApplyItem: kind " +
                              std::to_string(static_cast<int32_t>(kind)) + " is neither 1 nor 2");
  }
}

Promise<> OnlineDataCache::Preload(const std::vector<int32_t>& ids, int32_t kindMask,
                                   bool unloadOthers) {
  State& state = Data();
  if (unloadOthers) {
    std::vector<Ref<ProfileItemAsset>> kept;
    for (const Ref<ProfileItemAsset>& a : state.loadedAssets) {
      // Keeps what is asked for and unloads the rest; null references are dropped. With an empty
      // id list everything is unloaded and nothing is loaded afterwards.
      if (a && std::find(ids.begin(), ids.end(), a->entry.id) != ids.end()) {
        kept.push_back(a);
      } else if (a) {
        Resources::UnloadAsset(a);
      }
    }
    state.loadedAssets = std::move(kept);
  }
  std::vector<Promise<>> loads;
  for (const int32_t id : ids) {
    const std::vector<ProfileItemEntry>& entries = Entries();
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [id](const ProfileItemEntry& e) { return e.id == id; });
    // An id the catalogue doesn't know is skipped without an error.
    if (it == entries.end()) continue;
    // Applies to loading only: the unloading above goes by id and ignores the mask.
    if ((MaskOf(it->kind) & kindMask) == 0) continue;
    const bool loaded =
        std::any_of(state.loadedAssets.begin(), state.loadedAssets.end(),
                    [id](const Ref<ProfileItemAsset>& a) { return a && a->entry.id == id; });
    if (loaded) continue;
    if (it->kind == static_cast<int32_t>(ProfileItemKind::Picture)) {
      loads.push_back(Load<ProfilePictureAsset>(*it).Then([](const Ref<ProfilePictureAsset>&) {}));
    } else if (it->kind == static_cast<int32_t>(ProfileItemKind::Frame)) {
      loads.push_back(Load<ProfileFrameAsset>(*it).Then([](const Ref<ProfileFrameAsset>&) {}));
    }
  }
  return Promise<>::All(std::move(loads));
}

void OnlineDataCache::Unload(const Ref<ProfileItemAsset>& asset) {
  State& state = Data();
  // The asset is unloaded even when it isn't in the list; the list entry is removed only if there
  // is one.
  Resources::UnloadAsset(asset);
  const auto it = std::find(state.loadedAssets.begin(), state.loadedAssets.end(), asset);
  if (it != state.loadedAssets.end()) state.loadedAssets.erase(it);
}

void OnlineDataCache::UnloadAll() {
  State& state = Data();
  for (const Ref<ProfileItemAsset>& a : state.loadedAssets) {
    if (a) Resources::UnloadAsset(a);
  }
  state.loadedAssets = {};
}

void OnlineDataCache::UnloadAllExcept(int32_t kindMask) {
  State& state = Data();
  std::vector<Ref<ProfileItemAsset>> kept;
  for (const Ref<ProfileItemAsset>& a : state.loadedAssets) {
    if (!a) continue;
    // An asset of kind 0 is unloaded whatever the mask, because its own mask is 0. With a kind
    // mask of 2 only assets of kind 2 stay.
    if ((MaskOf(a->entry.kind) & kindMask) != 0) {
      kept.push_back(a);
    } else {
      Resources::UnloadAsset(a);
    }
  }
  state.loadedAssets = std::move(kept);
}

// ---- The catalogue and the item assets ----

void ProfileItemCatalog::OnValidate() const {
  // Compares each pair once and only logs. An id used three times makes three pairs and so three
  // log lines.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (entries[i].id == entries[j].id) {
        Debug::LogError("ProfileItemCatalog: duplicate item id " + std::to_string(entries[i].id));
      }
    }
  }
}

void ProfilePictureAsset::OnAfterDeserialize() {
  sprite = spritePath.empty() ? nullptr : Resources::Load<Sprite>(spritePath);
}

void ProfileFrameAsset::OnAfterDeserialize() {
  const Ref<Prefab> prefab = framePath.empty() ? nullptr : Resources::Load<Prefab>(framePath);
  // Stays null when the path is empty, the prefab is missing or it carries no ProfilePictureView;
  // ApplyItem then leaves the view's frame alone.
  frame = prefab ? prefab->As<ProfilePictureView>() : nullptr;
}

// ---- The view ----

void ProfilePictureView::ReplaceFrame(const Ref<ProfilePictureView>& view,
                                      const PrefabRef<ProfilePictureView>& framePrefab) {
  if (!view || !framePrefab) return;
  const Ref<Transform> parent = view->transform()->parent();
  const Ref<ProfilePictureView> instance = Object::Instantiate(framePrefab, parent);
  if (!instance) return;
  const Ref<RectTransform> from = view->gameObject()->GetComponent<RectTransform>();
  const Ref<RectTransform> to = instance->gameObject()->GetComponent<RectTransform>();
  // Gives the new instance the view's layout, and the scale below, before its parts move over.
  if (from && to) {
    to->SetPivot(from->pivot());
    to->SetAnchorMin(from->anchorMin());
    to->SetAnchorMax(from->anchorMax());
    to->SetAnchoredPosition(from->anchoredPosition());
    to->SetSizeDelta(from->sizeDelta());
  }
  instance->transform()->SetLocalScale(view->transform()->localScale());
  if (instance->pictureImage && view->pictureImage) {
    // The shown picture and the tint are carried over now, because the old children that may hold
    // them are destroyed below.
    instance->pictureImage->SetSprite(view->pictureImage->sprite());
  }
  if (instance->tintedGraphic && view->tintedGraphic) {
    instance->tintedGraphic->SetColor(view->tintedGraphic->color());
  }
  const Ref<Transform> own = view->transform();
  // Runs from the last child to the first, so removing one doesn't shift the indexes still to
  // come.
  for (int32_t i = own->childCount() - 1; i >= 0; --i)
    Object::Destroy(own->GetChild(i)->gameObject());
  // Moves a part under the view and returns it for the view's field. The view object itself
  // survives, so references to it stay valid while its contents are exchanged.
  const auto take = [&](auto part) {
    if (part && part->gameObject() != instance->gameObject()) {
      part->transform()->SetParent(own, false);
    }
    return part;
  };
  view->tintedGraphic = take(instance->tintedGraphic);
  view->frameImage = take(instance->frameImage);
  view->pictureImage = take(instance->pictureImage);
  view->badgeImage = take(instance->badgeImage);
  // Must come after the parts have been moved out, or they would go with the instance.
  Object::Destroy(instance->gameObject());
}

Promise<> ProfilePictureView::ShowItems(const std::vector<int32_t>& ids) {
  // The callbacks hold this reference, so the view object outlives the loads even if its other
  // owners let go.
  const Ref<ProfilePictureView> self(this);
  Promise<> picture = OnlineDataCache::Resolve<ProfilePictureAsset>(ids, ProfileItemKind::Picture)
                          .Then([self](const Ref<ProfilePictureAsset>& asset) {
                            OnlineDataCache::ApplyItem(ProfileItemKind::Picture, asset, self);
                          });
  Promise<> frame = OnlineDataCache::Resolve<ProfileFrameAsset>(ids, ProfileItemKind::Frame)
                        .Then([self](const Ref<ProfileFrameAsset>& asset) {
                          OnlineDataCache::ApplyItem(ProfileItemKind::Frame, asset, self);
                        });
  // Picture and frame may arrive in either order. If the picture is first, ReplaceFrame copies its
  // sprite to the new frame; if the frame is first, the picture is set on the image the new frame
  // brought.
  return Promise<>::AllOfArray(picture, frame);
}

}  // namespace frontend
