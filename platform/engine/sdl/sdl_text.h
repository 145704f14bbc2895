#pragma once

// UI text through SDL2_ttf. A FontSet opens the settings' font files (a character comes from the
// first file that has it), measures characters for the engine's text layout (TtfFontMetrics
// replaces the headless 0.5 em per character), and rasterises glyph cells into atlas pages that
// the renderer draws from: a cell is a character's advance wide and a line of the font high,
// exactly the quad that Text lays out for it. A glyph is rasterised once per pixel size and kept.
//
//   auto fonts = sdl::FontSet::Open(settings.fonts);       // null when no file opens
//   FontMetrics::Set(std::make_shared<sdl::TtfFontMetrics>(fonts));
//   const sdl::GlyphCell* cell = fonts->Cell(U'A', fonts->PixelSizeFor(cellHeightInPixels));

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/font_metrics.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace platform::engine::sdl {

// Where a glyph's cell lies: its atlas page and its rectangle there (pixels, top-left origin).
struct GlyphCell {
  int32_t page = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

class FontSet {
 public:
  static constexpr int32_t kMinPixelSize = 4;
  static constexpr int32_t kMaxPixelSize = 256;
  static constexpr int32_t kPageSide = 1024;
  // More pages than this and the atlas starts again (glyphs are rasterised anew as drawn).
  static constexpr int32_t kMaxPages = 8;

  // Opens the files that exist (each missing one is logged); null when none opens.
  static std::shared_ptr<FontSet> Open(const std::vector<std::string>& files);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // Layout metrics, in the units of fontSize (one em).
  float Advance(char32_t c, float fontSize) const;
  float LineHeight(float fontSize) const;
  // The pixel size whose cells are `cellPixels` high.
  int32_t PixelSizeFor(float cellPixels) const;

  // The glyph's cell at the pixel size, rasterised on first use; null for a character that
  // draws nothing.
  const GlyphCell* Cell(char32_t c, int32_t pixelSize);
  // The page's texture for this renderer, with the cells rasterised since the last call.
  SDL_Texture* PageTexture(int32_t page, SDL_Renderer* renderer);
  // The pages' textures go; their renderer calls this before it is destroyed (SDL frees a
  // renderer's textures with it). They are made again when drawn.
  void ReleaseTextures();
  int32_t pageCount() const { return static_cast<int32_t>(pages_.size()); }
  // Counts the atlas's fresh starts: cells handed out before one are gone.
  int64_t generation() const { return generation_; }
  // Glyphs rasterised so far (each once per pixel size).
  int64_t glyphsRasterised() const { return rasterised_; }

 private:
  struct File {
    std::string path;
    std::unordered_map<int32_t, TTF_Font*> sizes;  // by pixel size
  };
  struct Page {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* textureOwner = nullptr;
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfH = 0;
    int32_t dirtyTop = 0;  // the rows to upload: [dirtyTop, dirtyBottom)
    int32_t dirtyBottom = 0;
  };
  struct Measure {
    int32_t file = -1;     // the file that has it (-1: none, drawn from the first)
    float advance = 0.0f;  // at kReferenceSize
  };
  static constexpr int32_t kReferenceSize = 64;

  FontSet() = default;
  TTF_Font* FontAt(int32_t file, int32_t pixelSize);
  const Measure& MeasureOf(char32_t c) const;
  bool Place(int32_t w, int32_t h, GlyphCell& cell);
  void ClearAtlas();

  std::vector<File> files_;
  float heightPerEm_ = 1.0f;  // the first file's line height over its size
  mutable std::unordered_map<char32_t, Measure> measures_;
  std::unordered_map<uint64_t, GlyphCell> cells_;  // by pixel size and character
  std::unordered_map<uint64_t, bool> blank_;       // characters that draw nothing
  std::vector<Page> pages_;
  int64_t rasterised_ = 0;
  int64_t generation_ = 0;
};

// The engine's text metrics from a font set.
class TtfFontMetrics final : public IFontMetrics {
 public:
  explicit TtfFontMetrics(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  float Advance(char32_t c, float fontSize) const override { return fonts_->Advance(c, fontSize); }
  float LineHeight(float fontSize) const override { return fonts_->LineHeight(fontSize); }

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace platform::engine::sdl
