/*
 * Turns characters into measured advances and rasterised atlas cells. Advances are taken at one
 * reference size and scaled, while cells are rendered at the pixel size asked for, with both
 * relying on the same choice of font file per character. Cell draws into a page's CPU surface and
 * marks rows dirty, and PageTexture later uploads those rows, so a page's texture must be fetched
 * after its cells are requested and before they are drawn. Starting the atlas again drops pages
 * and cells together, and the generation count tells holders of old cells.
 */
#include "platform/engine/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/engine/core/debug.h"

namespace platform::engine::sdl {
namespace {

// Size in the high 32 bits, character in the low: size 32 with 'A' (0x41) gives 0x2000000041.
uint64_t Key(int32_t pixelSize, char32_t c) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) | c;
}

// These characters get no cell, but they still have an advance through MeasureOf, so a space keeps
// its width in layout.
bool DrawsNothing(char32_t c) {
  return c < 0x20 || c == U' ' || c == 0x7f || c == 0xa0 || c == 0x3000 ||
         (c >= 0x2000 && c <= 0x200f);
}

}  // namespace

std::shared_ptr<FontSet> FontSet::Open(const std::vector<std::string>& files) {
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("FontSet: SDL2_ttf does not start: ") + TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<FontSet> set(new FontSet());
  for (const std::string& path : files) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      Debug::LogWarning("FontSet: the font file " + path + " is missing");
      continue;
    }
    // FontAt finds a file by its index, so the entry goes in before the trial open. A failed open
    // caches no font, so popping the entry leaves nothing to close.
    set->files_.push_back({path, {}});
    const auto index = static_cast<int32_t>(set->files_.size() - 1);
    if (set->FontAt(index, kReferenceSize) == nullptr) {
      Debug::LogWarning("FontSet: " + path + " does not open: " + TTF_GetError());
      set->files_.pop_back();
    }
  }
  if (set->files_.empty()) {
    Debug::LogError("FontSet: none of the font files opens; texts are not drawn");
    return nullptr;  // its destructor ends SDL2_ttf
  }
  // Index 0 is the first file that opened, not necessarily the first one listed. A height of 80 at
  // size 64 gives 1.25.
  set->heightPerEm_ =
      static_cast<float>(TTF_FontHeight(set->FontAt(0, kReferenceSize))) / kReferenceSize;
  return set;
}

FontSet::~FontSet() {
  for (File& f : files_) {
    for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
  }
  for (Page& p : pages_) SDL_FreeSurface(p.surface);
  TTF_Quit();
}

// The set owns the font returned. A later call for the same file with a new size may close it, so
// fetch it again rather than keep it. Null when the open fails, which is not remembered.
TTF_Font* FontSet::FontAt(int32_t file, int32_t pixelSize) {
  File& f = files_[static_cast<std::size_t>(file)];
  if (auto it = f.sizes.find(pixelSize); it != f.sizes.end()) return it->second;
  // Sizes come and go as windows resize: keep few open (cells already made stay).
  if (f.sizes.size() >= 16) {
    // The reference size survives because every measurement uses it.
    for (auto it = f.sizes.begin(); it != f.sizes.end();) {
      if (it->first == kReferenceSize) {
        ++it;
      } else {
        TTF_CloseFont(it->second);
        it = f.sizes.erase(it);
      }
    }
  }
  TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
  if (font != nullptr) f.sizes.emplace(pixelSize, font);
  return font;
}

// The first file that provides the character wins. If none does, file stays -1 and the first file
// supplies the metrics; if those fail too, the advance stays 0. The result is cached either way.
const FontSet::Measure& FontSet::MeasureOf(char32_t c) const {
  if (auto it = measures_.find(c); it != measures_.end()) return it->second;
  auto* self = const_cast<FontSet*>(this);  // the fonts' cache; the set's state is unchanged
  Measure m;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    TTF_Font* font = self->FontAt(static_cast<int32_t>(i), kReferenceSize);
    if (font != nullptr && TTF_GlyphIsProvided32(font, c) != 0) {
      m.file = static_cast<int32_t>(i);
      break;
    }
  }
  int minx = 0;
  int maxx = 0;
  int miny = 0;
  int maxy = 0;
  int advance = 0;
  TTF_Font* font = self->FontAt(m.file >= 0 ? m.file : 0, kReferenceSize);
  if (font != nullptr && TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    m.advance = static_cast<float>(std::max(0, advance));
  }
  return measures_.emplace(c, m).first->second;
}

