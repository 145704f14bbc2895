/*
 * Turns a material's outline properties into a picture of the outline, on the CPU. Of reads and
 * checks the settings, RadiusTexels converts their width to texels, and Outline dilates the alpha
 * of the image area by that radius. The three share no state; the caller passes each result on to
 * the next.
 */
#include "platform/engine/render/sprite_outline_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace platform::engine {

std::optional<SpriteOutlinePass::Settings> SpriteOutlinePass::Of(const Material* material) {
  // The comparisons here and below are negated so that NaN, which fails every comparison, is
  // refused too.
  if (material == nullptr || !(material->GetFloat(kEnabled) >= 0.5f)) return std::nullopt;
  Settings settings;
  settings.width = material->GetFloat(kWidth);
  settings.color = material->GetColor(kColor);
  const Vector4 size = material->GetVector(Shader::PropertyToID(kSpriteSize));
  settings.spriteSize = {size.x, size.y};
  if (!(settings.width > 0.0f) || !std::isfinite(settings.width)) return std::nullopt;
  if (!(settings.color.a > 0.0f)) return std::nullopt;
  return settings;
}

// Scales by the texture's resolution, then rounds to the nearest texel: width 3 on a sprite 100
// wide drawn from 50 texels is 1.5, giving 2. A width under half a texel gives 0. The cap comes
// before the rounding, so a huge product never reaches the integer conversion.
int32_t SpriteOutlinePass::RadiusTexels(float width, float spriteWide, int32_t texelsWide) {
  if (!(width > 0.0f) || !std::isfinite(width)) return 0;
  float texels = width;
  if (spriteWide > 0.0f && std::isfinite(spriteWide) && texelsWide > 0) {
    texels = width * static_cast<float>(texelsWide) / spriteWide;
  }
  if (!(texels > 0.0f)) return 0;
  return static_cast<int32_t>(std::lround(std::min(texels, static_cast<float>(kMaxRadius))));
}

SpriteOutlinePass::Picture SpriteOutlinePass::Outline(const std::vector<Color32>& pixels,
                                                      int32_t width, int32_t height, int32_t x,
                                                      int32_t y, int32_t w, int32_t h,
                                                      int32_t radius, Color32 color) {
  Picture out;
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return out;
  }
  // Clamping the far edge to no less than the near one keeps the sides from going negative: x =
  // -2, w = 5 leaves columns 0 to 2.
  const int32_t x0 = std::clamp(x, 0, width);
  const int32_t y0 = std::clamp(y, 0, height);
  const int32_t x1 = std::clamp(x + std::max(w, 0), x0, width);
  const int32_t y1 = std::clamp(y + std::max(h, 0), y0, height);
  const int32_t r = std::clamp(radius, 0, kMaxRadius);
  const int32_t aw = x1 - x0;
  const int32_t ah = y1 - y0;
  if (aw <= 0 || ah <= 0 || aw + 2 * r > kMaxSide || ah + 2 * r > kMaxSide) return out;
  out.width = aw + 2 * r;
  out.height = ah + 2 * r;

  // The disc as a half-width per row offset, then the dilation in two passes: the most opaque
  // pixel of each row span first (per row offset), so the disc costs one look per offset row.
  std::vector<int32_t> half(static_cast<std::size_t>(2 * r + 1));
  // For r = 2 the half-widths are 0, 1, 2, 1, 0. The small addend keeps a root that lands just
  // under a whole number from being floored one too low.
  for (int32_t dy = -r; dy <= r; ++dy) {
    half[static_cast<std::size_t>(dy + r)] =
        static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(r * r - dy * dy)) + 1e-4f));
  }
  // alpha of the area grown by r, zero outside it.
  const auto alphaAt = [&](int32_t ox, int32_t oy) -> uint8_t {
    const int32_t sx = ox - r;
    const int32_t sy = oy - r;
    if (sx < 0 || sy < 0 || sx >= aw || sy >= ah) return 0;
    return pixels[static_cast<std::size_t>(y0 + sy) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x0 + sx)]
        .a;
  };
  // rowMax[k][oy * W + ox]: the most opaque pixel of row oy within half[k] of ox.
  const std::size_t count = static_cast<std::size_t>(out.width) * out.height;
  std::vector<std::vector<uint8_t>> rowMax;
  // Rows with equal half-widths share one table: r = 2 needs three (0, 1, 2) for its five offsets.
  std::vector<int32_t> spans = half;
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  rowMax.reserve(spans.size());
  for (const int32_t span : spans) {
    std::vector<uint8_t> row(count, 0);
    for (int32_t oy = 0; oy < out.height; ++oy) {
      for (int32_t ox = 0; ox < out.width; ++ox) {
        uint8_t best = 0;
        // Nothing exceeds 255, so the scan can stop there.
        for (int32_t dx = -span; dx <= span && best < 255; ++dx) {
          best = std::max(best, alphaAt(ox + dx, oy));
        }
        row[static_cast<std::size_t>(oy) * out.width + ox] = best;
      }
    }
    rowMax.push_back(std::move(row));
  }
  // Every pixel gets the outline's colour, even where its alpha stays 0; the loop below writes
  // alpha alone.
  out.pixels.assign(count, Color32(color.r, color.g, color.b, 0));
  for (int32_t oy = 0; oy < out.height; ++oy) {
    for (int32_t ox = 0; ox < out.width; ++ox) {
      uint8_t best = 0;
      for (int32_t dy = -r; dy <= r && best < 255; ++dy) {
        const int32_t yy = oy + dy;
        if (yy < 0 || yy >= out.height) continue;
        const int32_t span = half[static_cast<std::size_t>(dy + r)];
        // The search always hits exactly, since spans holds every value of half; k is then the
        // index of that span's table.
        const auto k = static_cast<std::size_t>(std::lower_bound(spans.begin(), spans.end(), span) -
                                                spans.begin());
        best = std::max(best, rowMax[k][static_cast<std::size_t>(yy) * out.width + ox]);
      }
      // Adding 127 rounds to the nearest: alpha 100 under a colour alpha of 128 is 12927 / 255, so
      // 50.
      out.pixels[static_cast<std::size_t>(oy) * out.width + ox].a =
          static_cast<uint8_t>((static_cast<uint32_t>(best) * color.a + 127u) / 255u);
    }
  }
  return out;
}

}  // namespace platform::engine
