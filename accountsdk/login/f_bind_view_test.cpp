// The overseas binding panel against the local login service and the external-account
// stand-ins: bind mode's refusals and lock marks, a link that adds its mark, the guest's two
// warnings in switch mode, the shared mode, and the panel's columns.

#include "accountsdk/login/f_bind_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/secret.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::testing_support::Tap;
using ::testing::Contains;
using ::testing::Pair;
using testing_support::LoginWorld;

std::string BindL(const char* key) { return QVConnectAccount::Localized(key); }

// Runs the panel against a local login server and recorded outside clients. Work posted to the
// main queue happens only while a test drives the loop, hence the many Settle calls.
class FBindViewTest : public ::testing::Test {
 protected:
  FBindViewTest() {
    // The controller is a singleton that outlives each test, so a lock or callback left by an
    // earlier one is cleared first.
    auto& c = QVConnectAccount::ShareInstance();
    c.SetIsLocking(false);
    c.SetSuccess(nullptr);
    c.SetFail(nullptr);
    world_.server.AddOverseasAccount(
        {.username = "acct1", .password = "p", .sid = "301", .channels = {2, 3}});
  }
  ~FBindViewTest() override {
    ViewManage::ShareInstance().PopAllViews();
    Settle();
  }
  // Clears the old record before saving, so a test starts from this one alone. `bind` is the mask
  // as decimal text, and a null name stores a record without a username.
  static void Store(const std::string& bind, std::optional<std::string> name = "acct1") {
    LoginBean b = LoginBean::Init();
    b.username = std::move(name);
    b.userid = "301";
    b.token = platform::phone::Secret("t");
    b.bind = bind;
    SqlUtil::ClearForeignLoginData();
    SqlUtil::SaveForeignLoginData(b);
  }
  // The mode is set before the push, and Settle then lets the queued RelaodImage block uncover its
  // marks.
  std::shared_ptr<FBindView> Open(uint32_t type) {
    auto panel = QVBaseView::Create<FBindView>();
    panel->SetBindType(type);
    ViewManage::ShareInstance().PushView(panel);
    Settle();
    return panel;
  }
  static void Settle() { MainRunLoop::Shared().Quiesce(5); }
  // False both for a hidden mark and for a tag that the column does not contain.
  static bool MarkShown(platform::phone::View* column, int64_t tag) {
    auto* mark = column->ViewWithTag(tag);
    return mark && !mark->Hidden();
  }
  // Null when the top view is something other than a pop-up, which the tests also use to prove
  // that no warning is open.
  static FBasePopUpView* TopPopUp() {
    return dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
  }

  LoginWorld world_{{.chn = false}};
  testing_support::RecordingPanelFactory panels_;
  testing_support::ExternalStandIns external_;
  // Refers into external_, so it must stay declared after it; members are initialised in
  // declaration order.
  platform::vendors::RecordingFacebookClient& facebook_ = external_.facebook;
};

