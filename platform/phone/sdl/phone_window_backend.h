#pragma once

// The phone layer in a desktop window: its windows and views drawn over what the window shows
// (the game's frame), and the window's input handed to them first, as the phone shows and
// touches native panels over the game's view. It gives the game a phone window of its own (the
// root of the SDK's panels) when none is key, measures the views' text with the fonts it draws
// them in, and keeps the on-screen keyboard down (a desktop types on its own keyboard, so nothing
// lifts the panels); a text field's accessory bar shows along the bottom of the phone's screen
// while the field is edited. The phone's screen (its bounds, long side across: the game is
// landscape) is scaled to fit the window and centred.
//
//   PhoneWindowBackend phone(sdlWindow, sdlRenderer, fontFiles);
//   while (SDL_PollEvent(&e)) if (!phone.TakeEvent(e)) engineInput.Handle(e, engine);
//   engine.Step(dt);          // draws the game's frame
//   phone.Draw();             // the panels over it (Prepare, then DrawPrepared)
//   phone.Elements();         // what it drew, for the screen record
//   SDL_RenderPresent(sdlRenderer);
//
// Main thread only. It must go before its SDL renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/screen_record.h"
#include "platform/phone/sdl/interaction_state.h"
#include "platform/phone/sdl/phone_input.h"
#include "platform/phone/sdl/phone_view_renderer.h"
#include "platform/phone/sdl/point_mapping.h"

struct SDL_Renderer;
struct SDL_Window;

namespace platform::phone {
class Window;
}

namespace platform::phone::sdl {

class PhoneFonts;
class TtfTextMeasurer;

class PhoneWindowBackend {
 public:
  // `window` may be null for a renderer into memory (its mouse is then in its pixels).
  PhoneWindowBackend(SDL_Window* window, SDL_Renderer* renderer,
                     const std::vector<std::string>& fontFiles);
  ~PhoneWindowBackend();
  PhoneWindowBackend(const PhoneWindowBackend&) = delete;
  PhoneWindowBackend& operator=(const PhoneWindowBackend&) = delete;

  // Whether the phone views took the event (the game must not see it).
  bool TakeEvent(const SDL_Event& event);
  // Lays out the phone's windows for the frame, drawing nothing yet: whether what they draw now
  // differs from what they drew over the frame shown (a view laid out, changed or with other
  // text, shown or hidden, an animation, the caret's blink, a press held). When it does not and
  // the frame under them stays too, the window's pixels are already this frame's.
  bool Prepare();
  // Draws what the last Prepare laid out over the renderer's target (the frame under them, just
  // drawn), once.
  void DrawPrepared();
  // Both: draws the phone's windows over the renderer's target, now.
  void Draw() {
    Prepare();
    DrawPrepared();
  }
  // What the last Prepare laid out (screen record elements, layer "phone").
  const std::vector<base::ScreenElement>& Elements() const { return renderer_->Elements(); }
  bool Modal() const { return input_->Modal(); }
  // Whether a press at a window pixel would go to the phone views, not to the game.
  bool TakesPressAt(double px, double py) const { return input_->TakesPressAt(px, py); }
  const PointMapping& Mapping() const { return map_; }
  // The phone window made for the game (null when another was key already).
  const std::shared_ptr<Window>& GameWindow() const { return gameWindow_; }
  const PhoneViewRenderer& renderer() const { return *renderer_; }
  PhoneViewRenderer& renderer() { return *renderer_; }

 private:
  double Now() const;

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  std::shared_ptr<PhoneFonts> fonts_;
  std::unique_ptr<TtfTextMeasurer> measurer_;
  std::unique_ptr<PhoneViewRenderer> renderer_;
  InteractionState state_;
  std::unique_ptr<PhoneInput> input_;
  std::shared_ptr<Window> gameWindow_;
  // The trees drawn last, kept alive until the next draw: the input hit-tests them.
  std::vector<std::shared_ptr<View>> held_;
  PointMapping map_;
  bool keyboardAutoShow_ = true;
  double keyboardHeight_ = 0;
  double start_ = 0;
};

}  // namespace platform::phone::sdl
