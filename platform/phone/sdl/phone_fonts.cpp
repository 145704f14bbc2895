/*
 * Opens a list of font files, measures characters in them and turns lines of text into cached
 * white textures. Open starts SDL2_ttf and the destructor ends it. Measuring and drawing both pick
 * a file through FileFor and take its handle from FontAt, so a character is measured in the font
 * that draws it. EndFrame sets the clock that LineTexture stamps entries with, and drops those
 * left unused. ReleaseTextures has to run before the renderer is destroyed, since SDL frees a
 * renderer's textures with it.
 */
#include "platform/phone/sdl/phone_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/logging.h"
#include "base/utf16.h"

namespace platform::phone::sdl {
namespace {

base::LoggerPtr Log() { return base::GetLogger("PhoneFonts"); }

uint64_t AdvanceKey(char32_t c, int32_t size, bool bold) {
  // The size sits from bit 1 up and the character from bit 20 up; sizes clamped to 256 reach 512
  // once shifted, so the fields do not overlap. 'A' (65) at 32 bold gives 68157440 + 64 + 1 =
  // 68157505.
  return (static_cast<uint64_t>(c) << 20) | (static_cast<uint64_t>(size) << 1) | (bold ? 1 : 0);
}

// Size and weight come first and the bar ends them, so no text can imitate another size: "Hi" at
// 32 bold is 32b|Hi.
std::string LineKey(const std::string& text, int32_t size, bool bold) {
  std::string key = std::to_string(size);
  key += bold ? 'b' : 'r';
  key += '|';
  key += text;
  return key;
}

}  // namespace

std::shared_ptr<PhoneFonts> PhoneFonts::Open(const std::vector<std::string>& files) {
  if (TTF_Init() != 0) {
    Log()->error("SDL2_ttf does not start: {}", TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<PhoneFonts> set(new PhoneFonts());
  for (const std::string& path : files) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      Log()->warn("the font file {} is missing", path);
      continue;
    }
    set->files_.push_back({path, {}});
    // Opening at 16 regular is the test of the file; the handle stays cached, and FileFor asks for
    // the same size. A failed open caches nothing, so pop_back drops an entry without handles.
    if (set->FontAt(set->files_.size() - 1, 16, false) == nullptr) {
      Log()->warn("{} does not open: {}", path, TTF_GetError());
      set->files_.pop_back();
    }
  }
  if (set->files_.empty()) {
    Log()->error("none of the font files opens; the phone views draw no text");
    return nullptr;  // its destructor ends SDL2_ttf
  }
  return set;
}

PhoneFonts::~PhoneFonts() {
  ReleaseTextures();
  for (File& f : files_) {
    for (auto& [key, font] : f.sizes) TTF_CloseFont(font);
  }
  TTF_Quit();
}

int32_t PhoneFonts::ClampSize(double pixels) {
  // An infinite size falls to the minimum, not the maximum. Clamping precedes rounding, so lround
  // stays in range: 37.5 gives 38, 300 gives 256.
  if (!std::isfinite(pixels)) return kMinPixelSize;
  return static_cast<int32_t>(
      std::lround(std::clamp(pixels, double{kMinPixelSize}, double{kMaxPixelSize})));
}

// Returns a handle that a later call may close when it finds 24 sizes open, so callers fetch it
// again and do not store it.
TTF_Font* PhoneFonts::FontAt(std::size_t file, int32_t pixelSize, bool bold) {
  File& f = files_[file];
  // Bold has its own handle because the style is set on the font itself: 32 regular is 64, 32 bold
  // is 65.
  const int32_t key = pixelSize * 2 + (bold ? 1 : 0);
  if (auto it = f.sizes.find(key); it != f.sizes.end()) return it->second;
  // Sizes come and go with the window's scale: keep few open.
  if (f.sizes.size() >= 24) {
    for (auto& [k, font] : f.sizes) TTF_CloseFont(font);
    f.sizes.clear();
  }
  TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
  if (font == nullptr) return nullptr;
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  f.sizes.emplace(key, font);
  return font;
}

std::size_t PhoneFonts::FileFor(char32_t c) {
  if (auto it = fileOf_.find(c); it != fileOf_.end()) return it->second;
  // A character that no file has is remembered under the first file too, so the search is not
  // repeated for it.
  std::size_t chosen = 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    TTF_Font* font = FontAt(i, 16, false);
    if (font != nullptr && c <= 0x10FFFF && TTF_GlyphIsProvided32(font, c) != 0) {
      chosen = i;
      break;
    }
  }
  fileOf_.emplace(c, chosen);
  return chosen;
}

