// Images: grey images by point size, PNG in and out, named images and their hook.

#include "platform/phone/image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(ImageTest, GreyImageIsTruncatedPointsAtScaleOne) {
  struct Case {
    Size points;
    double scale;
    int32_t w, h;
  };
  const Case cases[] = {{{20, 10}, 1, 20, 10},
                        {{20, 10}, 2, 20, 10},
                        {{20.7, 10.9}, 3, 20, 10},
                        {{0.9, 10}, 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.width);
    auto source = Image::Filled(c.points, c.scale, Color::FromRgb255(255, 0, 0, 0.5));
    ASSERT_NE(source, nullptr);
    auto grey = GreyImage(*source);
    if (c.w == 0) {
      EXPECT_EQ(grey, nullptr);
      continue;
    }
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->PixelWidth(), c.w);
    EXPECT_EQ(grey->PixelHeight(), c.h);
    EXPECT_EQ(grey->Scale(), 1);
    EXPECT_EQ(grey->PointSize(), (Size{double(c.w), double(c.h)}));
    EXPECT_EQ(grey->PixelFormat(), Image::Format::GreyAlpha8);
    ASSERT_EQ(grey->Pixels().size(), std::size_t(c.w * c.h * 2));
    EXPECT_EQ(grey->Pixels()[0], 76);   // the luminance of red
    EXPECT_EQ(grey->Pixels()[1], 128);  // alpha kept
  }
}

TEST(ImageTest, PngRoundTripsAndJunkIsRefused) {
  auto image = Image::Filled({3, 2}, 1, Color::FromRgb255(10, 20, 30));
  Bytes png = image->EncodePng();
  ASSERT_FALSE(png.empty());
  auto back = Image::FromPng(png, 2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PixelWidth(), 3);
  EXPECT_EQ(back->PointSize(), (Size{1.5, 1}));
  EXPECT_EQ(back->Pixels(), image->Pixels());
  png.resize(png.size() / 2);
  EXPECT_EQ(Image::FromPng(png), nullptr);
  EXPECT_EQ(Image::FromPng(Bytes{1, 2, 3}), nullptr);
  auto grey = GreyImage(*Image::Filled({4, 4}, 1, Color::WhiteColor()));
  EXPECT_NE(Image::FromPng(grey->EncodePng()), nullptr);
}

TEST(ImageTest, NamedLooksInTheBundleAndTheHookSeesEveryAnswer) {
  testing_support::PhoneTestEnvironment env;
  std::vector<std::string> asked;
  SetImageNamedHook([&](const std::string& name, std::shared_ptr<const Image> original) {
    asked.push_back(name);
    return original ? GreyImage(*original) : nullptr;
  });
  EXPECT_EQ(Image::Named("no/such/image"), nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"no/such/image"}));
  SetImageNamedHook(nullptr);
}

TEST(ImageTest, WindowSnapshotIsAWhitePng) {
  testing_support::PhoneTestEnvironment env;
  auto window = std::make_shared<Window>(Rect{0, 0, 10, 5});
  auto shot = window->Snapshot({10, 5}, 2);
  ASSERT_NE(shot, nullptr);
  auto decoded = Image::FromPng(shot->EncodePng());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->PixelWidth(), 20);
  EXPECT_EQ(decoded->Pixels()[0], 255);
}

}  // namespace
}  // namespace platform::phone
