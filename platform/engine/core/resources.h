#pragma once

// Assets loaded by path from the resources folder (EngineConfig::dataRoot), without extension.
//
//   Ref<Prefab> popup = Resources::Load<Prefab>("UI/GlobalPopup");      // a registered factory
//   Ref<TextAsset> tips = Resources::Load<TextAsset>("Text/tips");       // tips.json/.txt/.bytes
//   Ref<LevelPreset> easy = Resources::Load<LevelPreset>("Presets/easy"); // easy.asset.json
//   auto request = Resources::LoadAsync<TextAsset>("Text/tips");         // done at step 17
//
// Lookup order for Load<Object>: prefabs, then text assets. A type with a static
// `LoadResource(path)` (sprites and textures of the render layer) loads itself. A repeated load
// returns the same instance. Paths holding "..", a leading '/', '\' or NUL, or resolving outside
// the folder, give nothing and an error.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/async_operation.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/text_asset.h"

namespace platform::engine {

// An asynchronous resource load.
class ResourceRequest final : public AsyncOperation {
 public:
  const Ref<Object>& asset() const { return asset_; }
  void SetAsset(Ref<Object> asset) { asset_ = std::move(asset); }

 private:
  Ref<Object> asset_;
};

// The engine's side of Resources: the folder, the cache and the pending asynchronous loads.
class ResourceStore {
 public:
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  explicit ResourceStore(std::filesystem::path dataRoot);

  // The file for a resource path and one of the extensions, or nothing (with `why`) when the
  // path is refused; a path that is fine but names no file gives nothing with `why` empty.
  std::optional<std::filesystem::path> Resolve(std::string_view path,
                                               std::initializer_list<const char*> extensions,
                                               std::string* why) const;
  static bool CheckPath(std::string_view path, std::string* why);

  Ref<Object> Cached(const std::string& key) const;
  void Cache(const std::string& key, const Ref<Object>& asset) { cache_[key] = asset; }
  void Forget(const Object& asset);
  // Resource paths (without extension) of the files under a folder, sorted.
  std::vector<std::string> List(std::string_view folder) const;
  void QueueAsync(std::function<void()> load) { async_.push_back(std::move(load)); }
  void CompleteAsyncLoads();

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, Ref<Object>> cache_;
  std::vector<std::function<void()>> async_;
};

namespace detail {
ResourceStore& Store();
bool AcceptPath(std::string_view path, const char* caller);
Ref<Object> LoadPrefabAsset(const std::string& path);
Ref<Object> LoadTextAsset(const std::string& path);
// The text of <path>.asset.json, or nothing (with an error logged when the file is unreadable).
std::optional<std::string> ReadDataAsset(const std::string& path);
std::vector<std::string> PrefabPathsUnder(std::string_view folder);
}  // namespace detail

class Resources {
 public:
  template <class T>
  static Ref<T> Load(std::string_view pathView) {
    const std::string path(pathView);
    if (!detail::AcceptPath(path, "Resources::Load")) return nullptr;
    if constexpr (std::is_same_v<T, Prefab>) {
      return detail::LoadPrefabAsset(path).As<Prefab>();
    } else if constexpr (std::is_same_v<T, GameObject>) {
      const Ref<Prefab> prefab = detail::LoadPrefabAsset(path).As<Prefab>();
      return prefab ? prefab->prototype() : Ref<GameObject>();
    } else if constexpr (std::is_same_v<T, TextAsset>) {
      return detail::LoadTextAsset(path).As<TextAsset>();
    } else if constexpr (std::is_same_v<T, Object>) {
      if (Ref<Object> prefab = detail::LoadPrefabAsset(path)) return prefab;
      return detail::LoadTextAsset(path);
    } else if constexpr (requires { T::LoadResource(path); }) {
      // Asset kinds of higher layers (sprites, textures) bring their own loader.
      return T::LoadResource(path);
    } else {
      static_assert(std::is_base_of_v<ScriptableObject, T>,
                    "load prefabs, game objects, text assets, data assets or a type with "
                    "LoadResource");
      const std::string key = path + "#" + typeid(T).name();
      if (Ref<T> cached = detail::Store().Cached(key).template As<T>()) return cached;
      const std::optional<std::string> text = detail::ReadDataAsset(path);
      if (!text) return nullptr;
      Ref<T> asset = ScriptableObject::CreateInstance<T>();
      asset->SetName(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
      try {
        JsonUtility::FromJsonOverwrite(*text, *asset);
      } catch (const ArgumentException& e) {
        Debug::LogError("Resources::Load: data asset '" + path + "' cannot be read: " + e.what());
        Engine::current().DestroyAsset(*asset);
        return nullptr;
      } catch (const std::exception& e) {
        // Its own OnAfterDeserialize failed: the asset stays, as that callback left it.
        Debug::LogException(e, asset);
      }
      detail::Store().Cache(key, asset);
      return asset;
    }
  }

  // Every asset of type T under the folder (and its subfolders), sorted by path.
  template <class T>
  static std::vector<Ref<T>> LoadAll(std::string_view folder) {
    std::vector<Ref<T>> found;
    if (!folder.empty() && !detail::AcceptPath(folder, "Resources::LoadAll")) return found;
    std::vector<std::string> paths = detail::Store().List(folder);
    if constexpr (std::is_same_v<T, Prefab> || std::is_same_v<T, GameObject> ||
                  std::is_same_v<T, Object>) {
      for (auto& p : detail::PrefabPathsUnder(folder)) paths.push_back(std::move(p));
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (const std::string& p : paths) {
      if (Ref<T> asset = Load<T>(p)) found.push_back(std::move(asset));
    }
    return found;
  }

  // Completes at the frame's step 17 with the asset (or nothing).
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view pathView) {
    auto request = std::make_shared<ResourceRequest>();
    detail::Store().QueueAsync([request, path = std::string(pathView)] {
      request->SetAsset(Load<T>(path));
      request->Complete();
    });
    return request;
  }

  // Destroys a loaded data or text asset; the next load reads it again.
  static void UnloadAsset(const Ref<Object>& asset);

  // Completes at the frame's step 17. Handles do not count uses, so the engine cannot tell an
  // asset that nothing refers to from one that a component still shows: it releases none, and
  // loaded assets stay until UnloadAsset (our rule). Callers that release what they no longer
  // need (the loading screen between scenes) call it as the step where that happens.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

}  // namespace platform::engine
