/*
 * Writes an outline's settings into one image's own material. Start finds the image and makes the
 * copy; until then image_ is null and the other methods do nothing. Refresh ends in Resize, which
 * is enough alone when only the border or the target changed.
 */
#include "frontend/ui/widgets/sprite_outline.h"

#include "platform/engine/core/vector2.h"
#include "platform/engine/render/material.h"

namespace frontend {

using platform::engine::Material;
using platform::engine::Ref;
using platform::engine::Vector2;

void SpriteOutline::Start() {
  image_ = GetComponent<platform::engine::Image>();
  if (!image_) return;
  // Its own copy: the default material is shared by every image.
  image_->SetMaterial(Material::Create(image_->material()));
  image_->material()->SetFloat(kEnabledProperty, 1.0f);
  // The settings as the scene gave them reach the copy at once.
  Refresh();
}

// An enable that comes before Start has no effect here, so Start switches the outline on itself.
void SpriteOutline::OnEnable() {
  if (image_) image_->material()->SetFloat(kEnabledProperty, 1.0f);
}

void SpriteOutline::OnDisable() {
  if (image_) image_->material()->SetFloat(kEnabledProperty, 0.0f);
}

void SpriteOutline::Refresh() {
  if (!image_) return;
  const Ref<Material> material = image_->material();
  material->SetColor(kColorProperty, outlineColor);
  material->SetFloat(kWidthProperty, outlineWidth);
  // Without a sprite the material keeps the size it last had.
  if (const auto& sprite = image_->sprite()) {
    const platform::engine::Rect r = sprite->rect();
    material->SetVector(kSpriteSizeProperty, {r.width, r.height, 0.0f, 0.0f});
  }
  image_->SetMaterialDirty();
  Resize();
}

void SpriteOutline::Resize() {
  if (!image_) return;
  const Ref<platform::engine::RectTransform> own = image_->rectTransform();
  if (targetRect && own) {
    const Vector2 target = targetRect->rect().size();
    const auto& sprite = image_->sprite();
    // A sprite 128 wide on a target 64 wide gives 2, so a border of 2 adds 4 to both width and
    // height.
    const float scale = sprite && target.x > 0.0f ? sprite->rect().width / target.x : 0.0f;
    own->SetSizeDelta(target + Vector2(borderWidth, borderWidth) * scale);
  }
  image_->material()->SetFloat(kBorderProperty, borderWidth);
}

}  // namespace frontend
