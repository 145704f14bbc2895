// The web-page and community panels over HTTPS loopback: the form script after each page of
// the configured origin (eight statements, values escaped whole), nothing for another origin,
// history buttons without history, the title, the landscape layout with its strip; the
// community page's messages, keyboard height, outside links and the panel's own close control.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/ui/qv_micro_community_view.h"
#include "accountsdk/ui/qv_web_view.h"
#include "platform/phone/application.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/main_run_loop.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::ServiceServer;
using platform::phone::testing_support::Tap;

// Runs a stage and a local server for each test, with a stored login whose userid, 61, later turns
// up in the page's sid field. Tests go through OpenPage for the web page and build the community
// page themselves.
class WebPanelsTest : public ::testing::Test {
 protected:
  explicit WebPanelsTest(const char* orientation = "1")
      : stage_({.orientation = orientation, .width = 375, .height = 812}) {
    // The server's own form pages ("web/form" titled "Form") and community page.
    server_.ApplySettings();
    LoginBean record = LoginBean::Init();
    record.userid = "61";
    record.username = "member9";
    SqlUtil::SaveChnLoginData(record);
  }
  // The assertion ends this helper alone: a failure here is recorded, but the calling test goes
  // on.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  std::string Url(const char* path) { return server_.BaseUrl("misc") + path; }
  std::shared_ptr<QVWebView> OpenPage(Value params) {
    auto page = std::make_shared<QVWebView>();
    // The parameters reach the page as JSON text, so numbers and control characters have to
    // survive a round trip before they are put into the script.
    page->SetParametersStr(params.dump());
    stage_.Game().Present(page, false, {});
    page->GetView();
    Settle();
    return page;
  }

  // Members are built in this order and destroyed in reverse, so the server goes away before the
  // stage.
  testing_support::PanelStage stage_;
  ServiceServer server_;
};

TEST_F(WebPanelsTest, APageOfTheOriginGetsEightStatementsWithValuesWhole) {
  auto page = OpenPage(
      {{"url", Url("web/form")}, {"roleId", 7}, {"roleName", "A \"q\" \\ b\nc"}, {"zoneId", "z1"}});
  // All eight statements arrive as one script. zoneName and notifyUrl are missing from the
  // parameters and still get a statement, with an empty value.
  ASSERT_EQ(page->Web()->EvaluatedScripts().size(), 1u);
  EXPECT_EQ(page->Web()->EvaluatedScripts()[0],
            "$('input[name=\"sid\"]').val(\"61\");"
            "$('input[name=\"game\"]').val(\"kestrom\");"
            "$('input[name=\"channelNo\"]').val(\"" +
                QuorvelSDK::GetChannelNo().value_or("") +
                "\");"
                "$('input[name=\"roleId\"]').val(\"7\");"
                "$('input[name=\"roleName\"]').val(\"A \\\"q\\\" \\\\ b\\nc\");"
                "$('input[name=\"zoneId\"]').val(\"z1\");"
                "$('input[name=\"zoneName\"]').val(\"\");"
                "$('input[name=\"notifyUrl\"]').val(\"\");");
  EXPECT_EQ(page->HeaderLabel()->Text(), "Form");
  EXPECT_FALSE(page->Indicator()->IsAnimating());
  // The page came from the configured origin.
  ASSERT_EQ(server_.Requests("misc", "web/form").size(), 1u);
  // BaseUrl ends in a slash, which the recorded origin lacks, so one is added before comparing.
  EXPECT_EQ(server_.Requests("misc", "web/form")[0].origin + "/", server_.BaseUrl("misc"));
  // The title follows the page.
  page->Web()->SetPageTitle("Step 2");
  EXPECT_EQ(page->HeaderLabel()->Text(), "Step 2");
  // Each finished navigation fills again.
  page->Web()->TapLink(Url("web/next"));
  Settle();
  EXPECT_EQ(page->Web()->EvaluatedScripts().size(), 2u);
  EXPECT_EQ(page->HeaderLabel()->Text(), "Next");
}

