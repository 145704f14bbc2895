#pragma once

// The outline that a window renderer draws around a UI image's opaque pixels, driven by the
// image's material. The material's properties (names below) are the pass's whole input:
// - kEnabled (float): 1 draws the outline, anything below 0.5 draws the image alone;
// - kColor (colour): the outline's colour (its alpha scales the outline's);
// - kWidth (float): how far the outline reaches past the opaque pixels, in sprite pixels;
// - kSpriteSize (vector: width, height): the size of the image's sprite in pixels, which turns
//   the width into texels of the texture the image draws (a sprite may be drawn from a texture
//   of another resolution);
// - kBorder (float): how far the image's component grew the image's rectangle to make room for
//   the outline; the pass reads nothing from it (the rectangle is already grown when it draws).
//
// The outline is the image's alpha dilated by the width (a disc of that radius), in the
// outline's colour, drawn under the image over the image's rectangle grown by the width on each
// side. Outline only makes that picture; a renderer caches it per image and settings.
//
//   material->SetFloat(SpriteOutlinePass::kEnabled, 1.0f);
//   if (auto settings = SpriteOutlinePass::Of(material.get())) { ... }
//   SpriteOutlinePass::Picture outline = SpriteOutlinePass::Outline(pixels, w, h, area, r, c);

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/render/material.h"

namespace platform::engine {

class SpriteOutlinePass {
 public:
  static constexpr const char* kShader = "UI/Sprite Outline";
  static constexpr const char* kEnabled = "_OutlineEnabled";
  static constexpr const char* kWidth = "_OutlineWidth";
  static constexpr const char* kBorder = "_OutlineBorder";
  static constexpr const char* kColor = "_OutlineColor";
  static constexpr const char* kSpriteSize = "_OutlineSpriteSize";
  // The widest outline drawn, in texels: beyond it the pass would cost more than any image of
  // the game needs (a wider one is drawn this wide).
  static constexpr int32_t kMaxRadius = 32;
  // The largest picture made, in texels a side; a larger image is drawn without its outline.
  static constexpr int32_t kMaxSide = 4096;

  struct Settings {
    Color color;
    float width = 0.0f;  // sprite pixels
    Vector2 spriteSize;  // sprite pixels; zero where the material holds none
  };

  // What the material asks for, when it asks for a visible outline: enabled, a positive width
  // and a colour that is not fully transparent.
  static std::optional<Settings> Of(const Material* material);

  // The radius in texels of an outline of `width` sprite pixels on an image drawing
  // `texelsWide` texels of a sprite `spriteWide` pixels wide (0: the texels are the sprite's
  // pixels), at most kMaxRadius; 0 for what is not a positive finite width.
  static int32_t RadiusTexels(float width, float spriteWide, int32_t texelsWide);

  // Rows from the bottom, as a Texture2D keeps them.
  struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Color32> pixels;
  };
  // The area [x, x + w) x [y, y + h) of a `width` x `height` picture (rows from the bottom),
  // clamped to it, grown by `radius` on each side: each pixel the outline's colour with the alpha
  // of the most opaque area pixel within `radius` of it, times the colour's alpha. Empty for an
  // empty area, a pixel count that does not match, or a result beyond kMaxSide.
  static Picture Outline(const std::vector<Color32>& pixels, int32_t width, int32_t height,
                         int32_t x, int32_t y, int32_t w, int32_t h, int32_t radius, Color32 color);
};

}  // namespace platform::engine
