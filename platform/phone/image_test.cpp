// Images: grey images by point size, PNG in and out, named images and their hook.

#include "platform/phone/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

// The source's scale must not show in the result: {20, 10} at scale 2 still gives 20 by 10 pixels
// at scale 1, and {20.7, 10.9} at scale 3 loses its fractions side by side. The last case
// truncates 0.9 to a width of 0, which leaves no image at all, although its height is fine.
TEST(ImageTest, GreyImageIsTruncatedPointsAtScaleOne) {
  struct Case {
    Size points;
    double scale;
    // A width of 0 marks a case that must give null; the height is not looked at then.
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
    // Two bytes a pixel, grey then alpha: 20 * 10 * 2 = 400. Asserted, because the next checks
    // index into the buffer.
    ASSERT_EQ(grey->Pixels().size(), std::size_t(c.w * c.h * 2));
    // With the usual red weight of 0.299, 255 gives 76.2. The half-transparent fill does not halve
    // it, so the grey is not multiplied by alpha.
    EXPECT_EQ(grey->Pixels()[0], 76);   // the luminance of red
    // 0.5 * 255 = 127.5, rounded up.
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
  // The scale is the caller's argument: 3 by 2 pixels at scale 2 make 1.5 by 1 points.
  EXPECT_EQ(back->PointSize(), (Size{1.5, 1}));
  EXPECT_EQ(back->Pixels(), image->Pixels());
  // Half the file still starts with a whole PNG signature, so the refusal has to come from
  // decoding the body; the three bytes below fail at the signature.
  png.resize(png.size() / 2);
  EXPECT_EQ(Image::FromPng(png), nullptr);
  EXPECT_EQ(Image::FromPng(Bytes{1, 2, 3}), nullptr);
  auto grey = GreyImage(*Image::Filled({4, 4}, 1, Color::WhiteColor()));
  EXPECT_NE(Image::FromPng(grey->EncodePng()), nullptr);
}

// A JPEG's frame header with its size replaced (the baseline SOF0 marker of EncodeJpeg).
Bytes WithJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
  // Adding on the left keeps the bound right for short and empty input, where size() - 9 would
  // wrap around.
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the two marker bytes come a two-byte length and one byte of precision, so the size
      // starts at offset 5: height first, then width, each high byte first.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(ImageTest, JpegRoundTripsCloseToItsColoursAndOpaque) {
  for (auto format : {Image::Format::Rgba8, Image::Format::GreyAlpha8}) {
    SCOPED_TRACE(format == Image::Format::Rgba8 ? "rgba" : "grey");
    auto image = Image::Filled({16, 8}, 1, Color::FromRgb255(10, 200, 30, 0.5));
    if (format == Image::Format::GreyAlpha8) image = GreyImage(*image);
    // The comparison serves as an index: RGBA reads bytes 0, 1 and 2, while grey reads byte 0
    // three times, since its byte 1 is alpha.
    const uint8_t expected[3] = {image->Pixels()[0],
                                 image->Pixels()[format == Image::Format::Rgba8],
                                 image->Pixels()[format == Image::Format::Rgba8 ? 2 : 0]};
    const Bytes jpeg = image->EncodeJpeg(0.9);
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto back = Image::FromData(jpeg, 2, "photo");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "photo");
    EXPECT_EQ(back->PixelFormat(), Image::Format::Rgba8);
    EXPECT_EQ(back->PointSize(), (Size{8, 4}));
    ASSERT_EQ(back->Pixels().size(), 16u * 8 * 4);
    // JPEG is lossy, hence the tolerance of 4. The expected values are the source's stored bytes,
    // so its alpha of 0.5 must not be blended into the colours.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back->Pixels()[c], expected[c], 4) << c;
    EXPECT_EQ(back->Pixels()[3], 255);  // JPEG has no alpha
  }
}

TEST(ImageTest, FormatComesFromTheFirstBytesAndFaultsAreRefused) {
  testing_support::PhoneTestEnvironment env;
  auto image = Image::Filled({4, 3}, 1, Color::FromRgb255(200, 10, 10));
  const Bytes png = image->EncodePng();
  const Bytes jpeg = image->EncodeJpeg(0.9);
  // Keeps the JPEG's opening bytes, so the format is recognised and the decoder itself must notice
  // the missing end.
  Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
  Bytes pngNamedJpeg = jpeg;
  pngNamedJpeg[0] = 0x89;  // a JPEG body behind a broken signature
  struct Case {
    const char* file;
    Bytes bytes;
    int32_t width;  // 0: refused
  };
  // The first two rows have names that contradict their contents and must still load. The rows
  // with a patched size are whole JPEGs otherwise, so the declared width or height is all that is
  // wrong with them.
  const Case cases[] = {
      {"1.jpg", png, 4},  // the agreement cache names a PNG ".jpg"
      {"2.png", jpeg, 4},
      {"3.jpg", jpeg, 4},
      {"4.jpg", truncated, 0},
      {"5.jpg", pngNamedJpeg, 0},
      {"6.jpg", Bytes{0xFF, 0xD8, 0xFF}, 0},
      {"7.jpg", WithJpegSize(jpeg, Image::kMaxSide + 1, 3), 0},
      {"8.jpg", WithJpegSize(jpeg, 4, Image::kMaxSide + 1), 0},
      {"9.jpg", WithJpegSize(jpeg, 0, 3), 0},
      {"10.gif", Bytes{'G', 'I', 'F', '8', '9', 'a'}, 0},
  };
  const std::filesystem::path& folder = env.Root();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = folder / c.file;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before FromFile reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    auto fromFile = Image::FromFile(path);
    auto fromData = Image::FromData(c.bytes);
    if (c.width == 0) {
      EXPECT_EQ(fromFile, nullptr);
      EXPECT_EQ(fromData, nullptr);
      continue;
    }
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromData, nullptr);
    EXPECT_EQ(fromFile->PixelWidth(), c.width);
    EXPECT_EQ(fromFile->Name(), c.file);
    EXPECT_NEAR(fromFile->Pixels()[0], 200, 4);
  }
  // Each decoder refuses the other's bytes.
  EXPECT_EQ(Image::FromPng(jpeg), nullptr);
  EXPECT_EQ(Image::FromJpeg(png), nullptr);
}

TEST(ImageTest, NamedLooksInTheBundleAndTheHookSeesEveryAnswer) {
  testing_support::PhoneTestEnvironment env;
  std::vector<std::string> asked;
  // The hook runs even when the lookup found nothing, so it must check `original` before
  // dereferencing it.
  SetImageNamedHook([&](const std::string& name, std::shared_ptr<const Image> original) {
    asked.push_back(name);
    return original ? GreyImage(*original) : nullptr;
  });
  EXPECT_EQ(Image::Named("no/such/image"), nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"no/such/image"}));
  // The hook holds a reference to the local `asked`, so it has to be removed before this test
  // returns.
  SetImageNamedHook(nullptr);
}

TEST(ImageTest, WindowSnapshotIsAWhitePng) {
  testing_support::PhoneTestEnvironment env;
  auto window = std::make_shared<Window>(Rect{0, 0, 10, 5});
  auto shot = window->Snapshot({10, 5}, 2);
  ASSERT_NE(shot, nullptr);
  auto decoded = Image::FromPng(shot->EncodePng());
  ASSERT_NE(decoded, nullptr);
  // 10 points at scale 2.
  EXPECT_EQ(decoded->PixelWidth(), 20);
  EXPECT_EQ(decoded->Pixels()[0], 255);
}

}  // namespace
}  // namespace platform::phone