// Scales linearly: an advance of 40 at 64 becomes 10 at font size 16.
float FontSet::Advance(char32_t c, float fontSize) const {
  return MeasureOf(c).advance * fontSize / kReferenceSize;
}

float FontSet::LineHeight(float fontSize) const { return heightPerEm_ * fontSize; }

int32_t FontSet::PixelSizeFor(float cellPixels) const {
  const float size = cellPixels / heightPerEm_;
  // Written as a negation so that NaN lands here along with zero and negative sizes. The cap of
  // 1e6 below keeps the rounded value within int32_t before clamping.
  if (!(size > 0.0f)) return kMinPixelSize;
  return std::clamp(static_cast<int32_t>(std::lround(std::min(size, 1e6f))), kMinPixelSize,
                    kMaxPixelSize);
}

// Every GlyphCell pointer from Cell dangles after this. Measures and blank entries do not refer to
// pages and are kept.
void FontSet::ClearAtlas() {
  for (Page& p : pages_) {
    SDL_FreeSurface(p.surface);
    if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
  }
  pages_.clear();
  cells_.clear();
  ++generation_;
}

// Fills the last page in shelves, left to right and then downwards. A 20 x 30 cell takes 22 x 32,
// so the first sits at (1, 1) and the next on that shelf at x = 23.
bool FontSet::Place(int32_t w, int32_t h, GlyphCell& cell) {
  // One pixel of clear border around each cell, so that filtering never reads a neighbour.
  const int32_t bw = w + 2;
  const int32_t bh = h + 2;
  if (bw > kPageSide || bh > kPageSide) return false;
  Page* page = pages_.empty() ? nullptr : &pages_.back();
  if (page != nullptr && page->shelfX + bw > kPageSide) {
    page->shelfY += page->shelfH;
    page->shelfX = 0;
    page->shelfH = 0;
  }
  if (page == nullptr || page->shelfY + bh > kPageSide) {
    // This leaves `page` dangling; it is set again once the fresh page is pushed, which then has
    // index 0.
    if (static_cast<int32_t>(pages_.size()) >= kMaxPages) ClearAtlas();
    Page fresh;
    fresh.surface =
        SDL_CreateRGBSurfaceWithFormat(0, kPageSide, kPageSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (fresh.surface == nullptr) return false;
    SDL_FillRect(fresh.surface, nullptr, 0);
    SDL_SetSurfaceBlendMode(fresh.surface, SDL_BLENDMODE_NONE);
    pages_.push_back(fresh);
    page = &pages_.back();
  }
  cell.page = static_cast<int32_t>(pages_.size() - 1);
  cell.x = page->shelfX + 1;
  cell.y = page->shelfY + 1;
  cell.w = w;
  cell.h = h;
  page->shelfX += bw;
  page->shelfH = std::max(page->shelfH, bh);
  // Equal bounds mean nothing waits for upload, so the range starts anew instead of growing from
  // row 0.
  if (page->dirtyTop == page->dirtyBottom) {
    page->dirtyTop = cell.y;
    page->dirtyBottom = cell.y + h;
  } else {
    page->dirtyTop = std::min(page->dirtyTop, cell.y);
    page->dirtyBottom = std::max(page->dirtyBottom, cell.y + h);
  }
  return true;
}

// The pointer holds until the atlas starts again, which a later call for another glyph can cause.
// Failures go into blank_, so they are not retried on each draw.
const GlyphCell* FontSet::Cell(char32_t c, int32_t pixelSize) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const uint64_t key = Key(pixelSize, c);
  if (auto it = cells_.find(key); it != cells_.end()) return &it->second;
  if (DrawsNothing(c) || blank_.count(key) != 0) return nullptr;
  const Measure& m = MeasureOf(c);
  TTF_Font* primary = FontAt(0, pixelSize);
  TTF_Font* font = FontAt(m.file >= 0 ? m.file : 0, pixelSize);
  SDL_Surface* glyph = nullptr;
  if (primary != nullptr && font != nullptr) {
    glyph = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
  }
  if (glyph == nullptr) {
    blank_.emplace(key, true);
    return nullptr;
  }
  // The same scaling as Advance, so the cell matches the laid-out width: 40 at 64 becomes 15 at
  // pixel size 24. The height comes from the first font, whichever font draws the glyph.
  const auto w =
      std::max(1, static_cast<int32_t>(std::lround(m.advance * pixelSize / kReferenceSize)));
  const int32_t h = TTF_FontHeight(primary);
  GlyphCell cell;
  if (!Place(w, h, cell)) {
    SDL_FreeSurface(glyph);
    blank_.emplace(key, true);
    return nullptr;
  }
  // The rendered glyph has its pen origin at its left edge, or right of it by the ink that
  // reaches left of the origin; its baseline lies at its font's ascent. The cell keeps the
  // origin at its left edge and the first font's baseline.
  int minx = 0;
  int maxx = 0;
  int miny = 0;
  int maxy = 0;
  int advance = 0;
  TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance);
  Page& page = pages_[static_cast<std::size_t>(cell.page)];
  // Ink that overhangs the cell is cut off here, so it cannot reach a neighbour.
  SDL_Rect clip{cell.x, cell.y, cell.w, cell.h};
  SDL_SetClipRect(page.surface, &clip);
  // With ascents of 30 for the first font and 26 for this one, the glyph moves down 4 rows to
  // share the baseline.
  SDL_Rect to{cell.x - std::max(0, -minx), cell.y + TTF_FontAscent(primary) - TTF_FontAscent(font),
              glyph->w, glyph->h};
  // Copies colour and alpha as they are. Blending onto the transparent page would turn
  // half-covered white into grey, and drawing the texture would then apply the alpha a second
  // time.
  SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(glyph, nullptr, page.surface, &to);
  SDL_SetClipRect(page.surface, nullptr);
  SDL_FreeSurface(glyph);
  ++rasterised_;
  return &cells_.emplace(key, cell).first->second;
}

