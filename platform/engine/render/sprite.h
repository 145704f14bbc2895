#pragma once

// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites of the
// resources folder are PNG files (`Resources::Load<Sprite>("Icons/coin")` reads
// data/Icons/coin.png once: the whole texture, pivot at the centre, 100 pixels per unit).
//
//   Ref<Sprite> s = Sprite::Create(texture, Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f);
//   Bounds b = s->bounds();                     // 0.64 x 0.64 units around the pivot

#include <string>
#include <string_view>

#include "platform/engine/core/bounds.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector4.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

class Sprite final : public Object {
 public:
  // `pivot` is relative to the rect (0..1); `border` (left, bottom, right, top) in pixels is what
  // a sliced image keeps unstretched.
  static Ref<Sprite> Create(Ref<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100.0f, Vector4 border = {});
  // Resources::Load<Sprite>: <path>.png under the resources folder.
  static Ref<Sprite> LoadResource(const std::string& path);

  std::string_view GetTypeName() const override { return "Sprite"; }
  const Ref<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // In pixels from the rect's lower-left corner.
  Vector2 pivot() const { return {rect_.width * pivot_.x, rect_.height * pivot_.y}; }
  Vector2 normalizedPivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border() const { return border_; }
  // In world units around the pivot.
  Bounds bounds() const;

 private:
  Sprite(Ref<Texture2D> texture, Rect rect, Vector2 pivot, float ppu, Vector4 border);
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace platform::engine
