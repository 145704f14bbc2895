#pragma once

// Scenes are built by C++ functions registered by name; the build index is the order of
// registration. Loads take effect at the frame's scene step (17), never inside the call.
//
//   SceneManager::RegisterScene("Menu", [](Scene& scene) {
//     auto root = GameObject::Create("Canvas");
//     root->AddComponent<MenuScreen>();      // Awake runs when the builder has returned
//   });
//   SceneManager::LoadScene("Menu");                            // single: the others unload
//   auto op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
//
// A build: the builder runs; then Awake/OnEnable in pre-order; the scene becomes active (single
// mode); then activeSceneChanged, sceneLoaded and the operation's completed event fire. In single
// mode the new scene's record exists (and is active) before the old scenes unload, so objects made
// during the unload land in it; the kept (DontDestroyOnLoad) scene never unloads.
// An async load's progress rises to 0.9 over SimulatedLoadFrames frames and stays there, not
// done, while activation is held; the next scene step with activation allowed builds it.
// Operations never queue behind a held one, and a held load whose operation nobody else holds
// any more (it can never be released) is dropped at the next scene step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/event.h"
#include "platform/engine/core/async_operation.h"
#include "platform/engine/core/scene.h"

namespace platform::engine {

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void RegisterScene(std::string name, Builder builder);
  static int32_t sceneCountInBuildSettings();
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  // Loaded scenes, the kept scene not counted.
  static int32_t sceneCount();
  static Scene GetSceneAt(int32_t index);
  static Scene GetSceneByName(std::string_view name);

  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int32_t buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Nothing (and an error) for a name that is not registered.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  // Frames an async load takes to reach 0.9 (default 1).
  static void SetSimulatedLoadFrames(int32_t frames);

  static base::Event<Scene, LoadSceneMode>& sceneLoaded();
  static base::Event<Scene>& sceneUnloaded();
  static base::Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace platform::engine
