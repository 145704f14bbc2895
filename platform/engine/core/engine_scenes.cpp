// The engine's scenes, prefabs and native messages.
#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/transform.h"

namespace platform::engine {

// Hands back a bare pointer that the caller must own at once; the callers here put it straight
// into scenes_. Handles come from a counter, so a stored handle of an unloaded scene finds nothing
// instead of a newer scene.
SceneRecord* Engine::NewSceneRecord(std::string name, int32_t buildIndex, SceneRecord::Kind kind) {
  auto* record = new SceneRecord();
  record->handle = nextSceneHandle_++;
  record->name = std::move(name);
  record->buildIndex = buildIndex;
  record->kind = kind;
  return record;
}

// Also finds the kept scene and the prototypes' store, as RecordOf does, and gives nullptr for an
// unknown handle. The cast is only there because RecordOf is not const; the lookup changes
// nothing.
const SceneRecord* Engine::FindScene(int32_t handle) const {
  return const_cast<Engine*>(this)->RecordOf(handle);
}

// Covers scenes_ alone, so the kept scene and the prototypes' store are left out. The pointers
// last only until their scene is unloaded.
std::vector<const SceneRecord*> Engine::LoadedScenes() const {
  std::vector<const SceneRecord*> loaded;
  for (const auto& s : scenes_) loaded.push_back(s.get());
  return loaded;
}

// Refuses an unknown handle, the kept scene and the prototypes' store. The event is raised after
// the switch, so its handlers already see the new active scene, and setting the active scene again
// raises nothing.
bool Engine::SetActiveScene(Scene scene) {
  SceneRecord* record = RecordOf(scene.handle());
  if (record == nullptr || record->kind != SceneRecord::Kind::Normal) return false;
  const Scene old = activeScene();
  activeScene_ = record->handle;
  if (!(old == scene)) Guard(nullptr, [&] { activeSceneChanged_.Raise(old, scene); });
  return true;
}

// A scene's build index is its position in sceneDefs_. Registering a known name swaps the builder
// in place, so indices already handed out or queued stay right.
void Engine::RegisterScene(std::string name, SceneManager::Builder builder) {
  for (SceneDef& def : sceneDefs_) {
    if (def.name == name) {
      def.builder = std::move(builder);
      return;
    }
  }
  sceneDefs_.push_back({std::move(name), std::move(builder)});
}

int32_t Engine::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < sceneDefs_.size(); ++i) {
    if (sceneDefs_[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// Only queues; ProcessSceneRequests does the work. The index must be a valid position in
// sceneDefs_, as BuildScene indexes with it directly. A null op means a load that nobody waits
// for.
void Engine::RequestLoad(int32_t buildIndex, LoadSceneMode mode,
                         std::shared_ptr<AsyncOperation> op) {
  SceneRequest request;
  request.buildIndex = buildIndex;
  request.mode = mode;
  request.op = std::move(op);
  sceneRequests_.push_back(std::move(request));
}

void Engine::RequestUnload(Scene scene, std::shared_ptr<AsyncOperation> op) {
  SceneRequest request;
  request.unload = true;
  // The handle is kept, not the record, so a scene that is gone by the time the request is handled
  // is simply not found.
  request.unloadHandle = scene.handle();
  request.op = std::move(op);
  sceneRequests_.push_back(std::move(request));
}

void Engine::ProcessSceneRequests() {
  std::vector<SceneRequest> requests;
  // Builders and event handlers run inside the loop and may queue more requests; taking the list
  // out first keeps the iteration valid.
  requests.swap(sceneRequests_);
  std::vector<SceneRequest> waiting;
  for (SceneRequest& request : requests) {
    if (request.unload) {
      if (SceneRecord* record = RecordOf(request.unloadHandle);
          record != nullptr && record->kind == SceneRecord::Kind::Normal) {
        UnloadScene(*record);
      }
      // Completed even if the scene was already gone, so whoever waits on it is not left hanging.
      if (request.op) Guard(nullptr, [&] { request.op->Complete(); });
      continue;
    }
    // Without an operation there is no progress to show and nothing to hold the load, so it is
    // built in this pass, even ahead of earlier loads still waiting.
    if (!request.op) {
      BuildScene(request.buildIndex, request.mode, nullptr);
      continue;
    }
    // With simulatedLoadFrames_ at 3, three passes report 0.3, 0.6 and 0.9, and the fourth goes on
    // to the activation check. At 0 this branch is skipped, so the division never sees a zero.
    if (request.framesLoaded < simulatedLoadFrames_) {
      ++request.framesLoaded;
      request.op->SetProgress(0.9f * static_cast<float>(request.framesLoaded) /
                              static_cast<float>(simulatedLoadFrames_));
      waiting.push_back(std::move(request));
      continue;
    }
    if (!request.op->allowSceneActivation()) {  // held at 0.9; holds nothing else up
      // A held load that nobody can release any more (only this queue holds its operation, as
      // after a loading screen gave up on it) is dropped, so that abandoned loads do not pile up.
      if (request.op.use_count() == 1) continue;
      waiting.push_back(std::move(request));
      continue;
    }
    BuildScene(request.buildIndex, request.mode, request.op);
  }
  // Requests made while these were handled wait for the next frame, after the waiting ones.
  for (SceneRequest& request : sceneRequests_) waiting.push_back(std::move(request));
  sceneRequests_.swap(waiting);
}

void Engine::BuildScene(int32_t buildIndex, LoadSceneMode mode,
                        const std::shared_ptr<AsyncOperation>& op) {
  // A copy, since the builder may itself register scenes and so move or replace the entry it came
  // from.
  const SceneManager::Builder builder = sceneDefs_[static_cast<std::size_t>(buildIndex)].builder;
  scenes_.emplace_back(NewSceneRecord(sceneDefs_[static_cast<std::size_t>(buildIndex)].name,
                                      buildIndex, SceneRecord::Kind::Normal));
  SceneRecord* record = scenes_.back().get();
  const Scene scene(record->handle);
  // Read before activeScene_ changes below; the change event needs the previous scene.
  const Scene old = activeScene();
  if (mode == LoadSceneMode::Single) {
    // The new record is active first, so objects made while the old scenes unload land in it.
    activeScene_ = record->handle;
    // Collected first because UnloadScene erases from scenes_. The kept scene is not in that list,
    // so its objects survive a Single load.
    std::vector<SceneRecord*> others;
    for (auto& s : scenes_) {
      if (s.get() != record) others.push_back(s.get());
    }
    for (SceneRecord* s : others) UnloadScene(*s);
    time_.levelLoadTime = time_.time;
  }
  SceneRecord* outerBuilding = buildingScene_;
  // Sends new objects to this record even in an additive load, where another scene stays active.
  // It remains set during the wake, so what Awake creates lands here too; the outer value is
  // restored for nested builds.
  buildingScene_ = record;
  Scene argument = scene;
  WithDeferredAwake([&] { builder(argument); },
                    [&](std::vector<Ref<Component>>& deferred) {
                      // A copy, as Awake may add or move roots. Components attached during the
                      // wake are no longer deferred, so new active objects wake by themselves.
                      const std::vector<GameObject*> roots = record->roots;
                      for (GameObject* root : roots) {
                        if (!root->dead_) Wake(*root);
                      }
                      // Catches components the builder attached outside this scene's roots, such
                      // as on a kept object.
                      WakeLeftovers(deferred);
                    });
  buildingScene_ = outerBuilding;
  if (mode == LoadSceneMode::Single && !(old == scene)) {
    Guard(nullptr, [&] { activeSceneChanged_.Raise(old, scene); });
  }
  // Order matters to listeners: the objects have woken and the active scene has been announced
  // before sceneLoaded, and the operation completes last.
  Guard(nullptr, [&] { sceneLoaded_.Raise(scene, mode); });
  if (op) Guard(nullptr, [&] { op->Complete(); });
}

void Engine::UnloadScene(SceneRecord& record) {
  record.isLoaded = false;
  for (bool more = true; more;) {  // objects made in this scene by OnDestroy go too
    more = false;
    // Killed roots stay in the list, marked dead, until the graveyard is flushed. Each round
    // therefore skips them, and the loop ends after a round that finds no live root.
    const std::vector<GameObject*> roots = record.roots;
    for (GameObject* root : roots) {
      if (!root->dead_) {
        KillTree(*root);
        more = true;
      }
    }
  }
  // Copies the handle out, because erasing the entry below frees the record.
  const Scene scene(record.handle);
  if (record.kind != SceneRecord::Kind::Normal) return;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == &record) {
      scenes_.erase(it);
      break;
    }
  }
  // During a Single load the new scene is already active, so this does not apply. If no scene is
  // left, the stale handle stays and CreationScene makes a fresh scene when one is needed.
  if (activeScene_ == scene.handle() && !scenes_.empty()) activeScene_ = scenes_.front()->handle;
  Guard(nullptr, [&] { sceneUnloaded_.Raise(scene); });
}

namespace {

using PrefabBuilder = Ref<GameObject> (*)();

// Two factories that make the same: the same function, or callables of one type without state.
bool SameSource(const std::function<Ref<GameObject>()>& a, const std::type_info* aStateless,
                const std::function<Ref<GameObject>()>& b, const std::type_info* bStateless) {
  // Callables with state match only as equal function pointers: two lambdas of one type may have
  // captured different values, so they count as different.
  if (aStateless != nullptr && bStateless != nullptr) return *aStateless == *bStateless;
  const PrefabBuilder* aFunction = a.target<PrefabBuilder>();
  const PrefabBuilder* bFunction = b.target<PrefabBuilder>();
  return aFunction != nullptr && bFunction != nullptr && *aFunction == *bFunction;
}

}  // namespace

// Registering the same source again keeps the loaded prefab, sparing a rebuild of its prototype.
// Any other source drops the cached entry, so the next LoadPrefab runs the new factory.
void Engine::RegisterPrefab(std::string path, std::function<Ref<GameObject>()> factory,
                            const std::type_info* statelessSource) {
  if (auto it = prefabFactories_.find(path);
      it != prefabFactories_.end() &&
      SameSource(it->second.make, it->second.statelessSource, factory, statelessSource)) {
    // The prefab made from it stays while its prototype is still one: alive, not marked, and a
    // root of the prototypes' store (not taken into a scene).
    const auto made = prefabs_.find(path);
    // Not loaded yet, so the factory already stored serves as well as the new one.
    if (made == prefabs_.end()) return;
    const Ref<GameObject> prototype = made->second ? made->second->prototype() : nullptr;
    if (prototype && !prototype->marked_ && prototype->scene_ == prototypes_.get()) return;
  }
  prefabs_.erase(path);
  prefabFactories_[std::move(path)] = {std::move(factory), statelessSource};
}

std::vector<std::string> Engine::PrefabPathsUnder(std::string_view folder) const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : prefabFactories_) {
    // The folder is given without a trailing slash. For "ui", "ui/row" matches, while "uix/row"
    // fails on the slash test and "ui" itself is too short.
    if (folder.empty() ||
        (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/')) {
      paths.push_back(path);
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

Ref<Prefab> Engine::LoadPrefab(const std::string& path) {
  // An entry whose prefab has been destroyed does not count; it is built anew and replaced below.
  if (auto it = prefabs_.find(path); it != prefabs_.end() && it->second) return it->second;
  auto factory = prefabFactories_.find(path);
  if (factory == prefabFactories_.end()) return nullptr;
  // Copied because the factory may register prefabs itself and so disturb the map entry while it
  // runs.
  const auto make = factory->second.make;
  Ref<GameObject> prototype;
  // While this is above zero, CreationScene places new objects in the prototypes' store, where
  // they are inactive in the hierarchy. It is a counter because a factory may load further
  // prefabs.
  ++prototypeDepth_;
  WithDeferredAwake([&] { prototype = make(); },
                    [](std::vector<Ref<Component>>&) {});  // a prototype never wakes
  --prototypeDepth_;
  if (!prototype) {
    Debug::LogError("Prefab '" + path + "': its factory made nothing");
    return nullptr;
  }
  prototype->prefabPath_ = path;
  // The engine's asset table owns the prefab; the map and the callers hold only references to it.
  auto* prefab =
      static_cast<Prefab*>(AdoptAsset(std::unique_ptr<Object>(new Prefab(path, prototype))));
  Ref<Prefab> ref(prefab);
  prefabs_[path] = ref;
  return ref;
}

// Runs the factory again instead of copying the prototype, so changes made to the prototype do not
// reach the copies. The factory is looked up by path, so an older prefab reference uses the
// factory registered now.
Ref<GameObject> Engine::InstantiatePrefab(const Ref<Prefab>& prefab, const Ref<Transform>& parent,
                                          bool worldPositionStays) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab is empty or destroyed");
    return nullptr;
  }
  auto factory = prefabFactories_.find(prefab->path());
  if (factory == prefabFactories_.end()) {
    Debug::LogError("Instantiate: no factory for prefab '" + prefab->path() + "'");
    return nullptr;
  }
  const auto make = factory->second.make;
  const std::string path = prefab->path();
  Ref<GameObject> root;
  WithDeferredAwake([&] { root = make(); },
                    [&](std::vector<Ref<Component>>& deferred) {
                      if (root) {
                        root->SetName(root->name() + "(Clone)");
                        root->prefabPath_ = path;
                        // Named and parented before waking, so Awake sees the final name and
                        // place, and a copy under an inactive parent stays asleep.
                        if (parent) root->transform()->SetParent(parent, worldPositionStays);
                        Wake(*root);
                      }
                      WakeLeftovers(deferred);
                    });
  if (!root) Debug::LogError("Instantiate: the factory of prefab '" + path + "' made nothing");
  return root;
}

Ref<Prefab> Engine::PrefabOf(const Ref<Object>& original) {
  if (!original) {
    Debug::LogError("Instantiate: the original is empty or destroyed");
    return nullptr;
  }
  if (auto prefab = original.As<Prefab>()) return prefab;
  GameObject* go = dynamic_cast<GameObject*>(original.get());
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(original.get())) go = c->gameObject_;
  }
  // The nearest ancestor with a path decides, so a child of a copy leads to the whole prefab it
  // came from.
  for (GameObject* o = go; o != nullptr; o = o->parentObject()) {
    if (!o->prefabPath_.empty()) return LoadPrefab(o->prefabPath_);
  }
  Debug::LogError("Instantiate: '" + original->name() +
                  "' was not made from a prefab, so it cannot be cloned");
  return nullptr;
}

