// The photo library: a change block's assets arrive together or not at all, its completion runs
// off the main thread, and a creation date goes to the asset made last.

#include "platform/phone/photo_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(PhotoLibraryTest, ABlockAddsAllItsAssetsOrNone) {
  testing_support::PhoneTestEnvironment env;
  const auto image = Image::Filled({6, 4}, 1, Color::FromRgb255(30, 60, 90));
  const Bytes jpeg = image->EncodeJpeg(0.9);
  const Bytes png = image->EncodePng();
  const WallTime date = CurrentClock().WallNow();
  struct Case {
    const char* name;
    PhotoLibrary::Changes changes;
    bool success;
    std::size_t added;
  };
  const Case cases[] = {
      {"jpeg data",
       [&](PhotoLibrary::ChangeRequest& r) {
         r.CreateAssetFromData(jpeg, true);
         r.SetCreationDate(date);
       },
       true, 1},
      {"png data and an image",
       [&](PhotoLibrary::ChangeRequest& r) {
         r.CreateAssetFromData(png, false);
         r.CreateAssetFromImage(image);
       },
       true, 2},
      {"no changes", [](PhotoLibrary::ChangeRequest&) {}, true, 0},
      {"junk after a good one",
       [&](PhotoLibrary::ChangeRequest& r) {
         r.CreateAssetFromData(jpeg, true);
         r.CreateAssetFromData(Bytes{1, 2, 3}, true);
       },
       false, 0},
      {"empty data", [](PhotoLibrary::ChangeRequest& r) { r.CreateAssetFromData({}, true); }, false,
       0},
      {"no image", [](PhotoLibrary::ChangeRequest& r) { r.CreateAssetFromImage(nullptr); }, false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoLibrary::Shared().ResetForTesting();
    std::atomic<int> answers{0};
    std::atomic<bool> onMain{true};
    bool success = !c.success;
    std::optional<std::string> error;
    PhotoLibrary::Shared().PerformChanges(c.changes,
                                          [&](bool ok, const std::optional<std::string>& why) {
                                            success = ok;
                                            error = why;
                                            onMain = DispatchQueue::IsMainThread();
                                            ++answers;
                                          });
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return answers.load() > 0; }, 10));
    EXPECT_EQ(answers.load(), 1);
    EXPECT_FALSE(onMain.load());
    EXPECT_EQ(success, c.success);
    EXPECT_EQ(error.has_value(), !c.success);
    EXPECT_EQ(PhotoLibrary::Shared().Assets().size(), c.added);
  }
}

TEST(PhotoLibraryTest, AssetsKeepTheirDataOptionAndDateInArrivalOrder) {
  testing_support::PhoneTestEnvironment env;
  const Bytes jpeg = Image::Filled({6, 4}, 2, Color::WhiteColor())->EncodeJpeg(0.5);
  const WallTime date = CurrentClock().WallNow() - std::chrono::hours(3);
  std::atomic<int> answers{0};
  for (int i = 0; i < 2; ++i) {
    PhotoLibrary::Shared().PerformChanges(
        [&](PhotoLibrary::ChangeRequest& r) {
          r.CreateAssetFromImage(Image::Filled({1, 1}, 1, Color::WhiteColor()));
          r.CreateAssetFromData(jpeg, true);
          r.SetCreationDate(date);
        },
        [&](bool, const std::optional<std::string>&) { ++answers; });
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return answers.load() == i + 1; }, 10));
  }
  const auto assets = PhotoLibrary::Shared().Assets();
  ASSERT_EQ(assets.size(), 4u);
  EXPECT_EQ(assets[0].localIdentifier, "photo-1");
  EXPECT_EQ(assets[3].localIdentifier, "photo-4");
  EXPECT_TRUE(assets[0].data.empty());
  EXPECT_FALSE(assets[0].creationDate.has_value());  // the date went to the block's last asset
  EXPECT_EQ(assets[1].data, jpeg);
  EXPECT_TRUE(assets[1].shouldMoveFile);
  EXPECT_EQ(assets[1].creationDate, date);
  EXPECT_EQ(assets[1].image->PixelWidth(), 12);
}

}  // namespace
}  // namespace platform::phone
