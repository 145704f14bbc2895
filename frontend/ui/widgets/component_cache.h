#pragma once

// ComponentCache: keeps its object's rectangle transform, found once when the object wakes, so
// that a screen that asks for it every frame does not search for it every frame.
//
//   Ref<RectTransform> rect = go->GetComponent<ComponentCache>()->cached;
//
// Null when the object has none (it is not a UI object). Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class ComponentCache final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ComponentCache);

  platform::engine::Ref<platform::engine::RectTransform> cached;

 protected:
  void Awake() override;
};

}  // namespace frontend
