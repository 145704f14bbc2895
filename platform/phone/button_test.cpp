// A button's title and image laid out by its edge insets: side by side, stacked by the usual
// insets, and the SDK's icon tiles (an icon over its caption), whose caption is read whole and
// takes the press.

#include "platform/phone/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

struct Case {
  const char* name;
  Rect frame;
  Size image;
  EdgeInsets imageInsets;
  EdgeInsets titleInsets;
  bool stacked;  // the image above the title, both centred across
};

TEST(ButtonTest, TheEdgeInsetsPlaceTheImageAndTheWholeTitleInsideTheButton) {
  testing_support::PhoneTestEnvironment env;
  const std::string title = "联系客服";
  Label measure;
  measure.SetFont(Font::System(12));
  measure.SetText(title);
  const Size text = measure.SizeThatFits({0, 0});
  const double tw = text.width;
  const double th = text.height;
  const Case cases[] = {
      {"side by side", {0, 0, 160, 40}, {20, 20}, {}, {}, false},
      {"stacked by the usual insets",
       {0, 0, 90, 90},
       {40, 40},
       {-th, 0, 0, -tw},
       {0, -40, -40, 0},
       true},
      // The account centre's and help panel's tiles: 65 x 77, the icon in the top 55 x 55.
      {"icon tile", {0, 0, 65, 77}, {55, 55}, {0, 5, 22, 5}, {50, -58, 0, -5}, true},
      {"icon tile, newer system", {0, 0, 65, 77}, {55, 55}, {0, 5, 22, 5}, {50, -60, -5, -5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_shared<Window>(Rect{0, 0, 400, 300});
    window->MakeKeyAndVisible();
    auto button = Button::Make();
    button->SetImage(Image::Filled(c.image, 2, Color::Black()), kControlStateNormal);
    button->SetImageEdgeInsets(c.imageInsets);
    button->SetTitle(title, kControlStateNormal);
    button->TitleLabel()->SetFont(Font::System(12));
    button->SetTitleEdgeInsets(c.titleInsets);
    button->SetFrame(c.frame);
    window->AddSubview(button);

    const Rect bounds = button->Bounds();
    const Rect image = button->GetImageView()->Frame();
    const Rect label = button->TitleLabel()->Frame();
    EXPECT_NEAR(label.Width(), tw, 0.01) << "the title is cut";
    for (const Rect& part : {image, label}) {
      EXPECT_GE(part.MinX(), bounds.MinX() - 0.01);
      EXPECT_LE(part.MaxX(), bounds.MaxX() + 0.01);
      EXPECT_GE(part.MinY(), bounds.MinY() - 0.01);
      EXPECT_LE(part.MaxY(), bounds.MaxY() + 0.01);
    }
    if (c.stacked) {
      EXPECT_LE(image.MaxY(), label.MinY() + 0.01);
      EXPECT_NEAR(image.MidX(), bounds.MidX(), 1.5);
      EXPECT_NEAR(label.MidX(), bounds.MidX(), 1.5);
    } else {
      EXPECT_NEAR(image.MaxX(), label.MinX(), 0.01);
      EXPECT_NEAR((image.MinX() + label.MaxX()) / 2, bounds.MidX(), 0.01);
    }
    // A press on the title is the button's.
    const Point onTitle = button->ConvertPointTo({label.MidX(), label.MidY()}, window.get());
    EXPECT_EQ(window->HitTest(onTitle), button.get());
  }
}

TEST(ButtonTest, AnImageLargerThanItsRoomIsScaledDownAndATitleTooLongIsCutToTheButton) {
  testing_support::PhoneTestEnvironment env;
  auto button = Button::Make();
  button->SetImage(Image::Filled({80, 80}, 2, Color::Black()), kControlStateNormal);
  button->SetImageEdgeInsets({0, 5, 22, 5});
  button->SetFrame({0, 0, 65, 77});
  const Rect image = button->GetImageView()->Frame();
  EXPECT_NEAR(image.Width(), 55, 0.01);
  EXPECT_NEAR(image.Height(), 55, 0.01);
  EXPECT_NEAR(image.MinX(), 5, 0.01);

  auto wide = Button::Make();
  wide->SetTitle("a title far longer than the little button it is on", kControlStateNormal);
  wide->SetFrame({0, 0, 60, 30});
  EXPECT_NEAR(wide->TitleLabel()->Frame().Width(), 60, 0.01);
  EXPECT_NEAR(wide->TitleLabel()->Frame().MinX(), 0, 0.01);
}

}  // namespace
}  // namespace platform::phone
