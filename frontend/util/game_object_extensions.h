#pragma once

// A game object's component of type T, added first when it has none.
//
//   auto group = GameObjectExtensions::GetOrAddComponent<CanvasGroup>(panel);

#include "platform/engine/core/game_object.h"

namespace frontend {

class GameObjectExtensions {
 public:
  template <class T>
  static platform::engine::Ref<T> GetOrAddComponent(
      const platform::engine::Ref<platform::engine::GameObject>& go) {
    platform::engine::Ref<T> found = go->template GetComponent<T>();
    if (!found.IsEmptyReference()) return found;
    return go->template AddComponent<T>();
  }
};

}  // namespace frontend
