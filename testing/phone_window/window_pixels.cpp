/*
 * Lets a test draw on an SDL window, read its pixels back and feed it mouse input. Click pushes
 * events on SDL's queue and drains it itself into the backend, whereas PushPress and PushRelease
 * leave theirs for another loop. Positions come in as drawable pixels and are turned into window
 * points on the way.
 */
#include "testing/phone_window/window_pixels.h"

#include <SDL.h>

#include <initializer_list>

#include "platform/phone/sdl/phone_window_backend.h"

namespace testing_support {

WindowPixels::WindowPixels(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {
  // Measured once: Read and the mouse mapping keep using this size.
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

void WindowPixels::Clear(uint8_t grey) {
  SDL_SetRenderDrawColor(renderer_, grey, grey, grey, 255);
  SDL_RenderClear(renderer_);
}

// Call it before Present, since SDL does not promise the back buffer's contents afterwards. The
// reference is to a reused buffer that the next Read overwrites.
const std::vector<uint8_t>& WindowPixels::Read() {
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(),
                           width_ * 4) != 0) {
    pixels_.clear();
  }
  return pixels_;
}

void WindowPixels::Present() { SDL_RenderPresent(renderer_); }

namespace {

// Mouse events at a drawable pixel of `window`'s, pushed on SDL's queue in order.
void PushMouse(SDL_Window* window, int32_t drawableWidth, double x, double y,
               std::initializer_list<uint32_t> types) {
  // SDL's mouse is in window points: the drawable may have more pixels than points.
  int points = drawableWidth;
  int unused = 0;
  if (window != nullptr) SDL_GetWindowSize(window, &points, &unused);
  // A drawable 800 pixels wide on a window of 400 points gives 2, so pixel 100 becomes point 50.
  // The ratio of the widths serves for y as well.
  const double density = points > 0 ? static_cast<double>(drawableWidth) / points : 1.0;
  const int px = static_cast<int>(x / density);
  const int py = static_cast<int>(y / density);
  const uint32_t id = window != nullptr ? SDL_GetWindowID(window) : 0;
  for (uint32_t type : types) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = id;
      e.motion.x = px;
      e.motion.y = py;
    } else {
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = px;
      e.button.y = py;
    }
    SDL_PushEvent(&e);
  }
}

}  // namespace

void WindowPixels::PushPress(double x, double y) {
  PushMouse(window_, width_, x, y, {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN});
}

void WindowPixels::PushRelease(double x, double y) {
  PushMouse(window_, width_, x, y, {SDL_MOUSEBUTTONUP});
}

int WindowPixels::Click(platform::phone::sdl::PhoneWindowBackend& backend, double x, double y) {
  SDL_PumpEvents();
  // Pumped first, so that waiting mouse input is already queued and gets dropped here instead of
  // being counted with the click.
  SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
  PushMouse(window_, width_, x, y, {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP});
  int taken = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    // Events of other types are taken off the queue and discarded.
    if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
      taken += backend.TakeEvent(e) ? 1 : 0;
    }
  }
  return taken;
}

}  // namespace testing_support
