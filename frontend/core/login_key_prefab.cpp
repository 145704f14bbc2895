#include "frontend/core/login_key_prefab.h"

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Resources;

Ref<GameObject> LoginKeyPrefab::Spawn() {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) return nullptr;
  const auto entry = Prefabs.find(login->AccountKey());
  if (entry == Prefabs.end()) return nullptr;
  const Ref<GameObject> prefab = Resources::Load<GameObject>(entry->second);
  if (!prefab) {
    platform::engine::Debug::LogWarning("LoginKeyPrefab: no prefab at '" + entry->second + "'");
    return nullptr;
  }
  return Object::Instantiate(prefab, Parent);
}

}  // namespace frontend