void Engine::DeliverNativeMessage(const NativeMessage& message) {
  GameObject* target = nullptr;
  // Takes the first match among active objects: scenes in list order, then the kept scene, parents
  // before children. Returning true ends the visit.
  VisitObjects(false, [&](GameObject& go) {
    if (go.name() != message.objectName) return false;
    target = &go;
    return true;
  });
  if (target == nullptr) {
    Debug::LogWarning("NativeMessageQueue: no active object named '" + message.objectName +
                      "' for message '" + message.method + "'");
    return;
  }
  // Handlers are copied out before any runs, since one may change the components or handlers being
  // walked.
  std::vector<std::pair<MonoBehaviour*, std::function<void(const std::string&)>>> handlers;
  for (auto& c : target->components_) {
    auto* b = dynamic_cast<MonoBehaviour*>(c.get());
    if (b == nullptr) continue;
    for (const auto& h : b->nativeHandlers_) {
      if (h.method == message.method) handlers.emplace_back(b, h.handler);
    }
  }
  if (handlers.empty()) {
    Debug::LogWarning("NativeMessageQueue: '" + message.objectName + "' has no handler for '" +
                      message.method + "'");
    return;
  }
  for (auto& entry : handlers) {
    MonoBehaviour* b = entry.first;
    const auto& handler = entry.second;
    // Checked just before each call, as an earlier handler may have ended this behaviour's life.
    // Each call has its own guard.
    if (b->life_->alive) Guard(b, [&] { handler(message.text); });
  }
}

}  // namespace platform::engine
