#pragma once

// A window test's hands and eyes on an SDL window with the phone layer's backend over it: clear
// it to a grey, read back what was drawn (RGBA rows, top first), and click at a pixel through the
// window's own event queue, each event handed to the backend as the game's loop hands it.
//
//   WindowPixels pixels(window.window(), window.renderer());
//   pixels.Clear(30);
//   backend.Draw();
//   const std::vector<uint8_t>& rgba = pixels.Read();
//   int taken = pixels.Click(backend, x, y);   // the events the backend took (3 for a click)

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;

namespace platform::phone::sdl {
class PhoneWindowBackend;
}

namespace testing_support {

class WindowPixels {
 public:
  WindowPixels(SDL_Window* window, SDL_Renderer* renderer);
  void Clear(uint8_t grey);
  // The drawn frame, width x height x 4 bytes; empty when it cannot be read.
  const std::vector<uint8_t>& Read();
  void Present();
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Motion, press and release at a drawable pixel, through SDL's queue; how many of the mouse
  // events the backend took.
  int Click(platform::phone::sdl::PhoneWindowBackend& backend, double x, double y);
  // The left button pressed (after a motion there) or released at a drawable pixel, pushed on
  // SDL's queue for the game's loop to take.
  void PushPress(double x, double y);
  void PushRelease(double x, double y);

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace testing_support
