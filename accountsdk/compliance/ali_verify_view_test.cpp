// The captcha page against the static host of the local server: it loads the page over HTTPS
// with the viewport script and the loading indicator, hands each success on and a close only
// before one, drops messages from other origins and bodies that are not texts, and offers a
// way out when the page does not load.

#include "accountsdk/compliance/ali_verify_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using testing_support::LoginWorld;

struct Outcome {
  bool closed;
  Value params;
};

class AliVerifyViewTest : public ::testing::Test {
 protected:
  std::shared_ptr<AliVerifyView> Open(bool withCallback = true) {
    world_.notice->log.Clear();
    auto page = QVBaseView::Create<AliVerifyView>(platform::phone::Rect{0, 0, 390, 844});
    if (withCallback) {
      page->SetCallback([this](bool closed, const Value& p) { outcomes_.push_back({closed, p}); });
    }
    ViewManage::ShareInstance().AddView(page);
    EXPECT_TRUE(MainRunLoop::Shared().RunUntil([&page] { return !page->WkWebView()->Loading(); }));
    world_.stage.Pump();
    return page;
  }
  LoginWorld world_;
  std::vector<Outcome> outcomes_;
};

TEST_F(AliVerifyViewTest, ThePageLoadsOverHttpsWithItsViewportAndTheIndicatorGoes) {
  auto page = Open();
  EXPECT_EQ(world_.server.AttemptCount("misc", AliVerifyView::kPagePath), 1u);
  world_.server.ExpectNoProblems();
  EXPECT_THAT(page->WkWebView()->EvaluatedScripts(),
              ::testing::ElementsAre(AliVerifyView::kViewportScript));
  EXPECT_THAT(world_.notice->log.Operations(),
              ::testing::ElementsAre("showLoading", "hideLoading"));
  // On a 390 × 844 screen the margin is 16 × 844 ÷ 390 on each side, the page centred.
  const auto frame = page->WkWebView()->Frame();
  EXPECT_NEAR(frame.Width(), 390 - 2 * 16 * 844.0 / 390, 1e-9);
  EXPECT_NEAR(frame.MinY(), 844 / 2.0 - 100, 1e-9);
  EXPECT_TRUE(page->CloseButton()->Hidden());
}

TEST_F(AliVerifyViewTest, ACloseBeforeASuccessIsOneCallbackAndAfterItNone) {
  const Value proof = {{"sessionId", "s-1"}, {"sig", "a&b=c"}, {"token", "t"}};
  {
    auto page = Open();
    page->WkWebView()->PostScriptMessage("closeCallback", Value::object());
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_TRUE(outcomes_[0].closed);
    EXPECT_TRUE(outcomes_[0].params.is_null());
  }
  outcomes_.clear();
  auto page = Open();
  page->WkWebView()->PostScriptMessage("successCallback", proof);
  page->WkWebView()->PostScriptMessage("closeCallback", Value::object());
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_FALSE(outcomes_[0].closed);
  EXPECT_EQ(outcomes_[0].params, proof);
  EXPECT_TRUE(page->IsValidateSuccess());
}

TEST_F(AliVerifyViewTest, MessagesFromElsewhereAndBodiesThatAreNotTextsAreDropped) {
  auto page = Open();
  auto* web = page->WkWebView();
  web->PostScriptMessageFrom("https://evil.example:443", "successCallback", Value{{"sig", "x"}});
  web->PostScriptMessageFrom(
      platform::phone::WebView::OriginOf("http" + AliVerifyView::PageUrl().substr(5)),
      "closeCallback", Value::object());
  web->PostScriptMessage("successCallback", Value{{"sig", 7}});
  web->PostScriptMessage("successCallback", Value::array({"x"}));
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_FALSE(page->IsValidateSuccess());
}

TEST_F(AliVerifyViewTest, APageWithoutACallbackOnlyRecordsTheSuccess) {
  auto page = Open(false);
  page->WkWebView()->PostScriptMessage("successCallback", Value{{"sig", "x"}});
  page->WkWebView()->PostScriptMessage("closeCallback", Value::object());
  EXPECT_TRUE(page->IsValidateSuccess());
}

TEST_F(AliVerifyViewTest, APageThatFailsToLoadOffersAWayOut) {
  world_.server.On("misc", AliVerifyView::kPagePath, Reply{.status = 500});
  auto page = Open();
  EXPECT_THAT(world_.notice->log.Operations(),
              ::testing::ElementsAre("showLoading", "hideLoading"));
  ASSERT_FALSE(page->CloseButton()->Hidden());
  page->CloseButton()->SendActions(platform::phone::kControlEventTouchUpInside);
  ASSERT_EQ(outcomes_.size(), 1u);
  EXPECT_TRUE(outcomes_[0].closed);
}

}  // namespace
}  // namespace accountsdk
