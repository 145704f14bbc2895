// The copyable label: the long press, the one-item menu and what the copy puts on the
// pasteboard.

#include "accountsdk/ui/copyable_label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/phone/menu_controller.h"
#include "platform/phone/pasteboard.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::AttributedString;
using platform::phone::MenuController;
using platform::phone::Pasteboard;
using platform::phone::Rect;
using platform::phone::View;
namespace ui = platform::phone::testing_support;

TEST(CopyableLabelTest, ALongPressOffersCopyAndCopiesTheExpectedTextElseTheText) {
  ui::PhoneTestEnvironment env;
  auto box = std::make_shared<View>(Rect{0, 0, 300, 200});
  auto label = std::make_shared<CopyableLabel>(Rect{10, 20, 200, 30});
  label->SetText("QV-12345");
  box->AddSubview(label);

  EXPECT_FALSE(ui::LongPress(label.get()));  // a plain label takes no press
  EXPECT_FALSE(label->CanBecomeFirstResponder());

  label->SetIsCopyable(true);
  ASSERT_TRUE(ui::LongPress(label.get()));
  EXPECT_TRUE(label->IsFirstResponder());
  EXPECT_EQ(ui::MenuTitles(), std::vector<std::string>{"复制"});
  EXPECT_EQ(MenuController::Shared().TargetRect(), label->Frame());
  EXPECT_EQ(MenuController::Shared().TargetView(), box.get());
  ASSERT_TRUE(ui::TapMenuItem("复制"));
  EXPECT_EQ(Pasteboard::General().String(), "QV-12345");
  EXPECT_TRUE(ui::MenuTitles().empty());

  label->SetExpectedText("12345");
  ASSERT_TRUE(ui::LongPress(label.get()));
  ASSERT_TRUE(ui::TapMenuItem("复制"));
  EXPECT_EQ(Pasteboard::General().String(), "12345");

  // Without a plain text the styled text's string is copied.
  auto styled = std::make_shared<CopyableLabel>(Rect{10, 60, 200, 30});
  styled->SetAttributedText(AttributedString("客服QQ 800"));
  styled->SetIsCopyable(true);
  styled->SetIsCopyable(true);  // still one recogniser
  box->AddSubview(styled);
  EXPECT_EQ(styled->GestureRecognizers().size(), 1u);
  ASSERT_TRUE(ui::LongPress(styled.get()));
  ASSERT_TRUE(ui::TapMenuItem("复制"));
  EXPECT_EQ(Pasteboard::General().String(), "客服QQ 800");

  EXPECT_TRUE(CopyableLabel::CanPerformAction("copyText:"));
  EXPECT_FALSE(CopyableLabel::CanPerformAction("paste:"));
}

TEST(CopyableLabelTest, AMenuOfALabelThatIsGoneCopiesNothing) {
  ui::PhoneTestEnvironment env;
  auto box = std::make_shared<View>(Rect{0, 0, 300, 200});
  {
    auto label = std::make_shared<CopyableLabel>(Rect{10, 20, 200, 30});
    label->SetText("gone");
    label->SetIsCopyable(true);
    box->AddSubview(label);
    ASSERT_TRUE(ui::LongPress(label.get()));
    label->RemoveFromSuperview();
  }
  EXPECT_TRUE(ui::TapMenuItem("复制"));
  EXPECT_FALSE(Pasteboard::General().String());
}

}  // namespace
}  // namespace accountsdk
