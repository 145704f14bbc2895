#pragma once

// The on-screen keyboard, as state and notifications. With auto-show on (the default, 336
// points high), a text field that becomes first responder brings the keyboard up along the
// bottom of the screen, and the last one to resign takes it down; tests may also show a frame
// of their own.
//
//   auto token = NotificationCenter::Default().AddObserver(kKeyboardWillShow, nullptr,
//       [](const Notification& n) { auto f = n.userInfo["frameEnd"]; ... });   // [x, y, w, h]
//   Keyboard::Show({0, 320 - 216, 568, 216});
//   Keyboard::Hide();
//
// Each change posts "will" then "did" with `frameEnd` (window coordinates, the frame the
// keyboard ends at: below the screen when hiding) and `duration` 0.25. Main thread only.

#include "platform/phone/geometry.h"

namespace platform::phone {

inline constexpr const char* kKeyboardWillShow = "KeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShow = "KeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHide = "KeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHide = "KeyboardDidHideNotification";

class Keyboard {
 public:
  static constexpr double kDefaultHeight = 336;
  static constexpr double kAnimationSeconds = 0.25;

  static void SetAutoShow(bool on, double height = kDefaultHeight);
  static bool AutoShow();
  static void Show(Rect endFrame);
  static void Hide();
  static bool Visible();
  // The frame it shows at (or last showed at).
  static Rect Frame();

  // Text fields call these as they begin and end editing.
  static void ShowForEditing();
  static void HideAfterEditing();

  static void ResetForTesting();
};

}  // namespace platform::phone
