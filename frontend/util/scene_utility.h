#pragma once

// Finds a component anywhere in the active scene, inactive objects included.
//
//   Ref<LevelHud> hud = SceneUtility::FindInActiveScene<LevelHud>(*this);
//
// The roots are searched in the scene's order, each with its whole subtree; the first root
// that holds a live T wins. When none does, one error names the caller's type and T (with the
// caller's object as the log line's context). An invalid active scene gives nothing, silently.

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/core/component.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

// The name a component type declares (ENGINE_COMPONENT), else the compiler's name for it.
template <class T>
std::string ComponentTypeName() {
  if constexpr (requires { T::EngineTypeName(); }) {
    return std::string(T::EngineTypeName());
  } else {
    return typeid(T).name();
  }
}

class SceneUtility {
 public:
  template <class T>
  static platform::engine::Ref<T> FindInActiveScene(const platform::engine::Component& caller) {
    using namespace platform::engine;
    const Scene scene = SceneManager::GetActiveScene();
    if (!scene.IsValid()) return nullptr;
    for (const Ref<GameObject>& root : scene.GetRootGameObjects()) {
      if (!root) continue;
      if (Ref<T> found = root->GetComponentInChildren<T>(true)) return found;
    }
    Debug::LogError(std::string(caller.GetTypeName()) + ": no component of type " +
                        ComponentTypeName<T>() + " in the active scene",
                    caller.gameObject());
    return nullptr;
  }
};

}  // namespace frontend
