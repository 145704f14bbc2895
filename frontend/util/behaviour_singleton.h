#pragma once

// The base of front-end managers that live as engine components and are reached by type.
//
//   class PromiseTimerUpdater final : public BehaviourSingleton<PromiseTimerUpdater> {
//    public:
//     ENGINE_COMPONENT(PromiseTimerUpdater);
//   };
//   Ref<PromiseTimerUpdater> updater = PromiseTimerUpdater::Instance();   // found or created
//   if (!updater) return;                                                // the application quits
//
// Instance hands out the stored manager; else the one the loaded scenes hold; else a new one on a
// new game object (named with a prefix and the type's name) kept across scene loads. Once
// OnApplicationQuit has run on a manager of the type, Instance hands out nothing (with a warning)
// until ClearQuitFlag runs. The state lives per type in the running engine, so each new engine
// starts afresh. A manager that overrides OnApplicationQuit calls this base's version.

#include <mutex>
#include <string>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

inline constexpr const char* kSingletonObjectPrefix = "(singleton) ";

template <class T>
class BehaviourSingleton : public platform::engine::MonoBehaviour {
 public:
  static platform::engine::Ref<T> Instance() {
    using namespace platform::engine;
    State& state = StateOfType();
    if (state.quitting) {
      Debug::LogWarning("BehaviourSingleton: the instance of '" + std::string(T::EngineTypeName()) +
                        "' was asked for while the application quits; handing out none");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (state.instance) return state.instance;
    state.instance = Object::FindObjectOfType<T>();
    if (Object::FindObjectsOfType<T>().size() > 1) {
      Debug::LogError("BehaviourSingleton: more than one instance is loaded; using the first");
      return state.instance;
    }
    if (state.instance) {
      Debug::Log("BehaviourSingleton: using the instance on " +
                 state.instance->gameObject()->name());
      return state.instance;
    }
    Ref<GameObject> go = GameObject::Create();
    Ref<T> created = go->AddComponent<T>();
    state.instance = created;
    go->SetName(kSingletonObjectPrefix + std::string(T::EngineTypeName()));
    Object::DontDestroyOnLoad(go);
    Debug::Log("BehaviourSingleton: no instance of '" + std::string(T::EngineTypeName()) +
               "' was loaded, so " + go->ToString() + " was created and kept across scene loads");
    return state.instance;
  }

  // The manager if one is there (stored or loaded), never a new one: for views that only show
  // what a manager does and must not make it before its owner does.
  static platform::engine::Ref<T> Existing() {
    State& state = StateOfType();
    if (state.quitting) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (state.instance) return state.instance;
    return platform::engine::Object::FindObjectOfType<T>();
  }

  // Keeps this manager's object across scene loads.
  void KeepAcrossScenes() {
    platform::engine::Object::DontDestroyOnLoad(
        platform::engine::Ref<platform::engine::Object>(this));
  }
  void ClearQuitFlag() { StateOfType().quitting = false; }
  // OnApplicationQuit has run on a manager of the type: Instance hands out nothing.
  static bool IsQuitting() { return StateOfType().quitting; }

 protected:
  void OnApplicationQuit() override { StateOfType().quitting = true; }

 private:
  struct State {
    platform::engine::Ref<T> instance;
    std::recursive_mutex lock;
    bool quitting = false;
  };
  static State& StateOfType() { return platform::engine::EngineLocal<State>::Get(); }
};

}  // namespace frontend
