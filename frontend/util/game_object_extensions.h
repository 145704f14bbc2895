#pragma once

// A game object's component of type T, added first when it has none; and an object shown or
// hidden when it is there.
//
//   auto group = GameObjectExtensions::GetOrAddComponent<CanvasGroup>(panel);
//   SetActive(badge, false);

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

// Shows or hides an object; an empty reference (a part the prefab lacks) is left alone.
inline void SetActive(const platform::engine::Ref<platform::engine::GameObject>& object,
                      bool active) {
  if (object) object->SetActive(active);
}

}  // namespace frontend
