#include "platform/phone/keyboard.h"

#include "platform/phone/notification_center.h"
#include "platform/phone/screen.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

namespace {

struct State {
  bool autoShow = true;
  double height = Keyboard::kDefaultHeight;
  bool visible = false;
  Rect frame;
};

State& Get() {
  static State state;
  return state;
}

Value UserInfo(Rect f) {
  return {{"frameEnd", {f.origin.x, f.origin.y, f.size.width, f.size.height}},
          {"duration", Keyboard::kAnimationSeconds}};
}

}  // namespace

void Keyboard::SetAutoShow(bool on, double height) {
  Get().autoShow = on;
  Get().height = height;
}

bool Keyboard::AutoShow() { return Get().autoShow; }

void Keyboard::Show(Rect endFrame) {
  RequireMainThread("Keyboard::Show");
  Get().visible = true;
  Get().frame = endFrame;
  NotificationCenter::Default().Post(kKeyboardWillShow, nullptr, UserInfo(endFrame));
  NotificationCenter::Default().Post(kKeyboardDidShow, nullptr, UserInfo(endFrame));
}

void Keyboard::Hide() {
  RequireMainThread("Keyboard::Hide");
  if (!Get().visible) return;
  Get().visible = false;
  Screen::Size s = Screen::Bounds();
  Rect gone{0, s.height, Get().frame.size.width, Get().frame.size.height};
  NotificationCenter::Default().Post(kKeyboardWillHide, nullptr, UserInfo(gone));
  NotificationCenter::Default().Post(kKeyboardDidHide, nullptr, UserInfo(gone));
}

bool Keyboard::Visible() { return Get().visible; }

Rect Keyboard::Frame() { return Get().frame; }

void Keyboard::ShowForEditing() {
  if (!Get().autoShow || Get().visible) return;
  Screen::Size s = Screen::Bounds();
  Show({0, s.height - Get().height, s.width, Get().height});
}

void Keyboard::HideAfterEditing() {
  if (!Get().autoShow) return;
  Hide();
}

void Keyboard::ResetForTesting() { Get() = State{}; }

}  // namespace platform::phone