double PhoneFonts::Advance(char32_t c, int32_t pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const uint64_t key = AdvanceKey(c, pixelSize, bold);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  double advance = 0;
  if (c == U'\n' || c == U'\r') {
    advance = 0;
  } else if (TTF_Font* font = FontAt(FileFor(c), pixelSize, bold); font != nullptr) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (c <= 0x10FFFF && TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &adv) == 0) {
      advance = adv;
    } else {
      advance = pixelSize * 0.5;
    }
  }
  advances_.emplace(key, advance);
  return advance;
}

double PhoneFonts::LineHeight(int32_t pixelSize) {
  TTF_Font* font = FontAt(0, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), false);
  return font != nullptr ? TTF_FontHeight(font) : pixelSize * 1.2;
}

double PhoneFonts::Ascent(int32_t pixelSize) {
  TTF_Font* font = FontAt(0, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), false);
  return font != nullptr ? TTF_FontAscent(font) : pixelSize * 0.9;
}

const PhoneFonts::Line* PhoneFonts::LineTexture(SDL_Renderer* renderer, const std::string& utf8,
                                                int32_t pixelSize, bool bold) {
  if (renderer == nullptr) return nullptr;
  if (renderer != owner_) {
    ReleaseTextures();
    owner_ = renderer;
  }
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const std::string text =
      utf8.size() > kMaxLineBytes ? base::Utf16Truncate(utf8, kMaxLineBytes / 2) : utf8;
  const std::string key = LineKey(text, pixelSize, bold);
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.lastUsed = now_;
    return &it->second.line;
  }
  // Runs of characters from one file, each drawn by its font, side by side on one surface.
  struct Run {
    std::size_t file;
    std::string text;
  };
  std::vector<Run> runs;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = base::DecodeUtf8(text, pos);
    if (c == U'\n' || c == U'\r') continue;
    const std::size_t file = FileFor(c);
    if (runs.empty() || runs.back().file != file) runs.push_back({file, {}});
    base::AppendUtf8(runs.back().text, c);
  }
  // Runs of different files share the first file's baseline.
  std::vector<SDL_Surface*> parts;
  std::vector<int32_t> tops;
  int32_t width = 0;
  const int32_t baseline = static_cast<int32_t>(Ascent(pixelSize));
  int32_t height = static_cast<int32_t>(LineHeight(pixelSize));
  const SDL_Color white{255, 255, 255, 255};
  for (const Run& run : runs) {
    TTF_Font* font = FontAt(run.file, pixelSize, bold);
    SDL_Surface* s =
        font != nullptr ? TTF_RenderUTF8_Blended(font, run.text.c_str(), white) : nullptr;
    if (s == nullptr) continue;
    // With a baseline of 29, a font of ascent 25 starts 4 pixels down; one of ascent 33 starts at
    // 0, as a negative top would cut it off.
    const int32_t top = std::max(0, baseline - TTF_FontAscent(font));
    parts.push_back(s);
    tops.push_back(top);
    width += s->w;
    height = std::max(height, top + s->h);
  }
  Cached entry;
  entry.lastUsed = now_;
  entry.line.height = height;
  entry.line.width = width;
  if (width > 0 && width <= 16384) {
    SDL_Surface* line =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (line != nullptr) {
      SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
      int32_t x = 0;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        SDL_Surface* s = parts[i];
        // Copies the glyphs' alpha as it is instead of blending it onto the transparent line.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect at{x, tops[i], s->w, s->h};
        SDL_BlitSurface(s, nullptr, line, &at);
        x += s->w;
      }
      entry.line.texture = SDL_CreateTextureFromSurface(renderer, line);
      if (entry.line.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.line.texture, SDL_BLENDMODE_BLEND);
      }
      SDL_FreeSurface(line);
      // PhoneViewRenderer compares this count between frames to learn that textures were made.
      ++rasterised_;
    }
  }
  for (SDL_Surface* s : parts) SDL_FreeSurface(s);
  // Stored even without a texture, so a blank line is not laid out again. The pointer survives
  // later insertions, as unordered_map does not move its elements, and ends when the entry is
  // dropped.
  auto [it, inserted] = lines_.emplace(key, entry);
  return &it->second.line;
}

void PhoneFonts::EndFrame(double now, double keepSeconds) {
  now_ = now;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // Last used at 10 with 3 seconds to keep: still there at 13, gone at 13.5.
    if (now - it->second.lastUsed > keepSeconds) {
      if (it->second.line.texture != nullptr) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhoneFonts::ReleaseTextures() {
  for (auto& [key, entry] : lines_) {
    if (entry.line.texture != nullptr) SDL_DestroyTexture(entry.line.texture);
  }
  lines_.clear();
}

}  // namespace platform::phone::sdl
