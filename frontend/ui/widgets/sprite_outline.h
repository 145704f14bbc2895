#pragma once

// SpriteOutline: an outline around a UI image's opaque pixels, drawn by the window renderer's
// outline pass (platform::engine::SpriteOutlinePass) from the image's material. At start the image
// on the same object gets its own copy of its material (so the outline of one image leaves the
// others alone), the outline is switched on and the settings are written into the copy; the
// image's rectangle grows by the border around the target rectangle, in the sprite's pixels.
//
//   outline->outlineColor = Color(1, 0, 0, 1);
//   outline->outlineWidth = 3.0f;
//   outline->Refresh();                 // after a change of the settings
//
// The material's properties, by role: kEnabledProperty (1 while the outline shows),
// kWidthProperty, kColorProperty, kSpriteSizeProperty (the sprite's rectangle, width and height
// in pixels) and kBorderProperty. Own size = target size + (border, border) × (sprite width ÷
// target width); without a sprite, or with a target of no width, the image keeps the target's
// size. While the component is disabled the outline is off (a screen shows it on one image of
// several by enabling it there). Main thread only.

#include <string_view>

#include "platform/engine/core/color.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite_outline_pass.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class SpriteOutline final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpriteOutline);

  // The names the window renderer's outline pass reads.
  static constexpr std::string_view kEnabledProperty =
      platform::engine::SpriteOutlinePass::kEnabled;
  static constexpr std::string_view kWidthProperty = platform::engine::SpriteOutlinePass::kWidth;
  static constexpr std::string_view kBorderProperty = platform::engine::SpriteOutlinePass::kBorder;
  static constexpr std::string_view kColorProperty = platform::engine::SpriteOutlinePass::kColor;
  static constexpr std::string_view kSpriteSizeProperty =
      platform::engine::SpriteOutlinePass::kSpriteSize;

  platform::engine::Color outlineColor{1.0f, 1.0f, 0.0f, 1.0f};
  float outlineWidth = 2.0f;
  float borderWidth = 2.0f;
  platform::engine::Ref<platform::engine::RectTransform> targetRect;

  // Writes the colour, the width and the sprite's size into the image's material, then resizes.
  void Refresh();
  // The image's size from the target's and the border.
  void Resize();
  const platform::engine::Ref<platform::engine::Image>& image() const { return image_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::engine::Ref<platform::engine::Image> image_;
};

}  // namespace frontend