SDL_Texture* FontSet::PageTexture(int32_t index, SDL_Renderer* renderer) {
  if (index < 0 || index >= static_cast<int32_t>(pages_.size())) return nullptr;
  Page& page = pages_[static_cast<std::size_t>(index)];
  // A texture works only with the renderer that made it.
  if (page.texture != nullptr && page.textureOwner != renderer) {
    SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
  }
  if (page.texture == nullptr) {
    page.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     kPageSide, kPageSide);
    if (page.texture == nullptr) return nullptr;
    page.textureOwner = renderer;
    SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
    // A new texture has no defined content, so the whole page is uploaded, including rows sent
    // earlier to another texture.
    page.dirtyTop = 0;
    page.dirtyBottom = kPageSide;
  }
  if (page.dirtyTop < page.dirtyBottom) {
    const SDL_Rect rows{0, page.dirtyTop, kPageSide, page.dirtyBottom - page.dirtyTop};
    const auto* pixels = static_cast<const uint8_t*>(page.surface->pixels) +
                         static_cast<std::ptrdiff_t>(page.dirtyTop) * page.surface->pitch;
    SDL_UpdateTexture(page.texture, &rows, pixels, page.surface->pitch);
    page.dirtyTop = page.dirtyBottom = 0;
  }
  return page.texture;
}

// The surfaces stay, so PageTexture can rebuild each texture without rasterising again.
void FontSet::ReleaseTextures() {
  for (Page& p : pages_) {
    if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.textureOwner = nullptr;
  }
}

}  // namespace platform::engine::sdl
