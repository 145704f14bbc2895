/*
 * Answers each Scene query by looking up the engine's record from the handle at call time, so a
 * stale Scene gives false, an empty name, -1 or 0.
 */
#include "platform/engine/core/scene.h"

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace platform::engine {

// Handle 0 is the default Scene and returns before the engine is asked.
const SceneRecord* Scene::record() const {
  return handle_ == 0 ? nullptr : Engine::current().FindScene(handle_);
}

bool Scene::IsValid() const { return record() != nullptr; }

bool Scene::isLoaded() const {
  const SceneRecord* r = record();
  return r != nullptr && r->isLoaded;
}

std::string Scene::name() const {
  const SceneRecord* r = record();
  return r != nullptr ? r->name : std::string();
}

int32_t Scene::buildIndex() const {
  const SceneRecord* r = record();
  return r != nullptr ? r->buildIndex : -1;
}

int32_t Scene::rootCount() const {
  const SceneRecord* r = record();
  return r != nullptr ? static_cast<int32_t>(r->roots.size()) : 0;
}

// Returns a copy, so creating or destroying roots while iterating does not disturb the caller's
// loop.
std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
  std::vector<Ref<GameObject>> roots;
  if (const SceneRecord* r = record()) {
    for (GameObject* go : r->roots) roots.emplace_back(go);
  }
  return roots;
}

}  // namespace platform::engine
