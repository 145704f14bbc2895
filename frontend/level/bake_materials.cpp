/*
 * Keeps one set of bake materials per engine, registered by Awake and handed out by Get.
 */
#include "frontend/level/bake_materials.h"

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using platform::engine::Material;
using platform::engine::Ref;
using platform::engine::Shader;

namespace {
struct BakeMaterialsState {
  Ref<BakeMaterials> instance;
};
}  // namespace

Ref<BakeMaterials> BakeMaterials::Get() {
  BakeMaterialsState& state = platform::engine::EngineLocal<BakeMaterialsState>::Get();
  if (state.instance) return state.instance;
  // An instance may exist whose Awake has not registered it yet, so the scene is searched before a
  // new one is made.
  if (Ref<BakeMaterials> found = Object::FindObjectOfType<BakeMaterials>(true)) return found;
  Ref<BakeMaterials> made =
      platform::engine::GameObject::Create("BakeMaterials")->AddComponent<BakeMaterials>();
  return made;
}

void BakeMaterials::Awake() {
  BakeMaterialsState& state = platform::engine::EngineLocal<BakeMaterialsState>::Get();
  // A later instance leaves before it can replace the registered one or create materials.
  if (state.instance && state.instance.get() != this) {
    Object::Destroy(Ref<Object>(gameObject()));
    return;
  }
  state.instance = Ref<BakeMaterials>(this);
  Object::DontDestroyOnLoad(Ref<Object>(gameObject()));
  // Only empty slots get a default, so materials assigned beforehand are kept.
  if (!bandMaterial) bandMaterial = Material::Create(Shader::Find("Sprites/Default"));
  if (!quadMaterial) quadMaterial = Material::Create(Shader::Find("Sprites/Default"));
  if (!areaMaterial) areaMaterial = Material::Create(Shader::Find("Sprites/Default"));
}

void BakeMaterials::OnDestroy() {
  BakeMaterialsState& state = platform::engine::EngineLocal<BakeMaterialsState>::Get();
  // A surplus instance is destroyed too, and must not clear the entry of the one that stays.
  if (state.instance.get() == this) state.instance = nullptr;
}

}  // namespace frontend
