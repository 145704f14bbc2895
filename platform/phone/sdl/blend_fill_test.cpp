#include "platform/phone/sdl/blend_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace platform::phone::sdl {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Noise(uint32_t format, int w, int h, uint32_t seed) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), SDL_FreeSurface);
  std::mt19937 random(seed);
  auto* bytes = static_cast<uint8_t*>(s->pixels);
  for (int i = 0; i < s->pitch * h; ++i) bytes[i] = static_cast<uint8_t>(random());
  return s;
}

std::vector<uint8_t> Bytes(const SDL_Surface& s) {
  const auto* p = static_cast<const uint8_t*>(s.pixels);
  return {p, p + static_cast<std::ptrdiff_t>(s.pitch) * s.h};
}

// Every pixel as SDL's software renderer blends the same rectangle over the same pixels, in the
// window formats the renderer draws to, for a rectangle partly outside a clipped surface.
TEST(BlendFillTest, GivesTheSoftwareRenderersPixels) {
  const uint32_t formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                              SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888};
  const SDL_Color colors[] = {
      {128, 128, 128, 102},  // the SDK's backdrop
      {0, 0, 0, 128},       {255, 255, 255, 1}, {255, 0, 40, 254}, {17, 200, 99, 0},
  };
  for (const uint32_t format : formats) {
    for (const SDL_Color c : colors) {
      SCOPED_TRACE(::testing::Message() << SDL_GetPixelFormatName(format) << " rgba " << int{c.r}
                                        << " " << int{c.g} << " " << int{c.b} << " " << int{c.a});
      SurfacePtr ours = Noise(format, 37, 23, 7);
      SurfacePtr sdls = Noise(format, 37, 23, 7);
      const SDL_Rect clip{2, 1, 30, 20};
      SDL_SetClipRect(ours.get(), &clip);
      const SDL_Rect r{-5, 3, 40, 40};
      ASSERT_TRUE(BlendFillSurface(ours.get(), r, c));

      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls.get());
      ASSERT_NE(renderer, nullptr) << SDL_GetError();
      SDL_RenderSetClipRect(renderer, &clip);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, &r);
      SDL_RenderFlush(renderer);
      SDL_DestroyRenderer(renderer);
      EXPECT_EQ(Bytes(*ours), Bytes(*sdls));
    }
  }
}

TEST(BlendFillTest, RefusesWhatItCannotBlendAndDrawsNothing) {
  // Not four whole bytes a pixel.
  SurfacePtr narrow(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565),
                    SDL_FreeSurface);
  const std::vector<uint8_t> before = Bytes(*narrow);
  EXPECT_FALSE(BlendFillSurface(narrow.get(), {0, 0, 8, 8}, {0, 0, 0, 128}));
  EXPECT_EQ(Bytes(*narrow), before);
  EXPECT_FALSE(BlendFillSurface(nullptr, {0, 0, 8, 8}, {0, 0, 0, 128}));
  // A renderer into memory has no window whose surface it draws to.
  SurfacePtr memory = Noise(SDL_PIXELFORMAT_RGB888, 8, 8, 3);
  const std::vector<uint8_t> drawn = Bytes(*memory);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(memory.get());
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  EXPECT_FALSE(BlendFillTarget(renderer, {0, 0, 8, 8}, {0, 0, 0, 128}));
  SDL_RenderFlush(renderer);
  SDL_DestroyRenderer(renderer);
  EXPECT_EQ(Bytes(*memory), drawn);
}

// Through a window's software renderer (where a display is): the frame read back is the one
// SDL_RenderFillRectF gives, under a clip rectangle, with what was queued before drawn under it.
TEST(BlendFillTest, ThroughAWindowsRendererGivesTheRenderersFill) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
    GTEST_SKIP() << "no display (scripts/test runs this under Xvfb)";
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("blend", 0, 0, 64, 40, SDL_WINDOW_HIDDEN);
  if (window == nullptr) GTEST_SKIP() << "no window: " << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SurfacePtr picture = Noise(SDL_PIXELFORMAT_ARGB8888, 64, 40, 11);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture.get());
  ASSERT_NE(texture, nullptr) << SDL_GetError();
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Color c{128, 128, 128, 102};
  const SDL_FRect r{-3.5f, 2.7f, 80.2f, 50.9f};
  const SDL_Rect clip{1, 0, 60, 33};
  auto frame = [&](bool ours) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (ours) {
      EXPECT_TRUE(BlendFillTarget(renderer, r, c));
    } else {
      SDL_RenderFillRectF(renderer, &r);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    std::vector<uint32_t> pixels(64 * 40);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4);
    return pixels;
  };
  const std::vector<uint32_t> ours = frame(true);
  const std::vector<uint32_t> sdls = frame(false);
  EXPECT_EQ(ours, sdls);
  // The fill happened: the top left pixel inside the clip is no longer the picture's.
  std::vector<uint32_t> plain(64 * 40);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, plain.data(), 64 * 4);
  EXPECT_NE(ours[3 * 64 + 1], plain[3 * 64 + 1]);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // The video subsystem stays up to the end: shutting it down unloads the X11 libraries, whose
  // kept allocations would then show as leaks of no known module.
}

}  // namespace
}  // namespace platform::phone::sdl
