#pragma once

// What a still panel draws that does not depend on the frame under it, kept so that it is not
// drawn again frame after frame. A list of SDL calls is drawn twice on a texture of the window's
// format, over every byte 0 and then every byte 255; each channel of SDL's drawing rises with
// what lay under it, so a pixel that comes out the same both times comes out so over anything:
// those pixels are kept. A frame that plays the same list may then leave out each call that
// touches kept pixels only, and write the kept ones at the end: every other pixel is drawn by
// the same calls, in the same order, as before. The window's pixels are the same to the byte.
//
//   KeptPixels kept;
//   if (kept.Take(renderer, list, 1152, 648, format)) {
//     list.Play(renderer, [&](const SDL_Rect& r) { return kept.Covers(r); });
//     SDL_RenderFlush(renderer);
//     kept.Put(windowSurface);
//   }
//
// Main thread only. It must go before its SDL renderer: it frees its texture.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::phone::sdl {

class DrawList;

class KeptPixels {
 public:
  KeptPixels() = default;
  ~KeptPixels();
  KeptPixels(const KeptPixels&) = delete;
  KeptPixels& operator=(const KeptPixels&) = delete;

  // Draws `list` on the renderer's own texture of `width` x `height` pixels in `format` (a 4-byte
  // one) and keeps what does not depend on what lies under it; false, keeping nothing, when the
  // renderer cannot draw on such a texture. The renderer's target is the window again after it.
  bool Take(SDL_Renderer* renderer, const DrawList& list, int width, int height, uint32_t format);
  // Forgets the pixels (the texture stays for the next Take).
  void Clear();
  bool Empty() const { return values_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t format() const { return format_; }
  // Whether every pixel of `rect` (within the taken size) is kept.
  bool Covers(const SDL_Rect& rect) const;
  // Writes the kept pixels into `surface` (of the taken size and format); false when it differs.
  bool Put(SDL_Surface* surface) const;
  std::size_t keptPixels() const { return values_.size(); }

 private:
  struct Run {
    int32_t y, x, length;
  };
  // The number of pixels not kept above and left of (x, y), (width + 1) x (height + 1).
  int64_t HolesBefore(int x, int y) const;

  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  uint32_t format_ = 0;
  std::vector<int32_t> holes_;
  std::vector<Run> runs_;
  std::vector<uint32_t> values_;
};

}  // namespace platform::phone::sdl
