/*
 * Records drawing calls as plain commands and replays them in order on an SDL renderer. The
 * recording methods append to one command vector; geometry also goes into shared vertex and index
 * arrays, which its command refers to by offset and count. Play walks the commands while tracking
 * the last clip rectangle, and can leave out calls whose bounds the caller's predicate accepts.
 * Textures are held as bare pointers and not freed here, so they must still exist when the list is
 * played.
 */
#include "platform/phone/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/phone/sdl/blend_fill.h"

namespace platform::phone::sdl {
namespace {

// Keeps pixel bounds within int whatever a float holds.
constexpr float kFarPixels = 1 << 24;

// NaN would pass through the clamp, and converting it to int is undefined, so non-finite values
// become 0 first. Floor rounds down for negatives too: -3.5 gives -4.
int FloorPixel(float v) {
  return std::isfinite(v) ? static_cast<int>(std::floor(std::clamp(v, -kFarPixels, kFarPixels)))
                          : 0;
}
int CeilPixel(float v) {
  return std::isfinite(v) ? static_cast<int>(std::ceil(std::clamp(v, -kFarPixels, kFarPixels))) : 0;
}

SDL_FRect ToFloat(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
          static_cast<float>(r.h)};
}

// For x from 10.2 to 20.5, left is 10 - 1 = 9 and the right edge 21 + 1 = 22, so the width is 13.
SDL_Rect TouchedAround(float x0, float y0, float x1, float y1) {
  const int left = FloorPixel(x0) - 1, top = FloorPixel(y0) - 1;
  return {left, top, CeilPixel(x1) + 1 - left, CeilPixel(y1) + 1 - top};
}

}  // namespace

DrawList::Command DrawList::CommandAt(Kind kind, const SDL_FRect& rect, SDL_Color color) {
  Command c;
  c.kind = kind;
  c.r = color.r, c.g = color.g, c.b = color.b, c.a = color.a;
  c.x = rect.x, c.y = rect.y, c.w = rect.w, c.h = rect.h;
  return c;
}

void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawList::SetClip(const SDL_Rect& rect) {
  commands_.push_back(CommandAt(Kind::Clip, ToFloat(rect)));
}

void DrawList::Fill(SDL_BlendMode mode, SDL_Color color, const SDL_FRect& rect) {
  Command c = CommandAt(Kind::Fill, rect, color);
  c.mode = mode;
  commands_.push_back(c);
}

// The offsets are taken before the arrays grow. Indices stay relative to the command's own
// vertices: after a shape of 4 vertices the next has firstVertex 4, yet its indices still count
// from 0, because Play hands SDL a pointer already moved to firstVertex.
void DrawList::Geometry(SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices) {
  Command c;
  c.kind = Kind::Geometry;
  c.mode = mode;
  c.firstVertex = static_cast<uint32_t>(vertices_.size());
  c.vertexCount = static_cast<uint32_t>(vertices.size());
  c.firstIndex = static_cast<uint32_t>(indices_.size());
  c.indexCount = static_cast<uint32_t>(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  commands_.push_back(c);
}

void DrawList::Copy(SDL_Texture* texture, uint8_t alpha, const SDL_Rect& dst) {
  Command c = CommandAt(Kind::Copy, ToFloat(dst));
  c.texture = texture;
  c.a = alpha;
  commands_.push_back(c);
}

void DrawList::CopyTinted(SDL_Texture* texture, SDL_Color tint, const SDL_FRect& dst) {
  Command c = CommandAt(Kind::CopyTinted, dst, tint);
  c.texture = texture;
  commands_.push_back(c);
}

void DrawList::Dim(SDL_Color color, const SDL_FRect& rect) {
  Command c = CommandAt(Kind::Dim, rect, color);
  // Used only when Play falls back to SDL's fill; an opaque colour hides what is under it, so it
  // needs no blending.
  c.mode = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  commands_.push_back(c);
}

SDL_Rect DrawList::Bounds(const Command& c) const {
  if (c.kind != Kind::Geometry) return TouchedAround(c.x, c.y, c.x + c.w, c.y + c.h);
  if (c.vertexCount == 0) return {0, 0, 0, 0};
  // The box starts inside out, so the first vertex within the range sets all four edges.
  float x0 = kFarPixels, y0 = kFarPixels, x1 = -kFarPixels, y1 = -kFarPixels;
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    const SDL_FPoint& p = vertices_[c.firstVertex + i].position;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return TouchedAround(x0, y0, x1, y1);
}

void DrawList::Play(SDL_Renderer* renderer,
                    const std::function<bool(const SDL_Rect&)>& skip) const {
  // A clip already set on the renderer is not read: until the first Clip command the bounds stay
  // uncut, which only asks `skip` about more pixels.
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
  for (const Command& c : commands_) {
    // Clip commands run whatever `skip` would say, since the calls after them depend on the
    // renderer's clip.
    if (c.kind == Kind::Clip) {
      const SDL_Rect r{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                       static_cast<int>(c.h)};
      SDL_RenderSetClipRect(renderer, &r);
      // An empty rectangle must count as no clip here; cutting bounds to it would leave out every
      // call that follows.
      clipped = r.w > 0 && r.h > 0;
      clip = r;
      continue;
    }
    if (skip) {
      SDL_Rect touched = Bounds(c);
      if (clipped && !SDL_IntersectRect(&touched, &clip, &touched)) continue;
      if (touched.w <= 0 || touched.h <= 0 || skip(touched)) continue;
    }
    const SDL_FRect f{c.x, c.y, c.w, c.h};
    switch (c.kind) {
      case Kind::Clip:
        break;
      case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, c.mode);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &f);
        break;
      case Kind::Geometry:
        SDL_SetRenderDrawBlendMode(renderer, c.mode);
        SDL_RenderGeometry(renderer, nullptr, vertices_.data() + c.firstVertex,
                           static_cast<int>(c.vertexCount), indices_.data() + c.firstIndex,
                           static_cast<int>(c.indexCount));
        break;
      case Kind::Copy: {
        SDL_SetTextureAlphaMod(c.texture, c.a);
        const SDL_Rect d{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                         static_cast<int>(c.h)};
        SDL_RenderCopy(renderer, c.texture, nullptr, &d);
        break;
      }
      case Kind::CopyTinted:
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_RenderCopyF(renderer, c.texture, nullptr, &f);
        break;
      case Kind::Dim:
        // A refusal draws nothing, so the fallback cannot blend twice. KeptPixels::Take plays onto
        // a texture, where BlendFillTarget refuses and this fallback does the fill.
        if (!BlendFillTarget(renderer, f, {c.r, c.g, c.b, c.a})) {
          SDL_SetRenderDrawBlendMode(renderer, c.mode);
          SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
          // Matches BlendFillTarget, which draws nothing for a width or height that is not above
          // zero.
          if (f.w > 0 && f.h > 0) SDL_RenderFillRectF(renderer, &f);
        }
        break;
    }
  }
}

// SDL_Vertex has no comparison of its own, so vertices are compared as bytes, after the size check
// that keeps memcmp within both arrays. Vertices at 0.0 and -0.0 therefore count as different.
bool DrawList::operator==(const DrawList& other) const {
  return commands_ == other.commands_ && indices_ == other.indices_ &&
         vertices_.size() == other.vertices_.size() &&
         (vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                           vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace platform::phone::sdl
