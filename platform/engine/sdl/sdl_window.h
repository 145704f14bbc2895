#pragma once

// The window and its SDL renderer, or an offscreen target without any window (software
// rendering into memory, for benchmarks). A window opens at the settings' size fitted into the
// display, resizes down to the settings' minimum, and measures in pixels: on a dense display its
// drawable size is larger than its size in points, and the engine's Screen follows the drawable
// size. Only this folder includes SDL; the SDL types stay opaque here.
//
//   if (sdl::DisplayAvailable(&why)) {
//     sdl::Window window(sdl::WindowOptions::From(settings));
//     engine.screen().Resize(window.pixelWidth(), window.pixelHeight());
//   }
//   sdl::Window target(sdl::WindowOptions::Offscreen(1280, 960));

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/screen.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/sdl/sdl_settings.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace platform::engine::sdl {

// Whether a window can open here: SDL's video starts and finds a display (under X11 or Wayland
// this needs DISPLAY or WAYLAND_DISPLAY) through a driver that shows a window, or through the
// one SDL_VIDEODRIVER names. When not, `why` says what is missing. A display found stays
// connected for the windows to come.
bool DisplayAvailable(std::string* why);

// SDL's video and events, started on construction and stopped with the last holder (SDL counts
// them); the window, the input and the tests hold one.
class VideoSession {
 public:
  VideoSession();  // throws std::runtime_error when SDL's video does not start
  ~VideoSession();
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
};

struct WindowOptions {
  std::string title = "Deposits";
  int32_t width = 1280;  // in points; fitted into `displayShare` of the display's usable area
  int32_t height = 720;
  int32_t minWidth = 640;
  int32_t minHeight = 360;
  float displayShare = 0.9f;
  bool resizable = true;
  std::string renderDriver;  // "" SDL's choice, "software", ...
  bool vsync = true;
  bool offscreen = false;  // no window: a software renderer into memory of width x height pixels

  static WindowOptions From(const SdlSettings& settings);
  static WindowOptions Offscreen(int32_t width, int32_t height);
};

class Window {
 public:
  explicit Window(const WindowOptions& options);  // throws std::runtime_error with SDL's reason
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }  // null offscreen
  SDL_Renderer* renderer() const { return renderer_; }
  uint32_t windowId() const;
  bool offscreen() const { return window_ == nullptr; }
  // The drawable size in pixels (what the engine's Screen gets).
  int32_t pixelWidth() const;
  int32_t pixelHeight() const;
  // Pixels per point (1 on an ordinary display, 2 on a dense one).
  Vector2 density() const;
  // The display's dots per inch at the drawable's density (96 when the display does not say).
  float dpi() const;
  // The display's modes, largest first (nothing offscreen).
  std::vector<Resolution> resolutions() const;
  // A size in pixels and a mode the game asked for (Screen::SetResolution).
  void Apply(int32_t pixelWidth, int32_t pixelHeight, FullScreenMode mode);
  // Points of the window (SDL's mouse coordinates, top left origin) as screen pixels (bottom
  // left origin).
  Vector2 ToScreen(float x, float y) const;

 private:
  std::optional<VideoSession> video_;  // a window's
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen
};

}  // namespace platform::engine::sdl
