#pragma once

// The SDL calls of one frame of phone views, kept as a list: the views are walked once to make
// it, then it is played on the renderer. Two frames that made equal lists drew the same pixels
// over the same frame under them (the textures named stay as they were while none is made or
// freed: the caller checks that), which is what lets a still panel be drawn from kept pixels
// (KeptPixels).
//
//   DrawList list;
//   list.SetClip({0, 0, 640, 480});
//   list.Fill(SDL_BLENDMODE_BLEND, {0, 0, 0, 128}, {10, 10, 100, 40});
//   list.Play(renderer);
//
// Main thread only.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::phone::sdl {

class DrawList {
 public:
  void Clear();
  bool Empty() const { return commands_.empty(); }
  // SDL_RenderSetClipRect: an empty rectangle turns clipping off, as SDL takes it.
  void SetClip(const SDL_Rect& rect);
  // SDL_RenderFillRectF in `mode` and `color`.
  void Fill(SDL_BlendMode mode, SDL_Color color, const SDL_FRect& rect);
  // SDL_RenderGeometry without a texture, in `mode`.
  void Geometry(SDL_BlendMode mode, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices);
  // SDL_RenderCopy of the whole texture to whole pixels, with its alpha modulated.
  void Copy(SDL_Texture* texture, uint8_t alpha, const SDL_Rect& dst);
  // SDL_RenderCopyF of the whole texture, its colour and alpha modulated by `tint`.
  void CopyTinted(SDL_Texture* texture, SDL_Color tint, const SDL_FRect& dst);
  // A translucent colour over `rect`, blended straight into the window's pixels where the
  // renderer allows it (BlendFillTarget), else filled by SDL.
  void Dim(SDL_Color color, const SDL_FRect& rect);

  // Plays the calls in order. With `skip`, a call is left out when every pixel it could touch
  // (its bounds cut to the clip rectangle, in target pixels) is one `skip` answers true for.
  void Play(SDL_Renderer* renderer,
            const std::function<bool(const SDL_Rect&)>& skip = nullptr) const;

  bool operator==(const DrawList& other) const;

 private:
  enum class Kind : uint8_t { Clip, Fill, Geometry, Copy, CopyTinted, Dim };
  struct Command {
    Kind kind = Kind::Clip;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    float x = 0, y = 0, w = 0, h = 0;
    SDL_Texture* texture = nullptr;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool operator==(const Command&) const = default;
  };
  // A command of `kind` over `rect`, with `color`'s channels (zero when it has none).
  static Command CommandAt(Kind kind, const SDL_FRect& rect, SDL_Color color = {0, 0, 0, 0});
  // The pixels a call may touch, before the clip: a pixel more on each side than SDL rounds to.
  SDL_Rect Bounds(const Command& c) const;

  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform::phone::sdl
