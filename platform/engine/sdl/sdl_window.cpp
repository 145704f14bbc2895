#include "platform/engine/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace platform::engine::sdl {
namespace detail {
void KeepSanitizerSuppressions();
}  // namespace detail
namespace {

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL, given no driver, tries its video drivers in turn and ends with those that show nothing
// (offscreen, dummy): a display that does not answer would leave the game drawing into no
// window, with no word of it. Unless the player names a driver, only those that show a window
// are tried, and failing all of them is no display.
void TryOnlyDriversThatShowAWindow() {
  if (const char* named = std::getenv("SDL_VIDEODRIVER"); named != nullptr && *named != '\0') {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (drivers.empty()) drivers = "x11";  // an SDL without any: it then says x11 is missing
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
}

// SDL unloads the X11 libraries when its video stops, and they keep a little memory of each
// display connection (their own leak) that LeakSanitizer can then no longer name, let alone
// tell from ours. The video first started holds on for the rest of the process; windows still
// open and close with their sessions.
void HoldVideoForTheProcess() {
  static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  (void)held;
}

// A window grown in place keeps its corner and may run past the display (a size from the
// display's own list, asked for from a window placed for a smaller one): it moves back in, its
// borders too, as far as it fits.
void KeepOnDisplay(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const int minX = usable.x + left;
  const int minY = usable.y + top;
  const int toX = std::max(minX, std::min(x, usable.x + usable.w - right - w));
  const int toY = std::max(minY, std::min(y, usable.y + usable.h - bottom - h));
  if (toX != x || toY != y) SDL_SetWindowPosition(window, toX, toY);
}

// Where the display was looked for, for a message.
std::string DisplayNames() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    names += (names.empty() ? "" : ", ") + std::string(variable) + "=" + value;
  }
  return names;
}

}  // namespace

bool DisplayAvailable(std::string* why) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0) &&
      (driver == nullptr || *driver == 0)) {
    if (why != nullptr) *why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  TryOnlyDriversThatShowAWindow();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why != nullptr) {
      const std::string names = DisplayNames();
      *why = std::string("no display: ") + SDL_GetError() + (names.empty() ? "" : " at " + names);
    }
    return false;
  }
  const bool any = SDL_GetNumVideoDisplays() > 0;
  if (!any && why != nullptr) *why = "no display: SDL finds none";
  // The display found stays connected for the window: an X server that no other program uses
  // (a bare Xvfb) resets when its last client leaves, and may turn away the window's connection
  // made a moment later.
  if (any) HoldVideoForTheProcess();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

VideoSession::VideoSession() {
  detail::KeepSanitizerSuppressions();
  TryOnlyDriversThatShowAWindow();
  HoldVideoForTheProcess();
  // The engine plays the mouse with the oldest touch itself: SDL's mouse events made from
  // touches would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("SDL video");
}

VideoSession::~VideoSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

WindowOptions WindowOptions::From(const SdlSettings& s) {
  WindowOptions o;
  o.title = s.title;
  o.width = s.width;
  o.height = s.height;
  o.minWidth = s.minWidth;
  o.minHeight = s.minHeight;
  o.displayShare = s.displayShare;
  o.renderDriver = s.renderDriver;
  o.vsync = s.vsync;
  return o;
}

WindowOptions WindowOptions::Offscreen(int32_t width, int32_t height) {
  WindowOptions o;
  o.width = std::max(1, width);
  o.height = std::max(1, height);
  o.offscreen = true;
  o.renderDriver = "software";
  o.vsync = false;
  return o;
}

Window::Window(const WindowOptions& options) {
  if (options.offscreen) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) throw SdlError("offscreen surface");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
      SDL_FreeSurface(surface_);
      throw SdlError("software renderer");
    }
    return;
  }
  video_.emplace();
  // The size in points, fitted into the display's usable area with the aspect kept.
  int32_t w = options.width;
  int32_t h = options.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double fit = std::min({1.0, options.displayShare * usable.w / static_cast<double>(w),
                                 options.displayShare * usable.h / static_cast<double>(h)});
    w = std::max(options.minWidth, static_cast<int32_t>(std::lround(w * fit)));
    h = std::max(options.minHeight, static_cast<int32_t>(std::lround(h * fit)));
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (window_ == nullptr) throw SdlError("window");
  SDL_SetWindowMinimumSize(window_, options.minWidth, options.minHeight);
  if (!options.renderDriver.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
  }
  // The software renderer draws into the window's surface, which SDL would otherwise back with
  // an OpenGL texture (a software OpenGL under Xvfb, with threads of its own): software stays
  // software, shown through the display's own shared memory.
  if (options.renderDriver == "software") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  } else {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  Uint32 rendererFlags = options.renderDriver == "software" ? SDL_RENDERER_SOFTWARE : 0;
  if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  if (renderer_ == nullptr && rendererFlags != SDL_RENDERER_SOFTWARE) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);  // no usable GPU
  }
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    throw SdlError("renderer");
  }
  SDL_StartTextInput();
}

Window::~Window() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

uint32_t Window::windowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

int32_t Window::pixelWidth() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return std::max(1, w);
}

int32_t Window::pixelHeight() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return std::max(1, h);
}

Vector2 Window::density() const {
  if (window_ == nullptr) return {1, 1};
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return {1, 1};
  return {static_cast<float>(pixelWidth()) / static_cast<float>(w),
          static_cast<float>(pixelHeight()) / static_cast<float>(h)};
}

float Window::dpi() const {
  float dpi = 0.0f;
  if (window_ != nullptr) {
    const int display = SDL_GetWindowDisplayIndex(window_);
    float h = 0.0f;
    float v = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, &h, &v) != 0) dpi = 0.0f;
  }
  // SDL's figure counts the display's pixels; without one, 96 a point.
  if (!(dpi > 1.0f && dpi < 2000.0f)) dpi = 96.0f * density().x;
  return dpi;
}

std::vector<Resolution> Window::resolutions() const {
  std::vector<Resolution> out;
  if (window_ == nullptr) return out;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int n = display < 0 ? 0 : SDL_GetNumDisplayModes(display);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    const Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;
}

void Window::Apply(int32_t width, int32_t height, FullScreenMode mode) {
  if (window_ == nullptr) return;
  Uint32 fullscreen = 0;
  if (mode == FullScreenMode::ExclusiveFullScreen) fullscreen = SDL_WINDOW_FULLSCREEN;
  if (mode == FullScreenMode::FullScreenWindow) fullscreen = SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fullscreen);
  if (fullscreen == 0) {
    const Vector2 d = density();
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(width / d.x)),
                      static_cast<int>(std::lround(height / d.y)));
    if (mode == FullScreenMode::MaximizedWindow) {
      SDL_MaximizeWindow(window_);
    } else {
      KeepOnDisplay(window_);
    }
  } else if (mode == FullScreenMode::ExclusiveFullScreen) {
    SDL_DisplayMode want{};
    want.w = width;
    want.h = height;
    SDL_DisplayMode closest;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &want, &closest) != nullptr) {
      SDL_SetWindowDisplayMode(window_, &closest);
    }
  }
}

Vector2 Window::ToScreen(float x, float y) const {
  const Vector2 d = density();
  const float px = x * d.x;
  const float py = y * d.y;
  return {px, static_cast<float>(pixelHeight()) - py};
}

}  // namespace platform::engine::sdl
