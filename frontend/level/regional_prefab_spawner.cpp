/*
 * Runs each spawn as a coroutine that waits until the SDK has located the player, picks the
 * prefab, replaces the earlier instance and then, if asked, hands parts of the new one to other
 * objects. The list of instances is what links one spawn to the next: it is emptied and refilled
 * with at most one entry.
 */
#include "frontend/level/regional_prefab_spawner.h"

#include <string>

#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

void RegionalPrefabSpawner::Start() { Spawn(); }

void RegionalPrefabSpawner::Spawn() { StartCoroutine(SpawnRoutine(), "RegionalPrefabSpawner"); }

Ref<platform::engine::Prefab> RegionalPrefabSpawner::GetPrefab() const {
  // An overseas player still gets the default prefab when no overseas one is set.
  return PlatformHelpers::IsOverseas() && overseasPrefab ? overseasPrefab : defaultPrefab;
}

platform::engine::IEnumerator RegionalPrefabSpawner::SpawnRoutine() {
  if (!QuorvelSdkReceiver::IsLocated()) {
    // Made before the wait: a lambda kept across it would sit in the coroutine's frame, a member
    // of a type without linkage that GCC refuses inside a combined batch.
    const platform::engine::WaitUntil located([] { return QuorvelSdkReceiver::IsLocated(); });
    co_await located;
  }
  // Chosen after the wait, as the region is not settled before it. Nothing below suspends, so two
  // spawns that waited together still leave one instance. With no prefab the routine ends here and
  // the earlier instance stays.
  const Ref<platform::engine::Prefab> prefab = GetPrefab();
  if (!prefab) co_return;
  Ref<platform::engine::Transform> parent;
  if (parentToSelf) {
    parent = transform();
  } else {
    // Null when this object has no parent, which puts the instance at the scene root.
    parent = transform()->parent();
  }
  // A spawn again (the level's ending spawns every piece again) replaces the piece: the earlier
  // instance would stay beside the new one, the piece twice in the scene.
  for (const Ref<GameObject>& earlier : instances_) {
    if (earlier) Object::Destroy(Ref<Object>(earlier));
  }
  instances_.clear();
  Ref<GameObject> instance = Object::Instantiate(prefab->As<GameObject>(), parent);
  if (!instance) co_return;
  instance->SetActive(active);
  instances_.push_back(instance);
  if (bindReferences) Bind(instance);
}

void RegionalPrefabSpawner::Bind(const Ref<GameObject>& instance) {
  for (const PrefabBinding& binding : bindings) {
    Ref<platform::engine::Transform> holder = instance->transform();
    if (!binding.path.empty()) {
      holder = instance->transform()->Find(binding.path);
      if (!holder) {
        platform::engine::Debug::LogError(std::string(kNoPathLog) + binding.path);
        continue;
      }
    }
    Ref<Object> value;
    std::string valueType;
    // An object named by a path needs no type name. With an empty path the component is still
    // looked up on the root, and its game object is taken.
    if (binding.asGameObject && !binding.path.empty()) {
      value = Ref<Object>(holder->gameObject());
      valueType = "GameObject";
    } else {
      const Ref<platform::engine::Component> component =
          holder->gameObject()->GetComponent(binding.typeName);
      if (!component) {
        platform::engine::Debug::LogError(std::string(kNoComponentLog) + binding.typeName);
        continue;
      }
      if (binding.asGameObject) {
        value = Ref<Object>(component->gameObject());
        valueType = "GameObject";
      } else {
        value = Ref<Object>(component);
        valueType = std::string(component->GetTypeName());
      }
    }
    for (const PrefabBindingMember& member : binding.members) {
      auto* target = dynamic_cast<SettableFields*>(member.target.get());
      if (target == nullptr) continue;
      for (const SettableFields::Field& field : target->SettableFieldTable()) {
        // The type must match exactly by name, so a field listed under a base type does not take a
        // derived component. When no field fits, the member is passed over without a log.
        if (field.type != valueType) continue;
        if (!member.fieldName.empty() && field.name != member.fieldName) continue;
        field.set(value);
        break;
      }
    }
  }
}

}  // namespace frontend
