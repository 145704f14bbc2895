#pragma once

// SDL's events into the engine: mouse, wheel, keys, typed text and touches go to the engine's
// InputInjector exactly as a test's injected input does (so the event system sees one kind of
// input), in window pixels turned into screen pixels (bottom-left origin). The window's changes
// reach the engine too: a resize resizes Screen, focus and minimising become focus and pause
// messages, and closing the window (or the desktop asking the program to end) quits the
// application.
//
//   sdl::SdlInput input(window);
//   input.Poll(engine);                 // before each engine.Step
//   if (input.closed()) ...             // Application::Quit() was called

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/sdl/sdl_window.h"

union SDL_Event;

namespace platform::engine::sdl {

// The engine's key for an SDL key symbol (SDL_Keycode); nothing for keys the engine has no
// code for.
std::optional<KeyCode> KeyCodeFromSdl(int32_t sdlKey);
// The SDL key symbol for an engine key name ("Escape", "X", "F5"): what a test pushes as the
// window's key event. Nothing for an unknown name or a key SDL has no symbol for.
std::optional<int32_t> SdlKeyForName(std::string_view engineKeyName);

// Something that sees the window's events before the engine and may keep them from it (the phone
// layer's views drawn over the game).
class EventFilter {
 public:
  virtual ~EventFilter() = default;
  // True when the event was taken: the engine does not see it.
  virtual bool TakeEvent(const SDL_Event& event) = 0;
};

class SdlInput {
 public:
  explicit SdlInput(const Window& window) : window_(window) {}

  // Takes every pending event, each first offered to `filter` (when set).
  void Poll(Engine& engine, EventFilter* filter = nullptr);
  // One event.
  void Handle(const SDL_Event& event, Engine& engine);
  bool closed() const { return closed_; }
  // Whether the window was shown or uncovered since the last call (its pixels must be drawn
  // again).
  bool TakeExposed() { return std::exchange(exposed_, false); }

 private:
  int32_t FingerIndex(int64_t sdlFinger, bool allocate);

  const Window& window_;
  std::unordered_map<int64_t, int32_t> fingers_;  // SDL's finger ids to the engine's 0, 1, ...
  bool closed_ = false;
  bool exposed_ = false;
};

}  // namespace platform::engine::sdl
