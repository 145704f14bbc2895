#pragma once

// The window's input into the phone views, before the game sees it: a press, drag, wheel, key or
// typed text goes first to the top-most phone view under the pointer, and a press that no phone
// view takes (outside every panel, over the game's own view) is left to the game together with
// its drag and release. While a modal panel is up (a view that takes touches covers the whole
// phone screen: the SDK's dimmed backdrop, a presented controller), the game gets none of it.
//
// A press and release on one view is a tap, handed up the chain as the phone does (View::
// DeliverTap): a button acts, a text field becomes first responder. A drag (past a few pixels)
// or the wheel scrolls the table, text view or web page under the pointer. Keys and typed text
// (SDL's text events) go to the text field that is first responder: typing replaces the
// selection, Backspace and Delete, the arrows with Shift to select, Home and End, Ctrl+A, Ctrl+V
// (paste), Return (the field's return key) and Tab (the next field of its window). Editing goes
// through the field's own range replacement, so its delegate sees every change.
//
//   PhoneInput input(state);
//   input.SetScene(roots, map, pixelsPerPoint);   // each frame, as drawn
//   if (!input.Take(event, now)) engineInput.Handle(event);
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/phone/sdl/interaction_state.h"
#include "platform/phone/sdl/phone_view_renderer.h"
#include "platform/phone/sdl/point_mapping.h"

union SDL_Event;

namespace platform::phone {
class TextField;
}

namespace platform::phone::sdl {

class PhoneInput {
 public:
  // Pixels a press may move and still be a tap.
  static constexpr double kTapSlop = 8;
  // Points one step of the wheel scrolls.
  static constexpr double kWheelPoints = 40;

  explicit PhoneInput(InteractionState& state) : state_(state) {}

  // The trees as drawn (later ones on top), where the phone's screen lies in the window, and
  // the window's drawable pixels per point of SDL's mouse coordinates, and its size in pixels.
  void SetScene(std::vector<PhoneViewRenderer::Root> roots, const PointMapping& map,
                double pixelsPerWindowPoint, int32_t pixelWidth, int32_t pixelHeight);
  // Follows the first responder: the field being edited, its caret kept inside its text.
  void Frame(double now);
  // Whether the phone views took the event (the game must not see it).
  bool Take(const SDL_Event& event, double now);
  // A modal panel is up.
  bool Modal() const;
  // Whether a press at a window pixel would be the phone views' (a modal panel is up, or a
  // phone view takes it there).
  bool TakesPressAt(double px, double py) const { return Modal() || HitAt(px, py) != nullptr; }

 private:
  struct Press {
    std::weak_ptr<View> view;
    std::weak_ptr<View> scroller;
    double startX = 0;
    double startY = 0;
    Point startOffset;
    bool dragging = false;
  };
  View* HitAt(double px, double py) const;
  void PressDown(double px, double py, double now);
  void PressMove(double px, double py);
  void PressUp(double px, double py, double now);
  void Scroll(View* scroller, Point to);
  bool Key(const SDL_Event& event, double now);
  TextField* Editing() const;
  void Replace(TextField& field, const std::string& text, double now);
  void MoveCaret(std::size_t to, bool extend, double now);
  void FocusNext(TextField& field);

  InteractionState& state_;
  std::vector<PhoneViewRenderer::Root> roots_;
  PointMapping map_;
  double density_ = 1;
  std::optional<Press> press_;
  bool engineHasPress_ = false;
  std::set<int64_t> fingers_;           // touches the phone views took
  std::optional<int64_t> pressFinger_;  // the touch that is the press
  int32_t pixelWidth_ = 0;
  int32_t pixelHeight_ = 0;
  double pointerX_ = 0;  // pixels
  double pointerY_ = 0;
};

}  // namespace platform::phone::sdl
