/*
 * Keeps the shared edit menu as plain state that showing, hiding and tapping change. Items have to
 * be set before the menu is shown, because showing with an empty list changes nothing. A tap
 * counts only while the menu is visible.
 */
#include "platform/phone/menu_controller.h"

#include <utility>

#include "platform/phone/ui_thread.h"
#include "platform/phone/view.h"

namespace platform::phone {

MenuController& MenuController::Shared() {
  static MenuController* shared = new MenuController();
  return *shared;
}

void MenuController::SetMenuItems(std::vector<MenuItem> items) {
  RequireMainThread("MenuController::SetMenuItems");
  items_ = std::move(items);
}

void MenuController::ShowMenu(Rect target, View* view, bool) {
  RequireMainThread("MenuController::ShowMenu");
  if (items_.empty()) return;
  target_ = target;
  // A view that no shared_ptr owns yields an empty weak pointer, just like null.
  view_ = view != nullptr ? view->weak_from_this() : std::weak_ptr<View>();
  visible_ = true;
}

void MenuController::HideMenu(bool) {
  RequireMainThread("MenuController::HideMenu");
  visible_ = false;
}

View* MenuController::TargetView() const { return view_.lock().get(); }

bool MenuController::PerformItem(std::string_view title) {
  RequireMainThread("MenuController::PerformItem");
  if (!visible_) return false;
  for (const auto& item : items_) {
    if (item.title != title) continue;
    const auto action = item.action;  // the action may replace the items
    // Cleared before the action, so an action that shows the menu again leaves it visible.
    visible_ = false;
    if (action) action();
    return true;
  }
  return false;
}

void MenuController::ResetForTesting() {
  items_.clear();
  visible_ = false;
  target_ = {};
  view_.reset();
}

}  // namespace platform::phone