// Mask 12 is 4 + 8, so Facebook and Game Center start out linked and Twitter does not. The
// server's channels 2 and 3 are the same bits by position: 1 << 2 = 4 and 1 << 3 = 8.
TEST_F(FBindViewTest, BindModeRefusesLinkedKindsAndMarksThemThenTheNewLink) {
  Store("12");
  auto panel = Open(1);
  EXPECT_EQ(FBindView::SharedType(), 1u);
  EXPECT_EQ(panel->TitleLable()->Text(), BindL("QVAccountCenterBind"));
  EXPECT_TRUE(MarkShown(panel->BtnGC(), FBindView::kGameCenterMarkTag));
  EXPECT_TRUE(MarkShown(panel->BtnFB(), FBindView::kFacebookMarkTag));
  EXPECT_FALSE(MarkShown(panel->BtnTW(), FBindView::kTwitterMarkTag));

  ASSERT_TRUE(Tap(panel->BtnGC()));
  ASSERT_TRUE(Tap(panel->BtnFB()));
  Settle();
  EXPECT_THAT(
      world_.notice->Toasts(),
      Contains(Pair(QVConnectAccount::Fill(BindL("QVBindHasBindThird"), "GameCenter"), 1.5)));
  EXPECT_THAT(world_.notice->Toasts(),
              Contains(Pair(QVConnectAccount::Fill(BindL("QVBindHasBindThird"), "Facebook"), 1.5)));
  // The refusal must come before any outside sign-in or login request, not merely end in a notice.
  EXPECT_TRUE(facebook_.Calls("logIn").empty());
  EXPECT_TRUE(world_.server.Requests("login").empty());

  ASSERT_TRUE(Tap(panel->BtnTW()));
  // The link completes asynchronously and its mark is uncovered by a further queued block, so the
  // test waits for the mark itself.
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] { return MarkShown(panel->BtnTW(), FBindView::kTwitterMarkTag); }, 10));
  // The old mask 12 plus Twitter's 16.
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().bind, "28");
  EXPECT_EQ(world_.server.BoundAccountOf(4, "tw-2002"), "acct1");
  world_.server.ExpectNoProblems();

  ASSERT_TRUE(Tap(panel->QvBackButton()));
  Settle();
  // The test still holds the panel, so its destructor has not run; the zero comes from
  // BackButtonClick.
  EXPECT_EQ(FBindView::SharedType(), 0u);
}

// Mask 0 with the default name "acct1" is what SwitchAccount treats as a guest.
TEST_F(FBindViewTest, AGuestIsWarnedTwiceBeforeASwitch) {
  Store("0");
  auto panel = Open(2);
  ASSERT_TRUE(Tap(panel->BtnFB()));
  Settle();
  ASSERT_NE(TopPopUp(), nullptr);
  EXPECT_EQ(TopPopUp()->TextMessage()->Text(), BindL("QVBindViewGuestTips"));
  // "Bind" turns the panel into bind mode and starts nothing.
  ASSERT_TRUE(Tap(TopPopUp()->ArrayBtn()[0].get()));
  Settle();
  EXPECT_EQ(panel->BindType(), 1u);
  EXPECT_EQ(panel->TitleLable()->Text(), BindL("QVAccountCenterBind"));
  EXPECT_TRUE(facebook_.Calls("logIn").empty());

  // The first answer left the panel in bind mode, where a tap would link without a warning.
  panel->SetBindType(2);
  ASSERT_TRUE(Tap(panel->BtnFB()));
  Settle();
  // Buttons follow the order in which the actions were added: 0 is bind, 1 is switch.
  ASSERT_TRUE(Tap(TopPopUp()->ArrayBtn()[1].get()));  // switch
  Settle();
  ASSERT_NE(TopPopUp(), nullptr);
  EXPECT_EQ(TopPopUp()->TextMessage()->Text(), BindL("QVBindViewNoFindData"));
  // One agreement is not enough; Facebook may be contacted only after the second.
  EXPECT_TRUE(facebook_.Calls("logIn").empty());
  ASSERT_TRUE(Tap(TopPopUp()->ArrayBtn()[1].get()));  // OK
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !facebook_.Calls("logIn").empty(); }, 5));
}

TEST_F(FBindViewTest, NoWarningWithoutAGuestName) {
  // Each row breaks one half of the guest test: no name, an empty name, then a named account that
  // already has a link.
  for (const auto& [bind, name] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"0", std::nullopt}, {"0", ""}, {"16", "acct1"}}) {
    // Shows a missing name as "nil", so the first two rows differ in a failure message.
    SCOPED_TRACE(bind + "/" + name.value_or("nil"));
    Store(bind, name);
    facebook_.LogOut();  // the last row's sign-in is not held over
    facebook_.ClearCalls();
    auto panel = Open(2);
    ASSERT_TRUE(Tap(panel->BtnFB()));
    ASSERT_TRUE(
        MainRunLoop::Shared().RunUntil([&] { return !facebook_.Calls("logIn").empty(); }, 5));
    EXPECT_EQ(dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView()), nullptr);
    ViewManage::ShareInstance().PopAllViews();
    Settle();
  }
}

