// The shared edit menu and the general pasteboard.

#include "platform/phone/menu_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/phone/image.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/view.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::phone {
namespace {

// Takes the menu from empty to shown to tapped, with two items so that a match and a miss can be
// told apart.
TEST(MenuControllerTest, AnItemHidesTheMenuThenRunsAndOnlyAShownMenuTakesATap) {
  testing_support::PhoneTestEnvironment env;
  auto& menu = MenuController::Shared();
  std::vector<std::string> ran;
  menu.ShowMenu({1, 2, 3, 4}, nullptr, true);
  EXPECT_FALSE(menu.IsMenuVisible());  // no items: nothing to show
  menu.SetMenuItems({{"复制",
                      [&] {
                        ran.push_back(menu.IsMenuVisible() ? "shown" : "hidden");
                        menu.SetMenuItems({});  // an action may change the items
                      }},
                     {"粘贴", nullptr}});
  // Setting items does not show them: the earlier ShowMenu was ignored, so this tap meets a hidden
  // menu.
  EXPECT_FALSE(testing_support::TapMenuItem("复制"));
  EXPECT_TRUE(testing_support::MenuTitles().empty());

  {
    // This scope holds the only strong reference, so the view dies at the closing brace while the
    // menu stays shown.
    auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
    menu.ShowMenu({10, 20, 30, 40}, view.get(), true);
    EXPECT_EQ(testing_support::MenuTitles(), (std::vector<std::string>{"复制", "粘贴"}));
    EXPECT_EQ(menu.TargetRect(), (Rect{10, 20, 30, 40}));
    EXPECT_EQ(menu.TargetView(), view.get());
    // A title that matches no item must leave the menu visible, or the later tap on the first item
    // would fail.
    EXPECT_FALSE(testing_support::TapMenuItem("剪切"));
  }
  EXPECT_EQ(menu.TargetView(), nullptr);  // kept weakly
  EXPECT_TRUE(testing_support::TapMenuItem("复制"));
  // One entry means the action ran once; its text means the visibility flag was already false
  // inside it.
  EXPECT_EQ(ran, std::vector<std::string>{"hidden"});
  EXPECT_FALSE(menu.IsMenuVisible());
}

TEST(PasteboardTest, KeepsTheLastTextAndCountsWrites) {
  testing_support::PhoneTestEnvironment env;
  auto& board = Pasteboard::General();
  // No text is distinct from an empty text, which the second write below leaves behind.
  EXPECT_FALSE(board.String());
  board.SetString("a");
  board.SetString("");
  EXPECT_EQ(board.String(), "");
  EXPECT_EQ(board.ChangeCount(), 2u);
  EXPECT_EQ(board.Name(), Pasteboard::kGeneralName);
}

TEST(PasteboardTest, HoldsOneItemATextOrAnImage) {
  testing_support::PhoneTestEnvironment env;
  auto& board = Pasteboard::General();
  const auto photo = Image::Filled({2, 2}, 1, Color::WhiteColor());
  board.SetString("a");
  board.SetImage(photo);
  EXPECT_EQ(board.GetImage(), photo);
  EXPECT_FALSE(board.String());
  board.SetString("b");
  EXPECT_EQ(board.GetImage(), nullptr);
  // Three writes: "a", the photo and "b". Dropping the other form belongs to the same write and
  // adds nothing.
  EXPECT_EQ(board.ChangeCount(), 3u);
}

}  // namespace
}  // namespace platform::phone