TEST_F(WebPanelsTest, AnotherOriginLoadsNothingAndGetsNothing) {
  // Passing false yields an address outside the configured origin. The checks below show that no
  // request reached the server and no script ran.
  const std::string plain = server_.BaseUrl("misc", false) + "web/form";
  auto page = OpenPage({{"url", plain}});
  EXPECT_TRUE(server_.Requests("misc").empty());
  EXPECT_TRUE(page->Web()->EvaluatedScripts().empty());
  // A page that loaded nothing can still be closed by its own button.
  ASSERT_TRUE(Tap(platform::phone::testing_support::Find(page->GetView(), "QVWebView.close")));
  Settle();
  // The dismissal needs the clock to move and the queue to drain once more before Presented() is
  // read.
  MainRunLoop::Shared().AdvanceClock(1);
  Settle();
  ASSERT_EQ(stage_.Game().Presented(), nullptr);
  page = OpenPage({{"url", Url("web/form")}});
  page->Web()->TapLink("https://elsewhere.example/page");
  Settle();
  EXPECT_EQ(Application::Shared().OpenedUrls().back(), "https://elsewhere.example/page");
  // Still 1, from the form page itself: the outside link went to the system and did not fill the
  // form again.
  EXPECT_EQ(page->Web()->EvaluatedScripts().size(), 1u);
  // A close request from another origin is not heard.
  page->Web()->PostScriptMessageFrom("https://elsewhere.example:443", "closeWebView", nullptr);
  Settle();
  EXPECT_EQ(stage_.Game().Presented(), page.get());
  // The same message without a foreign origin closes the page, which shows that the sender's
  // origin made the difference above.
  page->Web()->PostScriptMessage("closeWebView", nullptr);
  Settle();
  MainRunLoop::Shared().AdvanceClock(1);
  Settle();
  EXPECT_EQ(stage_.Game().Presented(), nullptr);
}

TEST_F(WebPanelsTest, BackAndForwardWithoutHistoryDoNothing) {
  auto page = OpenPage({{"url", Url("web/form")}});
  const std::size_t requests = server_.Requests("misc").size();
  // The page has just opened, so there is nothing to go back or forward to, and neither button may
  // cause a request.
  page->ClickLastPageBtn();
  page->ClickNextPageBtn();
  Settle();
  EXPECT_EQ(server_.Requests("misc").size(), requests);
  page->Web()->TapLink(Url("web/next"));
  Settle();
  page->ClickLastPageBtn();
  Settle();
  // History moves are seen through the server: going back asks for the form page again, and going
  // forward asks for the next one.
  EXPECT_EQ(server_.Requests("misc").back().path, "web/form");
  page->ClickNextPageBtn();
  Settle();
  EXPECT_EQ(server_.Requests("misc").back().path, "web/next");
}

class WebPanelsLandscapeTest : public WebPanelsTest {
 protected:
  // Passes "0" to the base fixture, which turns the stage into a landscape game on the same 375 by
  // 812 screen.
  WebPanelsLandscapeTest() : WebPanelsTest("0") {}
};

TEST_F(WebPanelsLandscapeTest, ALandscapeGameHidesTheHeaderAndLeavesTheStrip) {
  auto page = OpenPage({{"url", Url("web/form")}});
  EXPECT_TRUE(page->HeaderView()->Hidden());
  const auto web = page->Web()->Frame();
  const auto footer = page->FooterView()->Frame();
  // With the header hidden the page starts at the very top.
  EXPECT_EQ(web.origin.y, 0);
  // The notched phone's 24-point inset shows between page and footer.
  EXPECT_EQ(footer.origin.y - web.MaxY(), 24);
}

TEST_F(WebPanelsTest, TheCommunityPageTalksThroughItsMessages) {
  auto page = std::make_shared<QVMicroCommunityView>();
  page->SetMicroCommunityUrl(Url("community/home"));
  stage_.Game().Present(page, false, {});
  page->GetView();
  Settle();
  auto* web = page->Web();
  // The number 1 and the text "1" both give orientation '1', and the unrecognised "sideways" falls
  // to '0'. The unknown message adds no script, so six inputs in this block leave five scripts.
  web->PostScriptMessage("switchWVOrientation", 1);
  web->PostScriptMessage("switchWVOrientation", "1");
  web->PostScriptMessage("switchWVOrientation", "sideways");
  web->PostScriptMessage("unknown", 1);
  // The keyboard covers the bottom of the 812-point screen (476 + 336), and its height is sent as
  // text with six decimals.
  platform::phone::Keyboard::Show({0, 476, 375, 336});
  web->PostScriptMessage("openWechat", nullptr);
  EXPECT_THAT(web->EvaluatedScripts(),
              ::testing::ElementsAre("changeOrientation('1')", "changeOrientation('1')",
                                     "changeOrientation('0')", "getKeyboardHeight('336.000000')",
                                     "showWebToast('您的设备未安装微信APP')"));
  // A tapped link opens outside; the page stays.
  web->TapLink("https://elsewhere.example/x");
  Settle();
  EXPECT_EQ(Application::Shared().OpenedUrls().back(), "https://elsewhere.example/x");
  // The link left the panel for the system, so the web view's own address must be unchanged.
  EXPECT_EQ(web->Url(), Url("community/home"));
  // The panel's own close control.
  ASSERT_TRUE(Tap(page->CloseButton()));
  MainRunLoop::Shared().AdvanceClock(1);
  Settle();
  EXPECT_EQ(stage_.Game().Presented(), nullptr);
}

}  // namespace
}  // namespace accountsdk
