#pragma once

// Draws a sprite at its transform, tinted and optionally flipped.
//
//   auto r = go->AddComponent<SpriteRenderer>();
//   r->SetSprite(Resources::Load<Sprite>("World/rock"));
//   r->color = Color(1, 1, 1, 0.5f);
//   Bounds b = r->bounds();                      // the sprite's box, in world space

#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sprite.h"

namespace platform::engine {

class SpriteRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(SpriteRenderer);
  const Ref<Sprite>& sprite() const { return sprite_; }
  void SetSprite(Ref<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  // The sprite's box in world space (a point at the position when there is no sprite).
  Bounds bounds() const override;
  bool BuildDrawItem(DrawItem& item) const override;

 private:
  Ref<Sprite> sprite_;
};

}  // namespace platform::engine
