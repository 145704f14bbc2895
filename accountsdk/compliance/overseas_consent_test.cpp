// The overseas consent panels: accepting records today's consent with the panel's node,
// refusing (or confirming a withdrawal) deletes it, signs out and leaves through the host's exit
// path with status 1; the review turns into the confirmation; the texts open on top; both
// answers show when the text panel has no way back; the widths by device and orientation; the
// tracking pre-prompt's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/compliance/f_protocol_manage_view.h"
#include "accountsdk/compliance/privacy_protocol_view.h"
#include "accountsdk/compliance/qv_education_notice_alert_view.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/main_run_loop.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Application;
using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::IsOnScreen;
using platform::phone::testing_support::Tap;

// One call of the consent log sender. The tests count these entries to tell a recorded consent
// from a panel that was merely opened or read.
struct ConsentLog {
  int32_t kind;
  std::string node;
};

class OverseasConsentTest : public ::testing::Test {
 protected:
  // Saves a login first, because consent is kept for the signed-in account, then routes consent
  // logs and exit statuses into logs_ and exits_. An exit therefore becomes a number to compare,
  // and the test runs on to its checks.
  explicit OverseasConsentTest(testing_support::StageOptions options = {.chn = false})
      : stage_(std::move(options)) {
    LoginBean b = LoginBean::Init();
    b.username = "acct1";
    b.userid = "301";
    b.bind = "0";
    SqlUtil::SaveForeignLoginData(b);
    GDPRManage::SetConsentLogSender([this](int32_t kind, const std::string& node) {
      logs_.push_back({kind, node});
    });
    Application::Shared().SetExitHandler([this](int status) { exits_.push_back(status); });
  }
  // Closes the panels and drains the run loop while both handlers can still write to logs_ and
  // exits_. The handlers are cleared last: they capture this and would otherwise point at a
  // destroyed fixture when the next test starts.
  ~OverseasConsentTest() override {
    ViewManage::ShareInstance().PopAllViews();
    Settle();
    Application::Shared().SetExitHandler({});
    GDPRManage::SetConsentLogSender({});
  }
  static void Settle() { MainRunLoop::Shared().Quiesce(5); }
  // Hands the pointer back with its own type, so a test can push a panel and still reach the
  // accessors of the derived class.
  template <typename T>
  static std::shared_ptr<T> Show(std::shared_ptr<T> panel) {
    ViewManage::ShareInstance().PushView(panel);
    Settle();
    return panel;
  }
  // Without a node the setter is not called at all, so Node() stays an empty optional rather than
  // holding an empty string; the review test checks that difference.
  static std::shared_ptr<FProtocolManageView> Manage(uint64_t type, const char* node = nullptr) {
    auto panel = QVBaseView::Create<FProtocolManageView>();
    if (node != nullptr) panel->SetNode(node);
    panel->SetPType(type);
    return Show(panel);
  }
  // Counts exact matches in the facade's operation log, so a test can demand one logout and would
  // notice a second.
  std::ptrdiff_t Calls(const std::string& operation) {
    const std::vector<std::string> ops = stage_.Facade().log.Operations();
    return std::count(ops.begin(), ops.end(), operation);
  }
  static std::size_t Depth() { return ViewManage::ShareInstance().GetViews().size(); }

  // Declared first, so it exists before the constructor body saves the login and is destroyed
  // after both recorders.
  testing_support::PanelStage stage_;
  std::vector<ConsentLog> logs_;
  std::vector<int> exits_;
};

TEST_F(OverseasConsentTest, AcceptRecordsTodaysConsentWithTheNodeAndCloses) {
  // Shows that no consent exists yet; otherwise the opposite check after the tap would prove
  // nothing.
  ASSERT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
  auto panel = Manage(0, "2");
  // Mode 0 offers no way back: the panel is left by one of its two answers.
  EXPECT_TRUE(panel->QvBackButton()->Hidden());
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.right")));
  Settle();
  EXPECT_FALSE(GDPRManage::NeedShowPrivacyProtocolView());
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0].kind, 1);
  EXPECT_EQ(logs_[0].node, "2");
  EXPECT_EQ(Depth(), 0u);
  EXPECT_TRUE(exits_.empty());
}

