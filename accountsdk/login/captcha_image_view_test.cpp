// The image captcha against the local server: the picture of its identifier from the start,
// and a quick second tap ending with the second identifier and its picture.

#include "accountsdk/login/captcha_image_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::RemoteImageView;
using platform::phone::testing_support::ServiceServer;
using platform::phone::testing_support::Tap;
using testing_support::LoginWorld;

class CaptchaImageViewTest : public ::testing::Test {
 protected:
  CaptchaImageViewTest() { RemoteImageView::ClearCacheForTesting(); }
  ~CaptchaImageViewTest() override { RemoteImageView::ClearCacheForTesting(); }

  std::shared_ptr<CaptchaImageView> Show() {
    auto view = CaptchaImageView::Make({20, 20, 100, 40});
    world_.stage.Game().GetView()->AddSubview(view);
    return view;
  }
  static bool Settle(const CaptchaImageView& view) {
    return MainRunLoop::Shared().RunUntil([&] { return !view.Loading(); });
  }
  static platform::phone::Bytes PixelsOf(const std::string& id) {
    return platform::phone::Image::FromPng(ServiceServer::CaptchaPng(id))->Pixels();
  }

  LoginWorld world_;
};

TEST_F(CaptchaImageViewTest, ShowsThePictureOfItsIdentifierFromTheStart) {
  auto view = Show();
  const std::string id = view->CaptchaID();
  // Ten digits of seconds, then seven random ones.
  EXPECT_EQ(id.size(), 17u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  ASSERT_TRUE(Settle(*view));
  const auto requests = world_.server.Requests("member", "captcha/get.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "id=" + id);
  ASSERT_NE(view->GetImage(), nullptr);
  EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf(id));
  world_.server.ExpectNoProblems();
}

TEST_F(CaptchaImageViewTest, TwoQuickTapsEndWithTheSecondIdentifierAndItsPicture) {
  auto view = Show();
  ASSERT_TRUE(Settle(*view));
  const std::string initial = view->CaptchaID();
  world_.server.On("member", "captcha/get.do", {.stallMs = 300});
  ASSERT_TRUE(Tap(view.get()));
  const std::string first = view->CaptchaID();
  ASSERT_TRUE(Tap(view.get()));
  const std::string second = view->CaptchaID();
  EXPECT_NE(first, initial);
  EXPECT_NE(second, first);
  ASSERT_TRUE(Settle(*view));
  // Whatever the first tap's request still brings (it may never have gone out).
  MainRunLoop::Shared().RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(view->CaptchaID(), second);
  EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf(second));
}

}  // namespace
}  // namespace accountsdk
