#pragma once

// A loaded scene, as a small value that names the engine's record of it.
//
//   Scene s = SceneManager::GetActiveScene();
//   for (const Ref<GameObject>& root : s.GetRootGameObjects()) { ... }

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/ref.h"

namespace platform::engine {

class GameObject;

// The engine's record of one scene.
struct SceneRecord {
  enum class Kind { Normal, Kept, Prototypes };
  int32_t handle = 0;
  std::string name;
  int32_t buildIndex = -1;
  Kind kind = Kind::Normal;
  bool isLoaded = true;
  std::vector<GameObject*> roots;  // in order
  std::size_t buriedRoots = 0;     // how many of `roots` wait for the flush to leave
};

class Scene {
 public:
  Scene() = default;
  explicit Scene(int32_t handle) : handle_(handle) {}

  int32_t handle() const { return handle_; }
  // A scene that exists (loaded or not); the default scene is invalid.
  bool IsValid() const;
  bool isLoaded() const;
  std::string name() const;
  int32_t buildIndex() const;
  int32_t rootCount() const;
  std::vector<Ref<GameObject>> GetRootGameObjects() const;

  friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

 private:
  const SceneRecord* record() const;
  int32_t handle_ = 0;
};

}  // namespace platform::engine