TEST_F(OverseasConsentTest, RefusalDeletesConsentSignsOutAndExitsThroughTheHostWithStatusOne) {
  // Puts a consent in place, so that needing the panel again at the end can only come from the
  // refusal deleting it.
  GDPRManage::AddCurrentGDPR("1");
  // A second identical mode change binds nothing twice: one touch, one exit.
  auto panel = Manage(0, "1");
  panel->SetPType(0);
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.left")));
  Settle();
  // Compares the whole list: if the second SetPType(0) had bound the button again, one tap would
  // give {1, 1} here and two logouts below.
  EXPECT_EQ(exits_, std::vector<int>{1});
  EXPECT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_EQ(Calls("logout"), 1);
}

TEST_F(OverseasConsentTest, ReviewWithdrawTurnsIntoConfirmationWhoseBackCloses) {
  GDPRManage::AddCurrentGDPR("1");
  // Drops what the setup above may have logged, so the empty log at the end speaks for the review
  // alone.
  logs_.clear();
  auto panel = Manage(1);
  EXPECT_FALSE(panel->Node().has_value());
  EXPECT_FALSE(panel->QvBackButton()->Hidden());
  // In mode 1 the left button withdraws, but the first touch just moves the panel to mode 2. The
  // consent and the application are untouched until a second touch confirms.
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.left")));
  Settle();
  EXPECT_EQ(panel->PType(), 2u);
  EXPECT_EQ(panel->BtnRejcet()->CurrentTitle(),
            LanguageManage::ShareInstance().LocalizedStringByKey("QVOK", "Localizable"));
  EXPECT_TRUE(exits_.empty());
  // The right button, which accepts in mode 0, backs out of the confirmation in mode 2: the panel
  // closes and the earlier consent still stands.
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.right")));
  Settle();
  EXPECT_EQ(Depth(), 0u);
  EXPECT_TRUE(exits_.empty());
  EXPECT_FALSE(GDPRManage::NeedShowPrivacyProtocolView());
  // The review never records anything.
  EXPECT_TRUE(logs_.empty());
}

TEST_F(OverseasConsentTest, ConfirmedWithdrawalEndsLikeARefusal) {
  GDPRManage::AddCurrentGDPR("1");
  // The returned pointer can be dropped, since the pushed panel stays reachable through its
  // element names.
  Manage(1);
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.left")));
  Settle();
  // Same element as before, other meaning: the panel is now in mode 2, so this touch confirms the
  // withdrawal and leads to the exit.
  ASSERT_TRUE(Tap(Find(nullptr, "FProtocolManageView.left")));
  Settle();
  EXPECT_EQ(exits_, std::vector<int>{1});
  EXPECT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
}

TEST_F(OverseasConsentTest, LinksOpenTheTextsForReadingWithTheirBackButton) {
  Manage(0, "2");
  // The second pass depends on the first: its link can be tapped only if the back button has
  // returned to the management panel.
  for (const char* link : {"FProtocolManageView.userProtocol", "FProtocolManageView.privacy"}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(Tap(Find(nullptr, link)));
    Settle();
    // The cast also checks the class. The links must open FPrivacyProtocolView, the variant that
    // takes half the width on a tablet, and not its base.
    auto* text = dynamic_cast<FPrivacyProtocolView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->QvBackButton()->Hidden());
    EXPECT_FALSE(IsOnScreen(text->ButtonAgree()));
    EXPECT_FALSE(IsOnScreen(text->ButtonRefuse()));
    EXPECT_FALSE(text->Web()->Html().empty());
    ASSERT_TRUE(Tap(text->QvBackButton()));
    Settle();
    EXPECT_STREQ(ViewManage::ShareInstance().GetTopView()->ClassName(), "FProtocolManageView");
  }
  // Reading either text counts as no answer, so nothing may have been recorded.
  EXPECT_TRUE(logs_.empty());
}

