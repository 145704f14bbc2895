/*
 * Turns resource paths into files under the data folder and loaded text into assets the engine
 * owns. A path is first checked as text, then resolved on disk, read with a size limit and, for
 * text assets, wrapped and cached under a key. The cache holds non-owning handles, so an entry can
 * die and must be tested before use. Asynchronous work waits in a queue until CompleteAsyncLoads
 * runs it.
 */
#include "platform/engine/core/resources.h"

#include <system_error>

#include "base/atomic_file.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

// The path as a log line may show it: control bytes as '?'.
std::string Printable(std::string_view path) {
  std::string out;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and turn into '?',
  // spoiling UTF-8 names.
  for (const char c : path) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out;
}

// Compares whole path components, so "/data/res2" is not inside "/data/res" although the string
// starts the same way.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator
    if (c == candidate.end() || *r != *c) return false;
  }
  return true;
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path dataRoot) : root_(std::move(dataRoot)) {}

bool ResourceStore::CheckPath(std::string_view path, std::string* why) {
  const auto refuse = [&](const char* reason) {
    *why = reason;
    return false;
  };
  if (path.empty()) return refuse("the path is empty");
  if (path.find('\0') != std::string_view::npos) return refuse("the path holds a NUL byte");
  if (path.find('\\') != std::string_view::npos) return refuse("the path holds a backslash");
  if (path.front() == '/') return refuse("the path starts with '/'");
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Refuses the exact component only: "UI/../x" fails, while a name such as "v1..2" passes.
    if (part == "..") return refuse("the path holds '..'");
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResourceStore::Resolve(
    std::string_view path, std::initializer_list<const char*> extensions, std::string* why) const {
  // Callers log only a non-empty reason, so a path that merely names no file stays silent.
  why->clear();
  if (!CheckPath(path, why)) return std::nullopt;
  std::error_code ec;
  // The root is resolved as well, so that both sides of the comparison have their links followed.
  const std::filesystem::path root = std::filesystem::weakly_canonical(root_, ec);
  if (ec) return std::nullopt;
  // The order of the extensions is their precedence: the first regular file found decides, even
  // when it is then refused.
  for (const char* extension : extensions) {
    std::filesystem::path file = root_ / std::string(path);
    // Appends to the name, so a dot already in it survives: "v1.2" becomes "v1.2.json".
    file += extension;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    // A link inside the folder can pass the text check and still lead elsewhere, so the test uses
    // the resolved path.
    if (ec || !IsInside(root, real)) {
      *why = "the path resolves outside the resources folder";
      return std::nullopt;
    }
    return real;
  }
  return std::nullopt;
}

Ref<Object> ResourceStore::Cached(const std::string& key) const {
  const auto it = cache_.find(key);
  return it != cache_.end() ? it->second : Ref<Object>();
}

// Also drops entries whose asset has died, which would otherwise stay until their key was cached
// again.
void ResourceStore::Forget(const Object& asset) {
  std::erase_if(cache_, [&](const auto& entry) {
    return entry.second.IsEmptyReference() || !entry.second || entry.second.get() == &asset;
  });
}

std::vector<std::string> ResourceStore::List(std::string_view folder) const {
  std::vector<std::string> paths;
  std::error_code ec;
  const std::filesystem::path base = folder.empty() ? root_ : root_ / std::string(folder);
  if (!std::filesystem::is_directory(base, ec)) return paths;
  for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string relative = std::filesystem::relative(it->path(), root_, ec).generic_string();
    if (ec) continue;
    // ".asset.json" has to come before ".json", or "easy.asset.json" would be listed as
    // "easy.asset". Files that differ only in extension give the same path twice; LoadAll removes
    // the repeats.
    for (const char* extension : {".asset.json", ".json", ".txt", ".bytes"}) {
      const std::string_view ext(extension);
      if (relative.size() > ext.size() &&
          relative.compare(relative.size() - ext.size(), ext.size(), ext) == 0) {
        paths.push_back(relative.substr(0, relative.size() - ext.size()));
        break;
      }
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void ResourceStore::CompleteAsyncLoads() {
  std::vector<std::function<void()>> loads;
  // Emptying the queue first lets a load queue another one without disturbing this loop; the new
  // one waits for the next call.
  loads.swap(async_);
  for (auto& load : loads) Engine::current().Guard(nullptr, load);
}

namespace detail {

ResourceStore& Store() { return Engine::current().resources(); }

bool AcceptPath(std::string_view path, const char* caller) {
  std::string why;
  if (ResourceStore::CheckPath(path, &why)) return true;
  Debug::LogError(std::string(caller) + ": refused path '" + Printable(path) + "': " + why);
  return false;
}

Ref<Object> LoadPrefabAsset(const std::string& path) { return Engine::current().LoadPrefab(path); }

Ref<Object> LoadTextAsset(const std::string& path) {
  ResourceStore& store = Store();
  // The suffix keeps a text asset apart from a data asset of the same path, whose key ends in its
  // type name.
  const std::string key = path + "#TextAsset";
  if (Ref<Object> cached = store.Cached(key)) return cached;
  std::string why;
  const auto file = store.Resolve(path, {".json", ".txt", ".bytes"}, &why);
  if (!file) {
    if (!why.empty()) Debug::LogError("Resources::Load: '" + Printable(path) + "': " + why);
    // A miss is not cached, so a file that appears later will be found.
    return nullptr;
  }
  std::string error;
  std::optional<std::string> text =
      base::ReadTextFileLimited(*file, ResourceStore::kMaxFileBytes, &error);
  if (!text) {
    Debug::LogError("Resources::Load: '" + path + "' cannot be read: " + error);
    return nullptr;
  }
  // "Text/tips" gives "tips"; a path without a slash is its own name.
  const std::string name =
      path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  // The engine takes ownership here; the handle made from the returned pointer and the one in the
  // cache do not keep the asset alive.
  Object* asset = Engine::current().AdoptAsset(std::make_unique<TextAsset>(name, std::move(*text)));
  Ref<Object> ref(asset);
  store.Cache(key, ref);
  return ref;
}

// Does no caching of its own: Load caches the asset built from this text.
std::optional<std::string> ReadDataAsset(const std::string& path) {
  std::string why;
  const auto file = Store().Resolve(path, {".asset.json"}, &why);
  if (!file) {
    if (!why.empty()) Debug::LogError("Resources::Load: '" + Printable(path) + "': " + why);
    return std::nullopt;
  }
  std::string error;
  std::optional<std::string> text =
      base::ReadTextFileLimited(*file, ResourceStore::kMaxFileBytes, &error);
  if (!text) Debug::LogError("Resources::Load: '" + path + "' cannot be read: " + error);
  return text;
}

std::vector<std::string> PrefabPathsUnder(std::string_view folder) {
  return Engine::current().PrefabPathsUnder(folder);
}

}  // namespace detail

void Resources::UnloadAsset(const Ref<Object>& asset) {
  // An empty or already destroyed handle is ignored without an error.
  if (!asset) return;
  if (asset.As<Prefab>() || asset.As<GameObject>() || asset.As<Component>()) {
    Debug::LogError("Resources::UnloadAsset: only data and text assets can be unloaded");
    return;
  }
  Engine::current().DestroyAsset(*asset.get());
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  auto operation = std::make_shared<AsyncOperation>();
  // The queued function shares ownership of the operation, so it completes even if the caller
  // drops its pointer. Loads queued earlier run before it.
  detail::Store().QueueAsync([operation] { operation->Complete(); });
  return operation;
}

}  // namespace platform::engine
