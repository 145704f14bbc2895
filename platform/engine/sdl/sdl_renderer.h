#pragma once

// The engine's IRenderer on an SDL renderer: each frame it clears the target, draws every
// camera's list (by depth) inside the camera's viewport and then the overlay canvases, each list
// in its sorting order. Sprites, lines, meshes and UI graphics are triangles (SDL_RenderGeometry)
// in the vertices' colours over their texture; masks are clip rectangles; UI text draws glyph
// cells from the font set's atlas. An orthographic camera's size, position, rotation and
// viewport map the world to the window; overlay items are already in screen pixels. Frames are
// not shown until Present, so that tests and screenshots read exactly what was drawn.
//
// An engine texture is uploaded once, when first drawn, and again only after its Apply; a render
// texture becomes a target texture. Both are kept while the engine's texture lives.
//
// What did not change is not drawn again. A camera that clears its viewport keeps the leading
// items of its list that stayed the same for kSteadyFrames frames (the level's underground: one
// mesh of some hundred thousand vertices) drawn into a texture of its own, and each frame copies
// that and draws only the items after them; a change among them, a camera move or a new target
// size draws them again. An item that changes every frame (a drifting cloud) does not end them:
// the steady items after it that share no pixel with it are kept as well, and it is drawn over
// the copy (drawn in either order, disjoint items give the same pixels). While the camera pans,
// that texture is larger than the view and moves by whole pixels; while it zooms, the texture of an
// earlier frame is scaled (and what it does not cover drawn), a close likeness while it moves; the
// frame the camera stops is drawn exactly. Where the driver keeps the frame shown (the software
// renderer), a frame whose every list equals the one before (a still menu) is neither drawn nor
// presented again. At rest both give the pixels a full draw gives; the engine's draw lists (and the
// screen probe's record of them) stay as they are.
//
// A render texture counts the times it is drawn into; an item that shows it is the same as
// before while that count is. A camera whose render into a texture would draw the list it drew
// there last, with the same view, over pixels nothing drew into since, draws nothing and leaves
// the count as it is (a preview rendered every frame while its level stands still).
//
//   sdl::SdlRenderer renderer(window.renderer(), fonts);
//   Rendering::SetRenderer(std::shared_ptr<IRenderer>(&renderer, [](IRenderer*) {}));
//   engine.Step(dt);                    // frame step 14 draws
//   renderer.Present();
//   Image shot = renderer.ReadScreen();
//
// The renderer must go before its SDL renderer (the window): it frees its textures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/ref.h"
#include "platform/engine/render/png_codec.h"
#include "platform/engine/render/renderer_interface.h"
#include "platform/engine/render/view_mapping.h"
#include "platform/engine/sdl/sdl_text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace platform::engine::sdl {

class SdlRenderer final : public IRenderer {
 public:
  struct Stats {
    int64_t frames = 0;
    int64_t textureUploads = 0;     // engine textures uploaded (first draw or after Apply)
    int64_t geometryCalls = 0;      // SDL_RenderGeometry calls
    int64_t copyCalls = 0;          // rectangles drawn as copies (or fills)
    int64_t itemsSkipped = 0;       // items with bad indices or clipped away entirely
    int64_t framesUnchanged = 0;    // frames equal to the one shown, neither drawn nor presented
    int64_t layerDraws = 0;         // a camera's steady items drawn into its kept texture
    int64_t outlinesMade = 0;       // outline pictures made (first draw or after a change)
    int64_t layerCopies = 0;        // a camera's steady items shown from its kept texture
    int64_t panCopies = 0;          // the same, shifted, from the texture kept while it pans
    int64_t zoomCopies = 0;         // the same, scaled, from the texture kept while it zooms
    int64_t targetDraws = 0;        // camera renders and blits drawn into a render texture
    int64_t targetRendersKept = 0;  // camera renders into a render texture that would draw the
                                    // picture it holds: not drawn
  };

  // Frames an item stays the same before it joins its camera's kept texture.
  static constexpr int32_t kSteadyFrames = 30;
  // Pixels beyond each side of the viewport that the texture kept while a camera pans holds: a
  // pan of that far needs no more than the band it uncovers drawn.
  static constexpr int32_t kPanMargin = 192;
  // While a camera zooms out, the share of its viewport below which the scaled texture is
  // replaced by the frame just drawn (each replacement resamples once more; each frame draws
  // the bands the texture leaves uncovered).
  static constexpr float kZoomKeptShare = 0.5f;

  // `fonts` may be null: texts are then not drawn.
  SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool WantsFrames() const override { return true; }
  void RenderFrame(const FrameView& frame) override;
  void RenderCamera(const CameraView& view, RenderTexture* target) override;
  bool ReadPixels(RenderTexture* source, Rect area, Texture2D& destination, int32_t destX,
                  int32_t destY) override;
  // The source stretched over the target (a plain copy that replaces its pixels), tinted by
  // the material's colour: the backend runs no shaders.
  void Blit(Texture* source, RenderTexture* target, Material* material) override;

