#pragma once

// Places an object chosen by the signed-in account's type: when it starts, it looks the stored
// login result's account key up in Prefabs and instantiates the prefab at that resource path under
// Parent. Without a login result, or for an account key without an entry, nothing is placed.
//
//   auto spawner = go->AddComponent<LoginKeyPrefab>();
//   spawner->Prefabs["guest"] = "UI/GuestBadge";
//   spawner->Parent = badgeSlot->transform();

#include <string>

#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/transform.h"

namespace frontend {

class LoginKeyPrefab final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoginKeyPrefab);

  SerializableDictionary<std::string, std::string> Prefabs;
  platform::engine::Ref<platform::engine::Transform> Parent;

  // The placed object, or none.
  platform::engine::Ref<platform::engine::GameObject> Spawn();

 protected:
  void Start() override { Spawn(); }
};

}  // namespace frontend
