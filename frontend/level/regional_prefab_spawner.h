#pragma once

// RegionalPrefabSpawner: puts a region's piece of a scene in place. Once the account SDK has
// located the player it instantiates the overseas prefab (overseas, when one is set) or the
// default prefab, under itself, its parent or the scene root, and can then hand objects of the
// new instance to fields of other objects of the scene. Each Spawn (its start, and each rebuild
// of the level it is under) makes a new instance in place of the one before, which goes.
//
// The fields it may set are the target's own table (SettableFields): each names a field and the
// type of object it holds, so nothing is found by reflection. A binding names a path below the
// instance (empty: its root), the type of component to take there (or its game object), and the
// targets with their field names (empty: the first field of the value's type).
//
//   RegionalPrefabSpawner* spawner = object->AddComponent<RegionalPrefabSpawner>().get();
//   spawner->defaultPrefab = Resources::Load<Prefab>("Level/HUD/Ranking");
//   spawner->bindReferences = true;
//   spawner->bindings.push_back({"Panel/Button", "Button", false, {{hud, "rankingButton"}}});
//
// A missing path or component is logged as an error and its binding skipped. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/level/level_child_animation.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"

namespace frontend {

// A component whose references a spawner may set, listed by name with the type each holds
// (an engine type name, "GameObject" for a game object).
class SettableFields {
 public:
  struct Field {
    std::string_view name;
    std::string_view type;
    std::function<void(const platform::engine::Ref<platform::engine::Object>&)> set;
  };
  virtual ~SettableFields() = default;
  virtual std::vector<Field> SettableFieldTable() = 0;
};

struct PrefabBindingMember {
  platform::engine::Ref<platform::engine::Object> target;
  std::string fieldName;
};

struct PrefabBinding {
  std::string path;
  // The engine type name of the component to take.
  std::string typeName;
  bool asGameObject = false;
  std::vector<PrefabBindingMember> members;
};

class RegionalPrefabSpawner final : public LevelChildAnimation {
 public:
  ENGINE_COMPONENT(RegionalPrefabSpawner);

  static constexpr const char* kNoPathLog = "RegionalPrefabSpawner: nothing at the path ";
  static constexpr const char* kNoComponentLog = "RegionalPrefabSpawner: no component of type ";

  platform::engine::Ref<platform::engine::Prefab> defaultPrefab;
  platform::engine::Ref<platform::engine::Prefab> overseasPrefab;
  bool parentToSelf = false;
  bool active = true;
  bool bindReferences = false;
  std::vector<PrefabBinding> bindings;

  void Spawn();
  void Restart() override { Spawn(); }
  platform::engine::Ref<platform::engine::Prefab> GetPrefab() const;
  // The instance in place (none before the first spawn, and none once it is destroyed).
  const std::vector<platform::engine::Ref<platform::engine::GameObject>>& Instances() const {
    return instances_;
  }

 protected:
  void Start() override;

 private:
  platform::engine::IEnumerator SpawnRoutine();
  void Bind(const platform::engine::Ref<platform::engine::GameObject>& instance);

  std::vector<platform::engine::Ref<platform::engine::GameObject>> instances_;
};

}  // namespace frontend
