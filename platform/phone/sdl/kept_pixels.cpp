/*
 * Finds the pixels of a draw list that do not depend on their background and copies them into a
 * surface on request. Take plays the list twice on a private texture, compares the two results and
 * builds three tables: runs of kept pixels, their values in run order, and running counts of the
 * pixels not kept. Covers answers from the counts and Put from the runs and values, so both
 * describe the last Take.
 */
#include "platform/phone/sdl/kept_pixels.h"

#include <cstring>

#include "platform/phone/sdl/draw_list.h"

namespace platform::phone::sdl {
namespace {

// Larger targets are drawn as they come (the tables would be large).
constexpr int kMaxKeptSide = 8192;

}  // namespace

KeptPixels::~KeptPixels() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void KeptPixels::Clear() {
  holes_.clear();
  runs_.clear();
  values_.clear();
}

bool KeptPixels::Take(SDL_Renderer* renderer, const DrawList& list, int width, int height,
                      uint32_t format) {
  // Comes before any failure can return, so no pixels of an earlier list survive a failed Take.
  Clear();
  if (renderer == nullptr || width <= 0 || height <= 0 || width > kMaxKeptSide ||
      height > kMaxKeptSide || SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_FOURCC(format)) {
    return false;
  }
  // A texture belongs to the renderer that made it, so it is reused only while renderer, size and
  // format all match.
  if (texture_ != nullptr &&
      (owner_ != renderer || width_ != width || height_ != height || format_ != format)) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (texture_ == nullptr) {
    owner_ = renderer;
    width_ = width;
    height_ = height;
    format_ = format;
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture_ == nullptr) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const int pitch = width * 4;
  std::vector<uint32_t> under(count);
  std::vector<uint32_t> low(count), high(count);
  SDL_Texture* const target = SDL_GetRenderTarget(renderer);
  // Black at alpha 128 leaves 0 over 0 but 127 over 255, so that pixel is not kept; an opaque fill
  // gives the same value twice and is.
  for (const uint8_t byte : {uint8_t{0}, uint8_t{255}}) {
    std::memset(under.data(), byte, count * 4);
    std::vector<uint32_t>& out = byte == 0 ? low : high;
    // The chain stops at the first SDL failure; Play returns nothing, so the comma supplies true.
    // Reading back must precede restoring the target, as it reads the current one.
    const bool drawn = SDL_UpdateTexture(texture_, nullptr, under.data(), pitch) == 0 &&
                       SDL_SetRenderTarget(renderer, texture_) == 0 &&
                       (list.Play(renderer), true) &&
                       SDL_RenderReadPixels(renderer, nullptr, format, out.data(), pitch) == 0;
    SDL_SetRenderTarget(renderer, target);
    if (!drawn) return false;
  }
  // The extra row and column of zeros let rectangles at the top or left edge be looked up without
  // a special case.
  holes_.assign(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1), 0);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    int32_t* const above = holes_.data() + static_cast<std::size_t>(y) * (width + 1);
    int32_t* const here = above + (width + 1);
    int32_t inRow = 0;
    for (int x = 0; x < width; ++x) {
      const bool kept = low[row + x] == high[row + x];
      if (kept) {
        // A gap or a new row starts a run: six pixels with a hole at x = 2 give runs of length 2
        // at 0 and 3 at 3.
        if (runs_.empty() || runs_.back().y != y || runs_.back().x + runs_.back().length != x) {
          runs_.push_back({y, x, 0});
        }
        ++runs_.back().length;
        values_.push_back(low[row + x]);
      } else {
        ++inRow;
      }
      here[x + 1] = above[x + 1] + inRow;
    }
  }
  return true;
}

int64_t KeptPixels::HolesBefore(int x, int y) const {
  return holes_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) +
                static_cast<std::size_t>(x)];
}

bool KeptPixels::Covers(const SDL_Rect& rect) const {
  if (values_.empty() || rect.w <= 0 || rect.h <= 0) return false;
  // Subtracting the size from the width, not adding it to x, keeps huge coordinates from
  // overflowing.
  if (rect.x < 0 || rect.y < 0 || rect.x > width_ - rect.w || rect.y > height_ - rect.h) {
    return false;
  }
  const int x1 = rect.x + rect.w, y1 = rect.y + rect.h;
  // For {2, 1, 3, 2} this is the count at (5, 3) less those at (2, 3) and (5, 1), plus (2, 1),
  // which was subtracted twice.
  return HolesBefore(x1, y1) - HolesBefore(rect.x, y1) - HolesBefore(x1, rect.y) +
             HolesBefore(rect.x, rect.y) ==
         0;
}

bool KeptPixels::Put(SDL_Surface* surface) const {
  if (surface == nullptr || surface->pixels == nullptr || surface->format == nullptr ||
      surface->w != width_ || surface->h != height_ || surface->format->format != format_) {
    return false;
  }
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return false;
  auto* const base = static_cast<uint8_t*>(surface->pixels);
  // Values carry no positions, so the runs must be walked in the order Take stored them.
  const uint32_t* from = values_.data();
  for (const Run& run : runs_) {
    std::memcpy(base + static_cast<std::ptrdiff_t>(run.y) * surface->pitch +
                    static_cast<std::ptrdiff_t>(run.x) * 4,
                from, static_cast<std::size_t>(run.length) * 4);
    from += run.length;
  }
  if (locked) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace platform::phone::sdl
