#include "platform/phone/sdl/blend_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::phone::sdl {
namespace {

constexpr uint32_t kLanes = 0x00ff00ffu;

bool WholeByte(uint32_t mask, uint8_t shift) {
  return mask == 0 || (shift % 8 == 0 && (mask >> shift) == 0xffu);
}

// SDL's DRAW_MUL: a product of two bytes over 255, rounded down.
uint32_t Mul255(uint32_t a, uint32_t b) { return a * b / 255; }

// Both 16-bit lanes of `x` (each at most 255 x 255) over 255, rounded down: exact in that range.
uint32_t LanesOver255(uint32_t x) {
  return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// The loop in AVX2 where the processor has it (a third of the time of the SSE2 one at 1152 x 648).
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define BLEND_FILL_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef BLEND_FILL_CLONES
#define BLEND_FILL_CLONES
#endif

// SDL keeps a 32-bit surface's rows on 4-byte boundaries: its pixels are read as words, a row at
// a time (a plain loop over them, which the compiler vectorises).
BLEND_FILL_CLONES void BlendRows(uint8_t* base, int pitch, const SDL_Rect& area, uint32_t keep,
                                 uint32_t over, uint32_t channels) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row =
        reinterpret_cast<uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch) + area.x;
    uint32_t* const end = row + area.w;
    for (; row != end; ++row) {
      const uint32_t p = *row;
      const uint32_t even = LanesOver255((p & kLanes) * keep);
      const uint32_t odd = LanesOver255(((p >> 8) & kLanes) * keep);
      *row = ((even | (odd << 8)) + over) & channels;
    }
  }
}
#undef BLEND_FILL_CLONES

}  // namespace

bool BlendFillSurface(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
  if (surface == nullptr || surface->pixels == nullptr || surface->format == nullptr) return false;
  const SDL_PixelFormat& f = *surface->format;
  if (f.BytesPerPixel != 4 || !WholeByte(f.Rmask, f.Rshift) || !WholeByte(f.Gmask, f.Gshift) ||
      !WholeByte(f.Bmask, f.Bshift) || !WholeByte(f.Amask, f.Ashift) || f.Rmask == 0 ||
      f.Gmask == 0 || f.Bmask == 0) {
    return false;
  }
  SDL_Rect area;
  if (!SDL_IntersectRect(&rect, &surface->clip_rect, &area)) return true;
  // As SDL does: the colour premultiplied by its alpha, what lies under kept by the rest; a
  // byte that is no channel ends 0, an alpha channel blends as the colours do.
  const uint32_t a = color.a;
  const uint32_t keep = 255 - a;
  uint32_t over = (Mul255(color.r, a) << f.Rshift) | (Mul255(color.g, a) << f.Gshift) |
                  (Mul255(color.b, a) << f.Bshift);
  if (f.Amask != 0) over |= a << f.Ashift;
  const uint32_t channels = f.Rmask | f.Gmask | f.Bmask | f.Amask;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return false;
  BlendRows(static_cast<uint8_t*>(surface->pixels), surface->pitch, area, keep, over, channels);
  if (locked) SDL_UnlockSurface(surface);
  return true;
}

bool BlendFillTarget(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color color) {
  if (renderer == nullptr || SDL_GetRenderTarget(renderer) != nullptr) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
      std::strcmp(info.name, "software") != 0) {
    return false;
  }
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  if (window == nullptr) return false;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  if (sx != 1.0f || sy != 1.0f || lw != 0 || lh != 0) return false;
  if (!(rect.w > 0) || !(rect.h > 0)) return true;
  // Whole pixels as the software renderer takes a rectangle: each number cut toward zero.
  const float far = 1 << 24;
  SDL_Rect r{static_cast<int>(std::clamp(rect.x, -far, far)),
             static_cast<int>(std::clamp(rect.y, -far, far)),
             std::max(1, static_cast<int>(std::min(rect.w, far))),
             std::max(1, static_cast<int>(std::min(rect.h, far)))};
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  r.x += viewport.x;
  r.y += viewport.y;
  SDL_Rect clip = viewport;
  if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
    SDL_Rect set;
    SDL_RenderGetClipRect(renderer, &set);
    set.x += viewport.x;
    set.y += viewport.y;
    if (!SDL_IntersectRect(&viewport, &set, &clip)) return true;
  }
  SDL_Rect area;
  if (!SDL_IntersectRect(&r, &clip, &area)) return true;
  // What the renderer queued lies under the rectangle: drawn first.
  if (SDL_RenderFlush(renderer) != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  const SDL_Rect whole = surface->clip_rect;
  SDL_SetClipRect(surface, nullptr);
  const bool drew = BlendFillSurface(surface, area, color);
  SDL_SetClipRect(surface, &whole);
  return drew;
}

}  // namespace platform::phone::sdl
