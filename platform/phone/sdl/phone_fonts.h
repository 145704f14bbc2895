#pragma once

// The phone views' text in a window, through SDL2_ttf: the font files the game's window uses
// (data/engine/sdl.json), a character taken from the first file that has it, regular and bold.
// It measures characters in pixels at a pixel size, and makes a texture of a line of text in
// white, that the renderer tints with the text's colour. Textures are kept while they are drawn
// and dropped a few seconds after their last use (EndFrame), so a panel that stays up costs no
// rasterising frame after frame.
//
//   auto fonts = PhoneFonts::Open(files);                 // null when no file opens
//   double w = fonts->Advance(U'登', 32, true);            // pixels
//   const PhoneFonts::Line* line = fonts->LineTexture(renderer, "登录", 32, true);
//   fonts->EndFrame(nowSeconds);
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::phone::sdl {

class PhoneFonts {
 public:
  static constexpr int32_t kMinPixelSize = 4;
  static constexpr int32_t kMaxPixelSize = 256;
  // Lines longer than this many bytes are cut: a texture has a bounded width.
  static constexpr std::size_t kMaxLineBytes = 4096;

  struct Line {
    SDL_Texture* texture = nullptr;  // null for a line that draws nothing (blanks)
    int32_t width = 0;               // pixels
    int32_t height = 0;
  };

  // Opens the files that exist; null when none opens.
  static std::shared_ptr<PhoneFonts> Open(const std::vector<std::string>& files);
  ~PhoneFonts();
  PhoneFonts(const PhoneFonts&) = delete;
  PhoneFonts& operator=(const PhoneFonts&) = delete;

  // A pixel size kept within the limits.
  static int32_t ClampSize(double pixels);
  // Pixels, at a pixel size.
  double Advance(char32_t c, int32_t pixelSize, bool bold);
  double LineHeight(int32_t pixelSize);
  double Ascent(int32_t pixelSize);
  // The line drawn in white at the pixel size; null when the renderer cannot make it. Kept for
  // the renderer until EndFrame drops it (or the renderer changes).
  const Line* LineTexture(SDL_Renderer* renderer, const std::string& utf8, int32_t pixelSize,
                          bool bold);
  // Drops the lines not drawn in the last `keepSeconds` seconds of `now`.
  void EndFrame(double now, double keepSeconds = 3.0);
  // Forgets every texture (its renderer is going).
  void ReleaseTextures();
  std::size_t cachedLines() const { return lines_.size(); }
  int64_t linesRasterised() const { return rasterised_; }

 private:
  struct File {
    std::string path;
    std::unordered_map<int32_t, TTF_Font*> sizes;  // by pixel size * 2 + bold
  };
  struct Cached {
    Line line;
    double lastUsed = 0;
  };
  PhoneFonts() = default;
  TTF_Font* FontAt(std::size_t file, int32_t pixelSize, bool bold);
  // The file that has the character (the first when none has it).
  std::size_t FileFor(char32_t c);

  std::vector<File> files_;
  std::unordered_map<char32_t, std::size_t> fileOf_;
  std::unordered_map<uint64_t, double> advances_;  // by character, size and weight
  std::unordered_map<std::string, Cached> lines_;
  SDL_Renderer* owner_ = nullptr;
  double now_ = 0;
  int64_t rasterised_ = 0;
};

}  // namespace platform::phone::sdl
