#pragma once

// The headless engine: owns every object, scene, coroutine and clock of one run, and steps the
// frame. One engine exists at a time; the engine classes' static members (Time, SceneManager,
// PlayerPrefs, ...) forward to it, so tests run engines one after another in one process and
// share nothing.
//
//   EngineConfig config;
//   config.userRoot = tempDir;                  // prefs.json and persistent/
//   Engine engine(config);
//   SceneManager::RegisterScene("Boot", BuildBoot);
//   engine.Boot();                              // builds scene 0 in frame 0
//   engine.StepFrames(60, 1.0 / 64);            // or RunRealTime() in the game
//
// Everything runs on the thread that made the engine, and the engine says so (a logic error)
// when another thread calls it. Three calls are thread-safe: NativeMessageQueue::Post,
// Engine::PostToMainThread and Debug::Log*; what they queue is handled at the next frame's step 3.
//
// The frame (Step):
//   1 clocks, a requested screen resolution; 2 focus and pause messages; 3 native messages, posted
//   actions, off-thread log lines; 4 injected input, then the input hook; 5 Start pass; 6 fixed
//   steps (FixedUpdate, then WaitForFixedUpdate waits); 7 event-system hook; 8 Start pass; 9
//   Update; 10 coroutines, then the web hook; 11 LateUpdate; 12 sweep; 13 UI hook; 14 render hook;
//   15 WaitForEndOfFrame; 16 due delayed destroys, sweep; 17 scene activations and unloads in
//   request order, async progress, sweep; 18 prefs autosave, quit.
// A pass visits, in instance-id order, only the components whose class overrides its callback,
// and none added during the pass. Every call into game code is guarded: an exception is logged
// (LogType::Exception) and the frame goes on.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/event.h"
#include "base/sealing/sealing_keys.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/core/coroutine_scheduler.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/input_injector.h"
#include "platform/engine/core/object_memory.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"

namespace platform::engine {

class GameObject;
class Component;
class MonoBehaviour;
class Transform;
class Prefab;
class PlayerPrefsStore;
class ResourceStore;

struct EngineConfig {
  // Where prefs.json and the persistent data folder live; empty keeps the prefs in memory.
  std::filesystem::path userRoot;
  // The resources folder (Resources::Load looks only inside it).
  std::filesystem::path dataRoot = "data";
  std::string version = "1.0";
  RuntimePlatform platform = RuntimePlatform::IPhonePlayer;
  // The cosmetic generator's seed (Random).
  uint32_t seed = 1;
  // RunRealTime's clock; a steady clock when empty.
  std::shared_ptr<IClock> clock;
  // Where the key that seals secrets at rest (the online login record) is kept when the desktop's
  // secret service does not keep it: a folder outside userRoot, the game's documented setting
  // (base::SealingKeys::DefaultKeyFolder). Empty: no key file.
  std::filesystem::path keyFolder;
  // The desktop's secret service keeps that key where one runs (the game's window run); off, only
  // the key file does. Neither: secrets are not saved (sealingKeys() gives no key).
  bool secretService = false;
  // The display (an iPad's by default).
  int32_t screenWidth = 2048;
  int32_t screenHeight = 1536;
  float screenDpi = 264.0f;
};

// Points of the frame that later parts of the layer fill (input, UI, rendering, the web).
enum class FrameHook { Input, EventSystem, WebRequests, UiLayout, Render, Count };

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Builds the first scene (build index 0, or the named one) in frame 0.
  void Boot(std::string_view firstScene = {});
  // One frame of `realDeltaSeconds`; false once the application has quit.
  bool Step(double realDeltaSeconds);
  void StepFrames(int32_t frames, double dt);
  void StepSeconds(double seconds, double dt);
  // Steps with the configured clock at Application::targetFrameRate (60 when unset) until quit.
  void RunRealTime();
  void SetApplicationFocus(bool focused);
  void SetApplicationPause(bool paused);
  bool isPlaying() const { return isPlaying_; }
  // Keys, mouse, touches and text for the next frame's step 4.
  InputInjector& input() { return input_; }
  // The display; the platform (or a test) may resize it at any time.
  ScreenState& screen() { return screen_; }

