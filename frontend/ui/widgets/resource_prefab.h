#pragma once

// ResourcePrefab<T>: the base of a component that makes itself from its prefab among the
// resources: T names the path (T::kResourcePath), Create loads the prefab there and returns a new
// instance of it, awake, under the parent. Spawn is the same, for callers that read better so.
//
//   class NoticeBadge final : public ResourcePrefab<NoticeBadge> {
//    public:
//     ENGINE_COMPONENT(NoticeBadge);
//     static constexpr const char* kResourcePath = "UI/Widgets/NoticeBadge";
//   };
//   Ref<NoticeBadge> badge = NoticeBadge::Create(canvas->transform());
//
// Null, with an error in the log, when no prefab is registered at the path or it lacks a T.
// Main thread only.

#include <string>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"

namespace frontend {

template <class T>
class ResourcePrefab : public platform::engine::MonoBehaviour {
 public:
  static platform::engine::Ref<T> Create(
      platform::engine::Ref<platform::engine::Transform> parent = nullptr) {
    using platform::engine::Prefab;
    const std::string path = T::kResourcePath;
    const platform::engine::Ref<Prefab> prefab =
        platform::engine::PrefabRegistry::Contains(path)
            ? platform::engine::Resources::Load<Prefab>(path)
            : platform::engine::Ref<Prefab>();
    platform::engine::Ref<T> made;
    if (prefab) made = platform::engine::Object::Instantiate(prefab->As<T>(), std::move(parent));
    if (!made)
      platform::engine::Debug::LogError("ResourcePrefab: no prefab of the type at " + path);
    return made;
  }
  static platform::engine::Ref<T> Spawn(
      platform::engine::Ref<platform::engine::Transform> parent = nullptr) {
    return Create(std::move(parent));
  }
};

}  // namespace frontend
