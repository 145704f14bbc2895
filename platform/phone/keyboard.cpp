/*
 * Holds the keyboard as one process-wide state that Show and Hide change before they post their
 * notifications. Text fields come in through ShowForEditing and HideAfterEditing, which do nothing
 * while auto-show is off; direct calls to Show and Hide ignore that switch.
 */
#include "platform/phone/keyboard.h"

#include "platform/phone/notification_center.h"
#include "platform/phone/screen.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

namespace {

struct KeyboardState {
  bool autoShow = true;
  double height = Keyboard::kDefaultHeight;
  bool visible = false;
  Rect frame;
};

KeyboardState& KeyboardGet() {
  static KeyboardState state;
  return state;
}

Value UserInfo(Rect f) {
  return {{"frameEnd", {f.origin.x, f.origin.y, f.size.width, f.size.height}},
          {"duration", Keyboard::kAnimationSeconds}};
}

}  // namespace

void Keyboard::SetAutoShow(bool on, double height) {
  KeyboardGet().autoShow = on;
  KeyboardGet().height = height;
}

bool Keyboard::AutoShow() { return KeyboardGet().autoShow; }

void Keyboard::Show(Rect endFrame) {
  RequireMainThread("Keyboard::Show");
  // State is set before posting, so an observer that asks Visible() or Frame() gets the new
  // answer.
  KeyboardGet().visible = true;
  KeyboardGet().frame = endFrame;
  NotificationCenter::Default().Post(kKeyboardWillShow, nullptr, UserInfo(endFrame));
  NotificationCenter::Default().Post(kKeyboardDidShow, nullptr, UserInfo(endFrame));
}

void Keyboard::Hide() {
  RequireMainThread("Keyboard::Hide");
  // A repeated Hide posts nothing, whereas a repeated Show posts again with its new frame.
  if (!KeyboardGet().visible) return;
  KeyboardGet().visible = false;
  Screen::Size s = Screen::Bounds();
  // The same size, moved so that its top edge is the screen's bottom. The stored frame is not
  // changed, so Frame() keeps the last shown one.
  Rect gone{0, s.height, KeyboardGet().frame.size.width, KeyboardGet().frame.size.height};
  NotificationCenter::Default().Post(kKeyboardWillHide, nullptr, UserInfo(gone));
  NotificationCenter::Default().Post(kKeyboardDidHide, nullptr, UserInfo(gone));
}

bool Keyboard::Visible() { return KeyboardGet().visible; }

Rect Keyboard::Frame() { return KeyboardGet().frame; }

void Keyboard::ShowForEditing() {
  if (!KeyboardGet().autoShow || KeyboardGet().visible) return;
  Screen::Size s = Screen::Bounds();
  // On a screen 568 points high the default height gives y = 568 - 336 = 232.
  Show({0, s.height - KeyboardGet().height, s.width, KeyboardGet().height});
}

void Keyboard::HideAfterEditing() {
  if (!KeyboardGet().autoShow) return;
  Hide();
}

void Keyboard::ResetForTesting() { KeyboardGet() = KeyboardState{}; }

}  // namespace platform::phone
