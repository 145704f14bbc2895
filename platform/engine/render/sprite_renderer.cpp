/*
 * Turns the sprite and its transform into one textured quad for the renderer. The quad's corners
 * come from the same local box that bounds() converts to world space, so the two agree on the
 * sprite's extent.
 */
#include "platform/engine/render/sprite_renderer.h"

namespace platform::engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Renderer::bounds();
  return WorldBounds(sprite_->bounds());
}

bool SpriteRenderer::BuildDrawItem(DrawItem& item) const {
  if (!sprite_) return false;
  const Bounds local = sprite_->bounds();
  const Vector3 lo = local.min();
  const Vector3 hi = local.max();
  const Ref<Transform> t = transform();
  // Pixels become texture fractions: x = 64, width = 64 in a texture 256 wide spans 0.25 to 0.5.
  const Rect uvRect = sprite_->texture()
                          ? Rect(sprite_->rect().x / sprite_->texture()->width(),
                                 sprite_->rect().y / sprite_->texture()->height(),
                                 sprite_->rect().width / sprite_->texture()->width(),
                                 sprite_->rect().height / sprite_->texture()->height())
                          : Rect(0, 0, 1, 1);
  // Flipping swaps texture coordinates and leaves the corners alone, so the image mirrors inside
  // its box, not around an off-centre pivot.
  const float u0 = flipX ? uvRect.xMax() : uvRect.xMin();
  const float u1 = flipX ? uvRect.xMin() : uvRect.xMax();
  const float v0 = flipY ? uvRect.yMax() : uvRect.yMin();
  const float v1 = flipY ? uvRect.yMin() : uvRect.yMax();
  const Color32 c = color;
  item.kind = DrawKind::Sprite;
  item.texture = sprite_->texture();
  item.color = color;
  item.vertices = {{t->TransformPoint({lo.x, lo.y, 0}), c, {u0, v0}},
                   {t->TransformPoint({lo.x, hi.y, 0}), c, {u0, v1}},
                   {t->TransformPoint({hi.x, hi.y, 0}), c, {u1, v1}},
                   {t->TransformPoint({hi.x, lo.y, 0}), c, {u1, v0}}};
  // Two triangles share the diagonal from corner 0 (lower left) to corner 2 (upper right).
  item.indices = {0, 1, 2, 2, 3, 0};
  return true;
}

}  // namespace platform::engine
