#pragma once

// Where the SDK presents: the view controller that alerts, web pages and sign-in screens are
// presented on, and whose view holds the loading layer and the panel backdrop.
//
//   platform::phone::ViewController* top = GameViewUtil::ActivityViewController();
//   if (top != nullptr) top->Present(alert, false);
//
// In the mainland: from the key window's root controller, follow presented controllers, but
// stop at the controller that presents an alert controller (so a new alert goes under the
// alert, where Present refuses it: one presentation at a time). Overseas
// (`ActivityViewControllerTwo`, in both regions): the key window, or the first window of the
// normal level when the key window is of another level; the controller of the window's first
// subview when that subview is a controller's view, else the window's root controller; a
// window without subviews gives nullptr. nullptr without a key window. Main thread.

namespace platform::phone {
class ViewController;
}

namespace accountsdk {

class GameViewUtil {
 public:
  static platform::phone::ViewController* ActivityViewController();
  static platform::phone::ViewController* ActivityViewControllerTwo();
  // The controller that shows what `controller` contains; the toolkit has no container
  // controllers, so each controller is its own top.
  static platform::phone::ViewController* TopViewController(
      platform::phone::ViewController* controller);
};

}  // namespace accountsdk
