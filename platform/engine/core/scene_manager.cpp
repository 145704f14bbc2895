/*
 * A static front to the current engine that holds no state of its own. Queries answer at once from
 * the engine's list of loaded scenes. Loads and unloads are only queued here as requests, after
 * names have been resolved to build indices, and the engine carries them out later.
 */
#include "platform/engine/core/scene_manager.h"

#include "platform/engine/core/engine.h"

namespace platform::engine {

void SceneManager::RegisterScene(std::string name, Builder builder) {
  Engine::current().RegisterScene(std::move(name), std::move(builder));
}

int32_t SceneManager::sceneCountInBuildSettings() {
  return Engine::current().sceneCountInBuildSettings();
}

Scene SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

bool SceneManager::SetActiveScene(Scene scene) { return Engine::current().SetActiveScene(scene); }

int32_t SceneManager::sceneCount() {
  return static_cast<int32_t>(Engine::current().LoadedScenes().size());
}

Scene SceneManager::GetSceneAt(int32_t index) {
  // Fetched once, so the bounds check and the element access use the same list.
  const auto loaded = Engine::current().LoadedScenes();
  if (index < 0 || index >= static_cast<int32_t>(loaded.size())) {
    Debug::LogError("SceneManager::GetSceneAt: index " + std::to_string(index) + " out of range");
    // A default Scene has handle 0, so the caller can detect the failure with IsValid.
    return Scene();
  }
  return Scene(loaded[static_cast<std::size_t>(index)]->handle);
}

// The first match wins when a scene is loaded more than once. A miss returns an invalid Scene
// without logging, unlike GetSceneAt.
Scene SceneManager::GetSceneByName(std::string_view name) {
  for (const SceneRecord* r : Engine::current().LoadedScenes()) {
    if (r->name == name) return Scene(r->handle);
  }
  return Scene();
}

// The name is resolved now, not when the load happens, so the scene must already be registered;
// otherwise nothing is queued.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int32_t index = Engine::current().BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("SceneManager::LoadScene: no scene named '" + std::string(name) + "'");
    return;
  }
  // No operation is passed because this form gives the caller nothing to track or hold.
  Engine::current().RequestLoad(index, mode, nullptr);
}

void SceneManager::LoadScene(int32_t buildIndex, LoadSceneMode mode) {
  Engine& engine = Engine::current();
  // With two scenes registered, indices 0 and 1 pass and 2 is refused.
  if (buildIndex < 0 || buildIndex >= engine.sceneCountInBuildSettings()) {
    Debug::LogError("SceneManager::LoadScene: no scene with build index " +
                    std::to_string(buildIndex));
    return;
  }
  engine.RequestLoad(buildIndex, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  const int32_t index = Engine::current().BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("SceneManager::LoadSceneAsync: no scene named '" + std::string(name) + "'");
    // An unknown name gives a null pointer, so callers must check the result before using it.
    return nullptr;
  }
  // The caller and the request share this operation, which is how holding activation on it affects
  // the queued load.
  auto op = std::make_shared<AsyncOperation>();
  Engine::current().RequestLoad(index, mode, op);
  return op;
}

// The scene is passed on unchecked, and the returned operation is never null.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  auto op = std::make_shared<AsyncOperation>();
  Engine::current().RequestUnload(scene, op);
  return op;
}

void SceneManager::SetSimulatedLoadFrames(int32_t frames) {
  Engine::current().SetSimulatedLoadFrames(frames);
}

// The events belong to the current engine, so subscriptions are made on that engine and not on
// this class.
base::Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
  return Engine::current().sceneLoaded();
}
base::Event<Scene>& SceneManager::sceneUnloaded() { return Engine::current().sceneUnloaded(); }
base::Event<Scene, Scene>& SceneManager::activeSceneChanged() {
  return Engine::current().activeSceneChanged();
}

}  // namespace platform::engine