// Columns repeat every 71 + 10 points from x 10, so Game Center is at 91 and Twitter at 10 + 3 *
// 81 = 253.
TEST_F(FBindViewTest, PortraitColumnsOnA375PointScreen) {
  Store("0");
  auto panel = Open(1);
  EXPECT_EQ(panel->Frame().size.width, 335);
  EXPECT_EQ(panel->BtnWidth(), 71);  // (335 - 50) / 4, truncated
  EXPECT_EQ(panel->BtnGC()->Frame().origin.x, 71 + 20);
  EXPECT_EQ(panel->BtnTW()->Frame().origin.x, 3 * 71 + 40);
}

// Width is 812 * 3 / 4 = 609 and the strip 182. Columns repeat every 108 points from 187, which
// puts Game Center at 295 and Twitter at 511.
TEST(FBindViewLandscapeTest, ColumnsRightOfTheStripOnAn812PointScreen) {
  testing_support::PanelStage stage(
      {.chn = false, .orientation = "0", .width = 812, .height = 375});
  auto panel = QVBaseView::Create<FBindView>();
  EXPECT_EQ(panel->Frame().size.width, 609);
  EXPECT_EQ(panel->BtnWidth(), 98);  // (609 - 182 - 35) / 4
  EXPECT_EQ(panel->AppleView()->Frame().origin.x, 182 + 5);
  EXPECT_EQ(panel->BtnGC()->Frame().origin.x, 182 + 98 + 15);
  EXPECT_EQ(panel->BtnTW()->Frame().origin.x, 182 + 3 * 98 + 35);
}

// Each platform's name stands whole under its icon and inside the panel, and the icons stand
// below the message line, in both orientations (the columns' layout gave the names the icons'
// frame, cutting them, and at the row's top the icons lay over the message in landscape).
TEST(FBindViewLayoutTest, NamesStandWholeUnderTheirIconsAndTheIconsBelowTheMessage) {
  using platform::phone::Rect;
  // A new stage with swapped width and height is set up for each pass, before the panel is created
  // and laid out.
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    testing_support::PanelStage stage({.chn = false,
                                       .orientation = landscape ? "0" : "1",
                                       .width = landscape ? 812.0 : 375.0,
                                       .height = landscape ? 375.0 : 812.0});
    auto panel = QVBaseView::Create<FBindView>();
    panel->SetBindType(2);
    stage.Pump();
    // Frames are relative to different parents, so all are converted to the panel's coordinates
    // before being compared.
    const auto inPanel = [&](const platform::phone::View* v) {
      return v->ConvertRectTo(v->Bounds(), panel.get());
    };
    platform::phone::Label* message = panel->LabelMessage();
    const Rect box = inPanel(message);
    // The lower edge of the text, not of its box: the text is taken as centred in the label, so
    // half its fitted height is added to the middle.
    const double lineBottom = box.MidY() + message->SizeThatFits({box.Width(), 0}).height / 2;
    // The Apple column is left out because appleView_ is a plain view with neither a title nor an
    // "Icon" child.
    for (platform::phone::Button* column : {panel->BtnGC(), panel->BtnFB(), panel->BtnTW()}) {
      SCOPED_TRACE(column->CurrentTitle());
      const platform::phone::View* icon = nullptr;
      for (const auto& child : column->Subviews()) {
        if (child->Identifier().ends_with("Icon")) icon = child.get();
      }
      ASSERT_NE(icon, nullptr);
      const Rect iconAt = inPanel(icon);
      const Rect name = inPanel(column->TitleLabel());
      EXPECT_GE(iconAt.MinY(), lineBottom);
      EXPECT_GE(name.MinY(), iconAt.MaxY());
      // Half a point of tolerance absorbs rounding in the layout.
      EXPECT_GE(name.Width() + 0.5, column->TitleLabel()->SizeThatFits({0, 0}).width);
      const Rect own = inPanel(column);
      EXPECT_GE(name.MinX(), own.MinX());
      EXPECT_LE(name.MaxX(), own.MaxX());
      EXPECT_LE(name.MaxY(), own.MaxY());
      EXPECT_LE(own.MaxY(), panel->Bounds().Height());
    }
  }
}

}  // namespace
}  // namespace accountsdk
