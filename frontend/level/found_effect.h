#pragma once

// FoundEffect: the short sign left where something buried was found: its sprite grows a little
// and fades out over `seconds` of the level's play (it holds while the level is paused), then the
// object destroys itself.
//
//   Ref<FoundEffect> effect = Object::Instantiate(prefab->As<FoundEffect>(), level->transform());
//   effect->seconds = 3.0f;  effect->SetSprite(sprite);
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"

namespace frontend {

class FoundEffect final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FoundEffect);

  float seconds = 1.0f;
  // Found on the object when not set.
  platform::engine::Ref<platform::engine::SpriteRenderer> spriteRenderer;

  void SetSprite(platform::engine::Ref<platform::engine::Sprite> sprite);

 protected:
  void Awake() override;
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};

}  // namespace frontend
