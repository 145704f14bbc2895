#pragma once

// Test-only driving of the headless views, as a player would: find elements by identifier,
// text or type, tap them (checking that they can be tapped) or tap a point through a real hit
// test, type into fields, pick table rows and alert actions, and print the tree.
//
//   using namespace platform::phone::testing_support;
//   ASSERT_TRUE(Tap(Find(window.get(), "QVBaseView.back")));
//   Type(Find<TextField>(nullptr, "QVTextField.field"), "13800138000");
//   EXPECT_FALSE(TapAt(*window, {10, 10}));   // the backdrop took it
//   TapAlert("确定");
//
// A root of nullptr means every window, the highest level first. Finding looks at hidden
// views too; `IsOnScreen` tells whether one is shown. `Tap` refuses (false) a view that is
// hidden, transparent or disabled, or has such an ancestor or a non-interactive one, and
// otherwise hands the tap up the chain from the view (from its superview when the view itself
// takes no touches) as a touch on it would go. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/alert_controller.h"
#include "platform/phone/geometry.h"
#include "platform/phone/table_view.h"
#include "platform/phone/text_field.h"
#include "platform/phone/view.h"
#include "platform/phone/window.h"

namespace platform::phone::testing_support {

// Depth first, each view before its subviews, in subview order.
View* Find(View* root, std::string_view identifier);
// The first view whose shown text (VisibleText) is `text`.
View* FindText(View* root, std::string_view text);

template <typename T>
T* Find(View* root, std::string_view identifier) {
  return dynamic_cast<T*>(Find(root, identifier));
}

void ForEachView(View* root, const std::function<void(View&)>& fn);

template <typename T>
std::vector<T*> FindAll(View* root) {
  std::vector<T*> out;
  ForEachView(root, [&](View& v) {
    if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
  });
  return out;
}

// In a window, not hidden or transparent up the chain, and at least partly inside the window.
bool IsOnScreen(const View* view);

bool Tap(View* view);
// Hit-tests the window at `point` (window coordinates) and taps what it finds; false when
// nothing took the tap.
bool TapAt(Window& window, Point point);
// Taps the middle of a shown view as a finger would, through its window's hit test: whatever
// lies over it there takes the tap. False when the view is not on screen or nothing took it.
bool TapWhereShown(View* view);
// Begins editing when the field is not first responder, then types the text one character
// at a time, as the keyboard does; false as soon as the field refuses one (the rest is not
// typed) or cannot begin.
bool Type(TextField* field, std::string_view text);
bool LongPress(View* view);
// Scrolls the row into view and taps its cell.
bool TapRow(TableView* table, IndexPath path);
bool TapRow(TableView* table, int32_t row);

// The titles of the shared edit menu's items while it is shown, else none.
std::vector<std::string> MenuTitles();
// Chooses the shown menu's item of that title; false when the menu is hidden or has none.
bool TapMenuItem(std::string_view title);

// The alert controller presented last, in the highest window, or nullptr.
AlertController* TopAlert();
bool TapAlert(const std::string& title);

// One line a view: indent, class, identifier, tag, frame, state and text; secure fields as
// dots.
std::string DumpTree(const View* root);

}  // namespace platform::phone::testing_support