TEST_F(OverseasConsentTest, TextPanelWithoutBackOffersBothAnswers) {
  auto panel = QVBaseView::Create<PrivacyProtocolView>();
  // Hidden after creation, because CreateViews itself shows the back button and would undo an
  // earlier call.
  panel->HasBackBtn(false);
  panel->SetNode("1");
  bool ran = false;
  panel->SetAgreeClick([&] { ran = true; });
  Show(panel);
  EXPECT_TRUE(IsOnScreen(panel->ButtonAgree()));
  EXPECT_TRUE(IsOnScreen(panel->ButtonRefuse()));
  // The page's text size follows the layout that held when it finished loading.
  ASSERT_FALSE(panel->Web()->EvaluatedScripts().empty());
  // 251 is the portrait scale; a page that finished loading under the landscape layout would get
  // 220% instead.
  EXPECT_EQ(panel->Web()->EvaluatedScripts().back(),
            "document.getElementsByTagName('body')[0].style.webkitTextSizeAdjust= '251%'");
  ASSERT_TRUE(Tap(panel->ButtonAgree()));
  Settle();
  // The caller's callback runs in addition to the recording and the closing checked below; it does
  // not replace them.
  EXPECT_TRUE(ran);
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0].node, "1");
  EXPECT_EQ(Depth(), 0u);
}

TEST_F(OverseasConsentTest, TextPanelRefusalExitsWithStatusOne) {
  GDPRManage::AddCurrentGDPR("1");
  auto panel = QVBaseView::Create<PrivacyProtocolView>();
  panel->HasBackBtn(false);
  Show(panel);
  ASSERT_TRUE(Tap(panel->ButtonRefuse()));
  Settle();
  EXPECT_EQ(exits_, std::vector<int>{1});
  EXPECT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_EQ(Calls("logout"), 1);
}

TEST_F(OverseasConsentTest, PrePromptClosesThenAnswers) {
  for (const bool agree : {false, true}) {
    auto notice = QVBaseView::Create<QVEducationNoticeAlertView>();
    // Optional, so that a callback that was not run (no value) cannot pass for the answer false in
    // the first round.
    std::optional<bool> answer;
    notice->SetCallback([&](bool a) { answer = a; });
    Show(notice);
    ASSERT_TRUE(Tap(agree ? notice->YesBtn() : notice->NoBtn()));
    Settle();
    EXPECT_EQ(answer, agree);
    EXPECT_EQ(Depth(), 0u);
  }
  // Without a callback a touch only closes the panel.
  auto notice = Show(QVBaseView::Create<QVEducationNoticeAlertView>());
  ASSERT_TRUE(Tap(notice->YesBtn()));
  Settle();
  EXPECT_EQ(Depth(), 0u);
}

// Expected widths in whole points for one device and orientation, with a column for each panel
// class.
struct WidthCase {
  const char* idiom;
  const char* orientation;
  double manage;
  double privacy;
  double fPrivacy;
};

// Portrait gives 375 - 40 = 335 and landscape 667 * 3 / 4 = 500.25, cut to 500. On a tablet the
// half-width panels take 187.5 cut to 187, or 333.5 cut to 333, while PrivacyProtocolView keeps
// the phone's widths.
TEST(OverseasConsentWidthTest, ByDeviceAndOrientation) {
  // A 375 × 667 screen; a landscape game reads it as 667 wide.
  const WidthCase cases[] = {
      {"phone", "1", 335, 335, 335},
      {"phone", "0", 500, 500, 500},
      {"pad", "1", 187, 335, 187},
      {"pad", "0", 333, 500, 333},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(std::string(c.idiom) + " " + c.orientation);
    // Built anew in each round, because idiom, orientation and screen size have to be in place
    // before the panels are created and measured.
    testing_support::PanelStage stage({.chn = false,
                                       .orientation = c.orientation,
                                       .width = c.orientation[0] == '0' ? 667.0 : 375.0,
                                       .height = c.orientation[0] == '0' ? 375.0 : 667.0,
                                       .settings = Value{{"device", {{"idiom", c.idiom}}}}});
    EXPECT_EQ(QVBaseView::Create<FProtocolManageView>()->Frame().size.width, c.manage);
    EXPECT_EQ(QVBaseView::Create<PrivacyProtocolView>()->Frame().size.width, c.privacy);
    EXPECT_EQ(QVBaseView::Create<FPrivacyProtocolView>()->Frame().size.width, c.fPrivacy);
  }
}

}  // namespace
}  // namespace accountsdk
