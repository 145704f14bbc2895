/*
 * Checks the geometry of a whole agreement line and the ticking by touch. The first test lays out
 * four pieces at two widths and compares frames and fonts with sums worked out by hand from the
 * measurer's fixed character width. The second puts one box on a staged panel and taps its two
 * parts in turn, reading the state back through the tag.
 */
#include "accountsdk/ui/check_box_button.h"

#include <gtest/gtest.h>

#include <memory>

#include "accountsdk/ui/sdk_theme.h"
#include "platform/phone/label.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::TapWhereShown;

// Uses the same 14 point font as the other pieces, so that shrinking in equal steps leaves them
// all at one size.
std::shared_ptr<Button> LinkOf(const char* title) {
  auto link = Button::Make();
  link->SetTitle(title, kControlStateNormal);
  link->TitleLabel()->SetFont(Font::System(14));
  return link;
}

// The line as the headless measurer sizes it: 1 em a character here, so "阅读并同意" is 70 points
// at 14 and the whole line 20 + 5 + 70 + 84 + 14 + 84 = 277.
TEST(CheckBoxButtonTest, TheLinesPiecesStandSideBySideAndShrinkAlikeWhereTheLineIsShort) {
  struct Case {
    const char* name;
    double width;
    double font;  // of every piece after the layout
    double right;
  };
  // The line has 18 characters beside the fixed 25 points of box and gap. For a width of 237 the
  // steps are 18 x 13 + 25 = 259, then 241 at 12, both too wide, then 223 at 11, which fits. The
  // result is well under 237 because fonts drop by whole points.
  const Case cases[] = {{"room enough", 300, 14, 277}, {"a line 40 short", 237, 11, 223}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto check = CheckBoxButton::Make("阅读并同意", 20, Font::System(14), SdkTheme::kText);
    auto protocol = LinkOf("《用户协议》");
    auto andLabel = std::make_shared<Label>();
    andLabel->SetText("和");
    andLabel->SetFont(Font::System(14));
    auto privacy = LinkOf("《隐私政策》");
    CheckBoxButton::LayOutLine({10, 50}, 30, c.width,
                               {check.get(), protocol.get(), andLabel.get(), privacy.get()});
    const View* pieces[] = {check.get(), protocol.get(), andLabel.get(), privacy.get()};
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
      EXPECT_DOUBLE_EQ(pieces[i]->Frame().MinY(), 50) << i;
      EXPECT_DOUBLE_EQ(pieces[i]->Frame().Height(), 30) << i;
      // The first piece has no left neighbour; every later one must begin exactly where the one
      // before it ends, with no gap.
      if (i > 0) {
        EXPECT_DOUBLE_EQ(pieces[i]->Frame().MinX(), pieces[i - 1]->Frame().MaxX()) << i;
      }
    }
    EXPECT_DOUBLE_EQ(check->Frame().MinX(), 10);
    EXPECT_LE(privacy->Frame().MaxX(), 10 + c.width);
    EXPECT_DOUBLE_EQ(privacy->Frame().MaxX(), 10 + c.right);
    EXPECT_DOUBLE_EQ(check->TitleLabel()->GetFont().pointSize, c.font);
    EXPECT_DOUBLE_EQ(andLabel->GetFont().pointSize, c.font);
    // The box keeps its side, centred on the line; the sentence starts beside it, whole.
    EXPECT_EQ(check->Box()->Frame(), (Rect{0, 5, 20, 20}));
    // At 11 points the button is 20 + 5 + 55 = 80 wide, which leaves exactly the 55 points the
    // sentence needs. A button any narrower would cut it.
    EXPECT_DOUBLE_EQ(check->TitleLabel()->Frame().MinX(), 20 + CheckBoxButton::kGap);
    EXPECT_DOUBLE_EQ(check->TitleLabel()->Frame().Width(),
                     check->TitleLabel()->SizeThatFits({0, 0}).width);
  }
}

TEST(CheckBoxButtonTest, ATapOnTheBoxOrOnItsSentenceTicksItAndTheNextUnticksIt) {
  testing_support::PanelStage stage;
  auto check = CheckBoxButton::Make("我已详细阅读并同意", 22, Font::System(13), SdkTheme::kText);
  // Captures the pointer by reference: a copy held in the button's own target would make the
  // button keep itself alive.
  check->AddTarget(kControlEventTouchUpInside, [&check](Control&) { check->Toggle(); });
  stage.Game().GetView()->AddSubview(check);
  // Gives the box its frame before any tap, since the taps land where the parts are shown.
  CheckBoxButton::LayOutLine({20, 20}, 30, 300, {check.get()});
  EXPECT_EQ(check->Tag(), 1);
  EXPECT_FALSE(check->Ticked());
  // The two taps aim at different subviews, so the test fails if either the label or the image
  // keeps the touch from reaching the button.
  ASSERT_TRUE(TapWhereShown(check->TitleLabel()));
  EXPECT_EQ(check->Tag(), 2);
  ASSERT_TRUE(TapWhereShown(check->Box()));
  EXPECT_EQ(check->Tag(), 1);
  // Its name is its sentence.
  EXPECT_EQ(check->VisibleText(), "我已详细阅读并同意");
}

}  // namespace
}  // namespace accountsdk
