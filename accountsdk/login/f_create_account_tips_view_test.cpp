// The overseas create-account sheet: its two layouts' sizes, the question's alignment by
// language, Cancel, and OK against the local login service (a refusal keeps the device's
// accounts; a new account becomes the quick account, is reported once and reopens the centre).

#include "accountsdk/login/f_create_account_tips_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/secret.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::Tap;
using ::testing::Contains;
using ::testing::Pair;

TEST(FCreateAccountTipsViewLayoutTest, PortraitAndLandscapeSizes) {
  struct Case {
    const char* name;
    std::string orientation;
    double width, height;
    double f, bw, buttonHeight, gap;
  };
  const std::vector<Case> cases = {
      {"portrait 375", "1", 375, 667, 335, 122, 40, 91.0 / 3},
      {"landscape 812", "0", 812, 375, 609, 152, 38, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::PanelStage stage(
        {.chn = false, .orientation = c.orientation, .width = c.width, .height = c.height});
    auto sheet = QVBaseView::Create<FCreateAccountTipsView>();
    EXPECT_EQ(sheet->Frame().size.width, c.f);
    EXPECT_EQ(sheet->ButtonWidth(), c.bw);
    EXPECT_DOUBLE_EQ(sheet->Gap(), c.gap);
    EXPECT_EQ(sheet->CancelBtn()->Frame().size.height, c.buttonHeight);
    EXPECT_DOUBLE_EQ(sheet->SureBtn()->Frame().origin.x,
                     sheet->CancelBtn()->Frame().origin.x + c.bw + c.gap);
    if (c.orientation == "1") {
      // The question sits g - 10 in from both sides.
      EXPECT_DOUBLE_EQ(sheet->TipsLabel()->Frame().origin.x, c.gap - 10);
      EXPECT_DOUBLE_EQ(sheet->TipsLabel()->Frame().size.width, c.f - 2 * (c.gap - 10));
    } else {
      EXPECT_DOUBLE_EQ(sheet->CancelBtn()->Frame().origin.x, 182 + c.gap);
    }
    EXPECT_TRUE(sheet->AccountNameLabel()->Hidden());
  }
}

TEST(FCreateAccountTipsViewLayoutTest, EnglishChosenExplicitlyAlignsTheQuestionLeft) {
  testing_support::PanelStage stage({.chn = false});
  for (const auto& [language, alignment] :
       std::vector<std::pair<uint32_t, platform::phone::TextAlignment>>{
           {3, platform::phone::TextAlignment::Left},
           {0, platform::phone::TextAlignment::Center}}) {
    LanguageManage::ShareInstance().SetLanguage(language);
    auto sheet = QVBaseView::Create<FCreateAccountTipsView>();
    EXPECT_EQ(sheet->TipsLabel()->Alignment(), alignment);
  }
}

class FCreateAccountTipsViewTest : public ::testing::Test {
 protected:
  FCreateAccountTipsViewTest() {
    LoginBean old = LoginBean::Init();
    old.username = "oldquick";
    old.userid = "77";
    old.userpwd = platform::phone::Secret("op");
    SqlUtil::SaveForeignFastUserData(old);
    SqlUtil::SaveForeignLoginData(old);
    LoginBean guest = old;
    guest.username = "mainlandGuest";
    SqlUtil::SaveChnFastUserData(guest);
    sheet_ = QVBaseView::Create<FCreateAccountTipsView>();
    ViewManage::ShareInstance().PushView(sheet_);
    Settle();
  }
  ~FCreateAccountTipsViewTest() override {
    ViewManage::ShareInstance().PopAllViews();
    Settle();
  }
  static void Settle() { MainRunLoop::Shared().Quiesce(5); }

  testing_support::LoginWorld world_{{.chn = false}};
  testing_support::RecordingPanelFactory panels_;
  std::shared_ptr<FCreateAccountTipsView> sheet_;
};

TEST_F(FCreateAccountTipsViewTest, CancelClosesAndKeepsEveryRecord) {
  ASSERT_TRUE(Tap(sheet_->CancelBtn()));
  Settle();
  EXPECT_FALSE(ViewManage::ShareInstance().HasView());
  EXPECT_EQ(SqlUtil::GetForeignFastUserDataFromDb().username, "oldquick");
  EXPECT_TRUE(world_.server.Requests("login").empty());
}

TEST_F(FCreateAccountTipsViewTest, ARefusedRegistrationIsToastedAndCostsNothing) {
  world_.server.On("login", "login/guestLogin.do",
                   Reply{.json = Value{{"status", "20001"}, {"message", ""}}});
  ASSERT_TRUE(Tap(sheet_->SureBtn()));
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.notice->Toasts().empty(); }, 10));
  EXPECT_THAT(world_.notice->Toasts(),
              Contains(Pair(QVConnectAccount::Localized("QVLoginRegisterAccount") + ":" +
                                QVConnectAccount::RefusedMessage("20001"),
                            1.5)));
  EXPECT_EQ(SqlUtil::GetForeignFastUserDataFromDb().username, "oldquick");
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().username, "mainlandGuest");
  EXPECT_TRUE(world_.LoginCallBacks().empty());
  EXPECT_TRUE(ViewManage::ShareInstance().HasView());  // the sheet stays
}

TEST_F(FCreateAccountTipsViewTest, ANewAccountIsTheQuickAccountReportedOnceAndTheCentreReopens) {
  ASSERT_TRUE(Tap(sheet_->SureBtn()));
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] {
        return std::find(panels_.made.begin(), panels_.made.end(), "MakeFAccountCenterView") !=
               panels_.made.end();
      },
      10));
  Settle();
  const auto results = world_.LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  const std::string name = results[0]["userName"];
  EXPECT_THAT(name, ::testing::StartsWith("fguest"));
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, name);
  EXPECT_EQ(SqlUtil::GetForeignFastUserDataFromDb().username, name);
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().username, "mainlandGuest");
  // The check of the new login followed the registration.
  EXPECT_EQ(world_.server.AttemptCount("login", "login/sdkCheckLogin.do"), 1u);
  world_.server.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
