// The remote image view against the local server's captcha pictures: the picture that arrives,
// the newest request winning over a slower earlier one, failures keeping the picture, and the
// cache of the last addresses.

#include "platform/phone/remote_image_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone {
namespace {

class RemoteImageViewTest : public ::testing::Test {
 protected:
  RemoteImageViewTest() : env_(testing_support::SdkTestSettings()) {
    server_.ApplySettings();
    RemoteImageView::ClearCacheForTesting();
  }
  ~RemoteImageViewTest() override { RemoteImageView::ClearCacheForTesting(); }

  std::string Address(const std::string& id) const {
    return server_.BaseUrl("member") + "captcha/get.do?id=" + id;
  }
  static Bytes PixelsOf(const std::string& id) {
    return Image::FromPng(testing_support::ServiceServer::CaptchaPng(id))->Pixels();
  }
  bool Settle(const RemoteImageView& view) {
    return MainRunLoop::Shared().RunUntil([&] { return !view.Loading(); }) &&
           MainRunLoop::Shared().Quiesce();
  }
  std::size_t Fetches(const std::string& id) const {
    std::size_t n = 0;
    for (const auto& r : server_.Requests("member", "captcha/get.do")) n += r.query == "id=" + id;
    return n;
  }

  testing_support::PhoneTestEnvironment env_;
  testing_support::ServiceServer server_;
};

TEST_F(RemoteImageViewTest, ShowsThePictureThatArrives) {
  auto view = std::make_shared<RemoteImageView>();
  view->Load(Address("111"));
  EXPECT_TRUE(view->Loading());
  EXPECT_EQ(view->GetImage(), nullptr);
  ASSERT_TRUE(Settle(*view));
  ASSERT_NE(view->GetImage(), nullptr);
  EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf("111"));
  EXPECT_EQ(view->GetImage()->PointSize().width, testing_support::ServiceServer::kCaptchaWidth);
  server_.ExpectNoProblems();
}

TEST_F(RemoteImageViewTest, TheNewestRequestWinsOverASlowerEarlierOne) {
  server_.On("member", "captcha/get.do", {.stallMs = 400});
  auto view = std::make_shared<RemoteImageView>();
  view->Load(Address("first"));
  ASSERT_TRUE(server_.WaitForRequests("member", "captcha/get.do", 1));
  view->Load(Address("second"));
  ASSERT_TRUE(Settle(*view));
  ASSERT_TRUE(server_.WaitForRequests("member", "captcha/get.do", 2));
  // Let the stalled first reply end and anything it posts run.
  MainRunLoop::Shared().RunUntil([] { return false; }, 0.6);
  ASSERT_NE(view->GetImage(), nullptr);
  EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf("second"));
  EXPECT_EQ(view->Url(), Address("second"));
}

TEST_F(RemoteImageViewTest, AFailedLoadKeepsThePictureOnScreen) {
  struct Case {
    const char* name;
    testing_support::Reply reply;
  };
  const Case cases[] = {
      {"404", {.status = 404, .body = "not found"}},
      {"page", {.body = "<html></html>", .contentType = "text/html"}},
      {"dropped", {.drop = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteImageView::ClearCacheForTesting();
    auto view = std::make_shared<RemoteImageView>();
    view->Load(Address("good"));
    ASSERT_TRUE(Settle(*view));
    server_.On("member", "captcha/get.do", c.reply);
    view->Load(Address(std::string("bad-") + c.name));
    ASSERT_TRUE(Settle(*view));
    EXPECT_EQ(Fetches(std::string("bad-") + c.name), 1u);
    ASSERT_NE(view->GetImage(), nullptr);
    EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf("good"));
  }
}

TEST_F(RemoteImageViewTest, KeepsTheLastAddressesAndShowsACachedOneAtOnce) {
  auto view = std::make_shared<RemoteImageView>();
  const std::size_t n = RemoteImageView::kCacheEntries + 1;
  for (std::size_t i = 0; i < n; ++i) {
    view->Load(Address(std::to_string(i)));
    ASSERT_TRUE(Settle(*view));
  }
  EXPECT_EQ(RemoteImageView::CacheSizeForTesting(), RemoteImageView::kCacheEntries);

  // The newest is shown from the cache without a request; the oldest was dropped.
  view->Load(Address("1"));
  EXPECT_FALSE(view->Loading());
  EXPECT_EQ(view->GetImage()->Pixels(), PixelsOf("1"));
  EXPECT_EQ(Fetches("1"), 1u);
  view->Load(Address("0"));
  EXPECT_TRUE(view->Loading());
  ASSERT_TRUE(Settle(*view));
  EXPECT_EQ(Fetches("0"), 2u);
}

TEST_F(RemoteImageViewTest, AViewThatGoesBeforeItsPictureIsLeftAlone) {
  server_.On("member", "captcha/get.do", {.stallMs = 200});
  {
    auto view = std::make_shared<RemoteImageView>();
    view->Load(Address("gone"));
    ASSERT_TRUE(server_.WaitForRequests("member", "captcha/get.do", 1));
  }
  MainRunLoop::Shared().RunUntil([] { return false; }, 0.4);
  EXPECT_TRUE(MainRunLoop::Shared().Quiesce());
}

}  // namespace
}  // namespace platform::phone