  // Shows the frame drawn last (nothing when the frame was unchanged and the one shown stays).
  void Present();
  // Whether the last frame was unchanged and kept: nothing drawn, the frame shown stays.
  bool FrameKept() const { return unchanged_; }
  // The next frame is drawn and presented in full (the window was uncovered).
  void RedrawAll() { redrawAll_ = true; }
  // Off: every frame drawn in full, item by item, and presented (to compare; on by default).
  void SetKeepsUnchanged(bool keeps) { keepsUnchanged_ = keeps; }
  // What the target holds now, rows bottom first as textures keep them.
  DecodedImage ReadScreen() const;
  // The same as a PNG file (written atomically); false with `why` on failure.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* why) const;
  const Stats& stats() const { return stats_; }
  // Engine textures with an SDL texture now.
  std::size_t cachedTextures() const { return textures_.size(); }
  const std::shared_ptr<FontSet>& fonts() const { return fonts_; }
  // How often the render texture was drawn into (by a camera or a blit, or cleared when its SDL
  // texture was made); 0 before it first was. While the count stays, so do its pixels.
  uint64_t DrawsInto(const RenderTexture& texture) const;

 private:
  using Mapping = ViewMapping;
  struct Cached {
    Ref<Texture> owner;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool target = false;
    uint64_t draws = 0;  // a render texture's: how often it was drawn into
  };

  struct Layer;
  // The items of a camera's list that a kept texture holds: a flag for each of its first items
  // (the others are drawn each frame, over the texture). Empty: none. It holds the steady
  // leading items and, past an item that changes, the steady ones that share no pixel with any
  // changing one before them (so drawing them first changes nothing).
  using KeptSet = std::vector<uint8_t>;
  // Draws a camera's list; with a layer, its steady items through the layer's texture.
  void DrawView(const CameraView& view, float targetWidth, float targetHeight, float screenWidth,
                float screenHeight, Layer* layer = nullptr);
  // The items in the set (`held` true) or the others (false), in order.
  void DrawItems(const CameraView& view, const KeptSet& set, bool held, const Mapping& map,
                 const SDL_Rect& viewport);
  // The steady items that may be kept this frame, at this mapping.
  KeptSet SteadySet(const Mapping& map, const SDL_Rect& viewport, Layer& layer) const;
  // Whether a set kept earlier may still be shown this frame.
  bool Holds(const KeptSet& set, const Mapping& map, const SDL_Rect& viewport, Layer& layer) const;
  // The camera's background over its viewport (opaque: as on the screen, which shows no alpha).
  void ClearViewport(const CameraView& view, const SDL_Rect& viewport, bool opaque);
  // Shows the layer's steady items from its texture (drawing them there first when they
  // changed); the set it showed (null: none, the viewport is not cleared).
  const KeptSet* DrawLayer(const CameraView& view, const Mapping& map, const SDL_Rect& viewport,
                           Layer& layer);
  // The same while the camera pans: the steady items from a texture larger than the viewport,
  // shifted by whole pixels (the content lags the camera by under half a pixel; the frame the
  // camera stops is drawn exactly again).
  const KeptSet* DrawPanned(const CameraView& view, const Mapping& map, const SDL_Rect& viewport,
                            Layer& layer, const KeptSet& steady);
  // The same while the camera zooms: the steady items of an earlier frame (the still texture
  // at first) scaled to where they lie now, and drawn where the scaled texture does not reach.
  // `stillHeld`: what the still texture holds, when it may serve as the first source (taken).
  const KeptSet* DrawZoomed(const CameraView& view, const Mapping& map, const SDL_Rect& viewport,
                            Layer& layer, const KeptSet& steady, KeptSet& stillHeld);
  void DrawOne(const DrawItem& item, const Mapping& map, const SDL_Rect& viewport);
  void DrawText(const DrawItem& item, const Mapping& map);
  // Under a UI image whose material asks for it (SpriteOutlinePass): the outline of its opaque
  // pixels; nothing for an image that is not one textured quad.
  void DrawOutline(const DrawItem& item, const Mapping& map);
  // Draws the scratch vertices by the triangles of `indices`, in order.
  void Emit(const std::vector<int32_t>& indices, bool text);
  SDL_Texture* TextureFor(const Ref<Texture>& texture);
  SDL_Texture* TargetFor(RenderTexture& texture);
  // Counts a draw into the render texture (its SDL texture made); the count now.
  uint64_t Drew(const RenderTexture& texture);
  void Forget(Cached& entry);
  void SweepTextures();
  void TargetSize(float& width, float& height) const;

  SDL_Renderer* renderer_;
  std::shared_ptr<FontSet> fonts_;
  std::unordered_map<int32_t, Cached> textures_;  // by the engine texture's instance id
  // Outline pictures by what they were made from (texture, its version, area, radius, colour).
  struct OutlineKey {
    int32_t textureId = 0;
    uint64_t version = 0;
    std::array<int32_t, 5> area{};  // x, y, width, height, radius
    uint32_t color = 0;
    bool operator<(const OutlineKey& other) const;
  };
  std::map<OutlineKey, Cached> outlines_;
  Stats stats_;
  // Buffers kept between items (no allocation per item in a steady frame).
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  // What the last frame drew: each camera's layer (by the camera's instance id) and the overlay.
  struct Kept;
  std::unique_ptr<Kept> kept_;
  bool keepsShownFrame_ = false;  // the driver leaves the frame shown untouched between presents
  bool keepsUnchanged_ = true;
  bool redrawAll_ = true;
  bool unchanged_ = false;  // the last RenderFrame drew nothing (the frame shown stays)
};

}  // namespace platform::engine::sdl