  // Thread-safe: runs the action on the main thread at the next frame's step 3. False when no
  // engine is running.
  static bool PostToMainThread(std::function<void()> action);
  // The running engine; a logic error when there is none or the caller is not its thread.
  static Engine& current();
  static bool HasCurrent();
  // The running engine when this is its thread, else nullptr (never throws).
  static Engine* CurrentOnThisThread() noexcept;

  base::Event<>& frameHook(FrameHook hook) { return hooks_[static_cast<int>(hook)]; }
  const EngineConfig& config() const { return config_; }

  // ---- The layer's own interface (the engine classes use it; game code uses the statics). ----
  template <class T>
  T& Local() {
    // Remembered per thread by the number of this engine's locals: the map hashes the type's
    // name, and the UI and the singletons ask thousands of times a frame.
    struct Remembered {
      uint64_t locals = 0;
      T* value = nullptr;
    };
    thread_local Remembered remembered;
    if (remembered.locals == localsNumber_) return *remembered.value;
    std::shared_ptr<void>& slot = locals_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    remembered = {localsNumber_, static_cast<T*>(slot.get())};
    return *remembered.value;
  }
  int32_t AllocateInstanceId() { return nextInstanceId_++; }
  // Counts changes to the shape of the object tree: parents and sibling order, activation,
  // enabled flags, components added or removed, objects destroyed. A cache of a walk over the tree
  // (the UI raycaster's) holds while the count it was made at is current.
  uint64_t structureVersion() const { return structureVersion_; }
  ObjectMemory& objectMemory() { return objectMemory_; }
  void NoteStructureChange() { ++structureVersion_; }
  TimeState& timeState() { return time_; }
  ApplicationState& application() { return app_; }
  XorShift128& random() { return random_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  PlayerPrefsStore& prefs() { return *prefs_; }
  // The keys that seal the stores' secrets at rest, as keyFolder and secretService say.
  base::SealingKeys& sealingKeys() { return *sealingKeys_; }
  ResourceStore& resources() { return *resources_; }
  static bool IsMarked(const Object& object) { return object.marked_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // Objects.
  GameObject* CreateGameObject(std::string&& name, bool rectTransform = false);
  void OnComponentAttached(GameObject& go, Component& component, uint32_t mask);
  void SetActive(GameObject& go, bool active);
  void RefreshEnabled(MonoBehaviour& behaviour);
  void Reparent(Transform& child, Transform* parent);
  void MarkForDestroy(const Ref<Object>& object, float delay);
  void KeepAcrossLoads(const Ref<Object>& object);
  void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visitor);
  Coroutine StartCoroutine(MonoBehaviour& owner, IEnumerator routine, std::string name);
  // Runs game code: an exception is logged with the context and goes no further.
  template <class F>
  void Guard(const Object* context, F&& call) {
    try {
      call();
    } catch (...) {
      LogCurrentException(context);
    }
  }
  void LogCurrentException(const Object* context);

  // Scenes and prefabs.
  void RegisterScene(std::string name, SceneManager::Builder builder);
  const SceneRecord* FindScene(int32_t handle) const;
  std::vector<const SceneRecord*> LoadedScenes() const;  // load order, kept scene excluded
  Scene activeScene() const { return Scene(activeScene_); }
  bool SetActiveScene(Scene scene);
  int32_t sceneCountInBuildSettings() const { return static_cast<int32_t>(sceneDefs_.size()); }
  int32_t BuildIndexOf(std::string_view name) const;
  void RequestLoad(int32_t buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  void RequestUnload(Scene scene, std::shared_ptr<AsyncOperation> op);
  void SetSimulatedLoadFrames(int32_t frames) { simulatedLoadFrames_ = frames < 1 ? 1 : frames; }
  base::Event<Scene, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
  base::Event<Scene>& sceneUnloaded() { return sceneUnloaded_; }
  base::Event<Scene, Scene>& activeSceneChanged() { return activeSceneChanged_; }
  // `statelessSource`: the type of a callable without state, which alone says what it makes.
  void RegisterPrefab(std::string path, std::function<Ref<GameObject>()> factory,
                      const std::type_info* statelessSource = nullptr);
  bool HasPrefab(const std::string& path) const { return prefabFactories_.count(path) != 0; }
  Ref<Prefab> LoadPrefab(const std::string& path);
  std::vector<std::string> PrefabPathsUnder(std::string_view folder) const;
  Ref<GameObject> InstantiatePrefab(const Ref<Prefab>& prefab, const Ref<Transform>& parent,
                                    bool worldPositionStays);
  Ref<Prefab> PrefabOf(const Ref<Object>& original);
  // Runtime assets (prefabs, text assets, data assets) that the engine owns until unloaded.
  Object* AdoptAsset(std::unique_ptr<Object> asset);
  void DestroyAsset(Object& asset);

  // Cross-thread inbox.
  bool PostNativeMessage(std::string objectName, std::string method, std::string text);
  void QueueOffThreadLog(LogType type, std::string message);
  void RaiseLog(LogType type, const std::string& message);

 private:
  struct SceneDef {
    std::string name;
    SceneManager::Builder builder;
  };
  struct SceneRequest {
    bool unload = false;
    int32_t buildIndex = -1;
    int32_t unloadHandle = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;  // empty for LoadScene
    int32_t framesLoaded = 0;
  };
  struct NativeMessage {
    std::string objectName;
    std::string method;
    std::string text;
  };
  struct DelayedDestroy {
    double due = 0.0;
    Ref<Object> object;
  };
  struct Inbox {
    std::mutex mutex;
    std::deque<NativeMessage> messages;
    std::vector<std::function<void()>> actions;
    std::vector<std::pair<LogType, std::string>> logs;
  };
  enum class AppMessage { Focus, Pause };

  // The frame's parts (engine.cpp).
  void AdvanceClocks(double realDelta);
  void DeliverApplicationMessages();
  void DrainInbox();
  void StartPass();
  void FixedSteps();
  void RunPass(std::vector<MonoBehaviour*>& list, void (MonoBehaviour::*callback)());
  void DueDelayedDestroys();
  void Quit();

  // Objects (engine_objects.cpp).
  static std::vector<GameObject*> PreOrder(GameObject& root);
  static MonoBehaviour* BehaviourOf(Component* component);  // nullptr for other components
  // Runs `body` with Awake deferred, then `wake` with nothing deferred; components that `wake`
  // left asleep go back to an outer deferral.
  void WithDeferredAwake(const std::function<void()>& body,
                         const std::function<void(std::vector<Ref<Component>>&)>& wake);
  void Wake(GameObject& root);
  void WakeLeftovers(std::vector<Ref<Component>>& deferred);
  SceneRecord* SceneOf(const GameObject& go) const;
  void WakeComponent(MonoBehaviour& behaviour);
  // Adds the behaviour to the lists of the frame and application callbacks it overrides.
  void Enlist(MonoBehaviour& behaviour);
  void ApplyActivation(GameObject& root);
  void Sweep();
  void KillTree(GameObject& root);
  void KillObject(GameObject& go);  // one object of a dying tree: its callbacks, its handles
  void KillComponent(MonoBehaviour& behaviour);
  void KillComponentOnly(Component& component);
  void Bury(GameObject& go);
  void FlushGraveyard();
  void DropBuriedRoots(SceneRecord& scene);
  SceneRecord* CreationScene();
  SceneRecord* RecordOf(int32_t handle);
  void RemoveRoot(GameObject& go);
  bool IsEligible(const MonoBehaviour& b) const;

  // Scenes (engine_scenes.cpp).
  SceneRecord* NewSceneRecord(std::string name, int32_t buildIndex, SceneRecord::Kind kind);
  void ProcessSceneRequests();
  void BuildScene(int32_t buildIndex, LoadSceneMode mode,
                  const std::shared_ptr<AsyncOperation>& op);
  void UnloadScene(SceneRecord& record);
  void DeliverNativeMessage(const NativeMessage& message);

  // First, so that it goes last (what the other members free goes to the heap: by then the
  // engine no longer runs).
  ObjectMemory objectMemory_;
  EngineConfig config_;
  std::thread::id mainThread_;
  bool isPlaying_ = true;
  bool quitDone_ = false;
  int32_t nextInstanceId_ = 1;
  uint64_t structureVersion_ = 0;

  TimeState time_;
  ApplicationState app_;
  InputInjector input_;
  ScreenState screen_;
  XorShift128 random_;
  CoroutineScheduler coroutines_;
  std::unique_ptr<PlayerPrefsStore> prefs_;
  std::unique_ptr<base::SealingKeys> sealingKeys_;
  std::unique_ptr<ResourceStore> resources_;
  std::vector<base::Event<>> hooks_;
  std::vector<std::pair<AppMessage, bool>> appMessages_;
  bool focused_ = true;
  bool paused_ = false;

  // The live game objects, in no order (each knows its place); their components belong to them.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<int32_t, std::unique_ptr<Object>> assets_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool passListsDirty_ = false;

  // The passes, in id order.
  std::vector<MonoBehaviour*> fixedUpdate_;
  std::vector<MonoBehaviour*> update_;
  std::vector<MonoBehaviour*> lateUpdate_;
  std::vector<MonoBehaviour*> pauseListeners_;
  std::vector<MonoBehaviour*> focusListeners_;
  std::vector<MonoBehaviour*> quitListeners_;
  std::vector<MonoBehaviour*> pendingStart_;
  std::vector<MonoBehaviour*> startBatch_;  // StartPass's, empty between passes

  // Deferred Awake inside builders and factories.
  int32_t deferDepth_ = 0;
  int32_t prototypeDepth_ = 0;
  std::vector<Ref<Component>> deferred_;
  SceneRecord* buildingScene_ = nullptr;

  std::vector<Ref<Object>> marked_;
  std::vector<DelayedDestroy> delayed_;

  // Scenes: loaded ones in load order, then the kept scene and the prototypes' store.
  std::vector<SceneDef> sceneDefs_;
  std::vector<std::unique_ptr<SceneRecord>> scenes_;
  std::unique_ptr<SceneRecord> keptScene_;
  std::unique_ptr<SceneRecord> prototypes_;
  int32_t nextSceneHandle_ = 1;
  int32_t activeScene_ = 0;
  std::vector<SceneRequest> sceneRequests_;
  int32_t simulatedLoadFrames_ = 1;
  base::Event<Scene, LoadSceneMode> sceneLoaded_;
  base::Event<Scene> sceneUnloaded_;
  base::Event<Scene, Scene> activeSceneChanged_;

  struct PrefabFactoryEntry {
    std::function<Ref<GameObject>()> make;
    const std::type_info* statelessSource = nullptr;
  };
  std::unordered_map<std::string, PrefabFactoryEntry> prefabFactories_;
  std::unordered_map<std::string, Ref<Prefab>> prefabs_;

  Inbox inbox_;
  int32_t logDepth_ = 0;

  std::unordered_map<std::type_index, std::shared_ptr<void>> locals_;
  // Unique in the process (never 0), and renewed before the locals go, so that no remembered
  // slot outlives them.
  uint64_t localsNumber_ = NextLocalsNumber();
  static uint64_t NextLocalsNumber();
};

}  // namespace platform::engine
