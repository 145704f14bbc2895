/*
 * Drains SDL's event queue and turns each event into a call on the engine's InputInjector, its
 * screen or its application state. Poll offers an event to the filter first and passes on to
 * Handle only what the filter leaves. Handle uses the key and button tables to translate codes,
 * and the window to turn positions into screen pixels. Between calls the object remembers which
 * fingers are down, whether closing was asked for and whether the window needs drawing again.
 */
#include "platform/engine/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/engine/core/application.h"

namespace platform::engine::sdl {
namespace {

// SDL's keys that are not their own character, and the engine's codes for them.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_CLEAR, KeyCode::Clear},
    {SDLK_PAUSE, KeyCode::Pause},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13},
    {SDLK_F14, KeyCode::F14},
    {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock},
    {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_LGUI, KeyCode::LeftWindows},  // the desktop's own key on Linux
    {SDLK_RGUI, KeyCode::RightWindows},
    {SDLK_MODE, KeyCode::AltGr},
    {SDLK_HELP, KeyCode::Help},
    {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, KeyCode::SysReq},
    {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu},
};

// The engine's mouse buttons: left 0, right 1, middle 2.
std::optional<int32_t> MouseButton(uint8_t sdlButton) {
  // SDL counts left, middle, right from 1, so the numbers cannot just be shifted down by one.
  // Further buttons, such as the side ones, have no engine number and give nothing.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Works in two ranges. Symbols below 128 are taken over by value, so SDL's 'a' (97) becomes the
// engine's code 97; the rest, such as arrows and function keys, are looked up in kNamedKeys.
std::optional<KeyCode> KeyCodeFromSdl(int32_t sdlKey) {
  // Keys that type a character are that character (letters in lower case), as the engine's.
  if (sdlKey > 0 && sdlKey < 128) {
    const auto key = static_cast<KeyCode>(sdlKey);
    // An empty name means the engine has no key with this code, so the cast value must not get
    // out.
    if (!KeyCodeName(key).empty()) return key;
    return std::nullopt;
  }
  for (const auto& [sdl, key] : kNamedKeys) {
    if (sdl == sdlKey) return key;
  }
  return std::nullopt;
}

// The reverse of KeyCodeFromSdl, by way of the engine's code for the name.
std::optional<int32_t> SdlKeyForName(std::string_view name) {
  const std::optional<KeyCode> key = KeyCodeFromName(name);
  if (!key) return std::nullopt;
  const auto code = static_cast<int32_t>(*key);
  // The code is used directly only if it maps back to the same key, so an event pushed with the
  // result arrives as the key that was named.
  if (code > 0 && code < 128 && KeyCodeFromSdl(code) == key) return code;
  // The first match wins where two symbols share a key: Menu gives SDLK_MENU, though
  // SDLK_APPLICATION is also read as Menu.
  for (const auto& [sdl, engineKey] : kNamedKeys) {
    if (engineKey == *key) return static_cast<int32_t>(sdl);
  }
  return std::nullopt;
}

void SdlInput::Poll(Engine& engine, EventFilter* filter) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // A taken event skips Handle entirely, so even a resize or a close request would not reach the
    // engine.
    if (filter != nullptr && filter->TakeEvent(event)) continue;
    Handle(event, engine);
  }
}

// Gives a finger the lowest index not in use and keeps it until the finger lifts. With 0 and 1
// down, lifting 0 leaves the other at 1, and the next finger to land gets 0. Without `allocate`,
// an unknown finger gives -1.
int32_t SdlInput::FingerIndex(int64_t sdlFinger, bool allocate) {
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int32_t index = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& finger) { return finger.second == index; })) {
    ++index;
  }
  fingers_.emplace(sdlFinger, index);
  return index;
}

// Applies one event straight away, without the filter, so a caller can also pass in events of its
// own making.
void SdlInput::Handle(const SDL_Event& e, Engine& engine) {
  InputInjector& in = engine.input();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      // SDL has one queue for all windows; changes to another window must not resize or pause this
      // engine.
      if (e.window.windowID != window_.windowId()) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // The size is asked of the window, because the event carries it in window units, which
          // can differ from pixels on a high-density display. Moving to another display can change
          // the pixel size and dpi too, so both events end here.
          engine.screen().Resize(window_.pixelWidth(), window_.pixelHeight());
          engine.screen().dpi = window_.dpi();
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SetApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SetApplicationPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          engine.SetApplicationPause(false);
          // The content may be gone after minimising, so a restored window also asks to be drawn
          // again.
          exposed_ = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          // SDL also sends SDL_QUIT when its last window is closed, so one click can come through
          // both cases; closed_ stays true either way.
          closed_ = true;
          Application::Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL makes mouse events out of touches as well. The same finger arrives as SDL_FINGER
      // events below, so letting these through would count it twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      in.MouseMove(
          window_.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const std::optional<int32_t> button = MouseButton(e.button.button);
      if (!button) break;
      // The pointer is moved first, so that the press or release happens where the event says and
      // not at the last motion.
      in.MouseMove(
          window_.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        in.MouseDown(*button);
      } else {
        in.MouseUp(*button);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With reversed ("natural") scrolling SDL marks the values as flipped; the sign is turned
      // back, so a flipped 1 goes in as -1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      in.Scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A key held down repeats its down event; only the first counts as a press. Repeated
      // characters still arrive through SDL_TEXTINPUT.
      if (e.key.repeat != 0) break;
      const std::optional<KeyCode> key = KeyCodeFromSdl(e.key.keysym.sym);
      if (!key) break;
      if (e.type == SDL_KEYDOWN) {
        in.KeyDown(*key);
      } else {
        in.KeyUp(*key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      // The length is capped at the event's fixed array, so reading stops there even without a
      // terminating zero.
      in.TypeText(std::string(e.text.text, strnlen(e.text.text, sizeof(e.text.text))));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Window 0 means SDL knows no window for the touch; such a touch is accepted as this
      // window's.
      if (e.tfinger.windowID != 0 && e.tfinger.windowID != window_.windowId()) break;
      // Touch positions run from 0 to 1 with y downwards, while the engine's y goes up. In a
      // window of 1920 by 1080 pixels, (0.25, 0.25) becomes (480, 810).
      const Vector2 at(e.tfinger.x * static_cast<float>(window_.pixelWidth()),
                       (1.0f - e.tfinger.y) * static_cast<float>(window_.pixelHeight()));
      // Only a finger landing gets a new index. A motion or lift whose start was not seen here,
      // for instance because the filter took it, gives -1 and is dropped.
      const int32_t finger = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (finger < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        in.TouchBegin(finger, at);
      } else if (e.type == SDL_FINGERMOTION) {
        in.TouchMove(finger, at);
      } else {
        in.TouchEnd(finger);
        // Frees the index for the next finger; without this, indices would climb with each new
        // touch.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::engine::sdl
