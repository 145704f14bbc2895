/*
 * Picks a view controller from the window tree afresh on every call and keeps no state. The region
 * flag chooses between two searches: one walks down the chain of presented controllers, the other
 * looks only at one window's first subview and root. Both can end in nullptr, so the result needs
 * a test before use.
 */
#include "accountsdk/foundation/config/game_view_util.h"

#include "accountsdk/foundation/config/user_location_manger.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/view.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"

namespace accountsdk {

using platform::phone::AlertController;
using platform::phone::View;
using platform::phone::ViewController;
using platform::phone::Window;

ViewController* GameViewUtil::TopViewController(ViewController* controller) { return controller; }

ViewController* GameViewUtil::ActivityViewController() {
  if (!UserLocationManger::ShareInstance().IsCHN()) return ActivityViewControllerTwo();
  Window* key = Window::KeyWindow();
  if (key == nullptr) return nullptr;
  ViewController* top = TopViewController(key->RootViewController());
  while (top != nullptr && top->Presented() != nullptr) {
    // Looks one step ahead, so the alert's presenter comes back rather than the alert: root
    // presents A, A presents an alert, and A is the result.
    if (dynamic_cast<AlertController*>(top->Presented()) != nullptr) return top;
    top = TopViewController(top->Presented());
  }
  return top;
}

ViewController* GameViewUtil::ActivityViewControllerTwo() {
  Window* window = Window::KeyWindow();
  if (window == nullptr) return nullptr;
  if (window->Level() != Window::kLevelNormal) {
    // When no window has the normal level, the loop leaves the key window chosen.
    for (const auto& w : Window::Windows()) {
      if (w->Level() == Window::kLevelNormal) {
        window = w.get();
        break;
      }
    }
  }
  if (window->Subviews().empty()) return nullptr;
  View* first = window->Subviews().front().get();
  if (ViewController* owner = first->OwningController()) return owner;
  return window->RootViewController();
}

}  // namespace accountsdk
