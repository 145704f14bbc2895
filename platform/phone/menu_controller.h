#pragma once

// The shared edit menu: a row of items shown next to a target rectangle of a view (the one a
// long press on a copyable label brings up). Choosing an item hides the menu, then runs the
// item's action. The menu keeps its target view weakly. Main thread only.
//
//   auto& menu = MenuController::Shared();
//   menu.SetMenuItems({{"复制", [label] { Copy(*label); }}});
//   menu.ShowMenu(label->Frame(), label->Superview(), true);
//   menu.PerformItem("复制");      // what a tap on the item does

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/geometry.h"

namespace platform::phone {

class View;

struct MenuItem {
  std::string title;
  std::function<void()> action;
};

class MenuController {
 public:
  static MenuController& Shared();

  const std::vector<MenuItem>& MenuItems() const { return items_; }
  void SetMenuItems(std::vector<MenuItem> items);
  // Shows the items next to `target` (in `view`'s coordinates). Nothing without items.
  void ShowMenu(Rect target, View* view, bool animated);
  void HideMenu(bool animated);
  bool IsMenuVisible() const { return visible_; }
  Rect TargetRect() const { return target_; }
  // The view the menu points into, or nullptr once it is gone.
  View* TargetView() const;
  // Hides the menu and runs the first visible item of that title; false when there is none.
  bool PerformItem(std::string_view title);
  void ResetForTesting();

 private:
  MenuController() = default;
  std::vector<MenuItem> items_;
  bool visible_ = false;
  Rect target_{};
  std::weak_ptr<View> view_;
};

}  // namespace platform::phone
