// The main login panel against the local account server: the guest road end to end (the first
// start registers, the next logs in, each with exactly one loginCallBack and the stored-record
// change), the number checks, the agreement box, the remembered numbers and the phone box, the
// guest switch, and back with each flag.

#include "accountsdk/login/main_login_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::FindAll;
using platform::phone::testing_support::FindText;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::TapWhereShown;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

class MainLoginViewTest : public ::testing::Test {
 protected:
  std::shared_ptr<MainLoginView> Open(bool noBack = false, bool previous = false) {
    auto panel = QVBaseView::Create<MainLoginView>();
    panel->SetIsNoBackOnekeyLogin(noBack);
    panel->SetIsbackPreviousPage(previous);
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  std::vector<Value> LoginCallBacks() {
    std::vector<Value> out;
    for (const auto& call : world_.stage.Facade().log.Calls()) {
      if (call.operation == "loginCallBack") {
        out.push_back(Value::parse(call.arguments.get<std::string>()));
      }
    }
    return out;
  }
  // Runs the main queue until the action queue has delivered.
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  void SetConfig(const char* name, const char* value) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig([&](QVSDKConfigModel& m) {
      if (std::string(name) == "guestLogin") m.guestLogin = value;
      if (std::string(name) == "openOversea") m.openOversea = value;
    });
  }
  LoginWorld world_;
};

TEST_F(MainLoginViewTest, TheGuestRoadRegistersOnTheFirstStartAndLogsInOnTheNext) {
  auto first = Open();
  ASSERT_TRUE(Tap(first->GuestLoginBtn()));
  Settle();
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_reg.do"), 1u);
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_check_login.do"), 1u);
  auto results = LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["status"], "1");
  EXPECT_EQ(results[0]["isGuest"], "1");
  const auto guest = SqlUtil::GetChnFastUserDataFromDb();
  ASSERT_TRUE(guest.username);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, guest.username);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, platform::phone::Secret(SqlUtil::kPasswordMarker));
  EXPECT_THAT(world_.notice->Toasts(),
              ElementsAre(Pair("注册成功，欢迎您:" + *guest.username, 2.0)));
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());

  // The next start: the stored guest logs in with its password; the banner greets it.
  world_.stage.Facade().log.Clear();
  auto next = Open();
  ASSERT_TRUE(Tap(next->GuestLoginBtn()));
  Settle();
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_login.do"), 1u);
  results = LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["userId"], world_.server.FindAccount(*guest.username)->sid);
  EXPECT_EQ(results[0]["token"], world_.server.TokenOf(*guest.username));
  EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
  world_.server.ExpectNoProblems();
}

TEST_F(MainLoginViewTest, AGuestLoginOverTheOneTapPageClosesThePageBeforeItIsReported) {
  // The first round registers a guest, the second logs the stored one in.
  for (const char* road : {"registration", "stored guest"}) {
    SCOPED_TRACE(road);
    testing_support::OneTapPageUp oneTap;
    ASSERT_TRUE(oneTap.Up());
    world_.stage.Facade().log.Clear();
    auto panel = Open(true);
    ASSERT_TRUE(Tap(panel->GuestLoginBtn()));
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return LoginCallBacks().size() == 1; }));
    Settle();
    EXPECT_EQ(oneTap.stand_in.Page(), nullptr);
    EXPECT_FALSE(JYManage::ShareInstance().AuthIsPullup());
    ASSERT_EQ(oneTap.stand_in.Calls("manualClose").size(), 1u);
    // The close resets the facade's guards first; the result comes after the page is gone.
    const auto ops = world_.stage.Facade().log.Operations();
    const auto closed = std::find(ops.begin(), ops.end(), "setIsRepeatedClick");
    const auto reported = std::find(ops.begin(), ops.end(), "loginCallBack");
    ASSERT_NE(closed, ops.end());
    EXPECT_LT(closed - ops.begin(), reported - ops.begin());
    EXPECT_EQ(LoginCallBacks().at(0)["status"], "1");
    EXPECT_EQ(LoginCallBacks().size(), 1u);
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  }
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_reg.do"), 1u);
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_login.do"), 1u);
  EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
}

TEST_F(MainLoginViewTest, NumbersAreCheckedBeforeTheBoxAndOnlyATickedBoxGoesOn) {
  SetConfig("openOversea", "1");
  struct Case {
    const char* area;
    const char* number;
    bool tick;
    const char* toast;
  };
  const std::vector<Case> cases = {{"+86", "", true, MainLoginView::kEmptyPhoneToast},
                                   {"+86", "12345", true, MainLoginView::kBadPhoneToast},
                                   {"+852", "123", true, MainLoginView::kBadOverseasPhoneToast},
                                   {"+86", "13800000000", false, MainLoginView::kUntickedToast}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + c.number);
    world_.notice->log.Clear();
    auto panel = Open();
    panel->GetAreaPhoneView()->SetCurrentArea(c.area);
    Type(panel->GetAreaPhoneView()->PhoneText(), c.number);
    if (c.tick) panel->CheckBtnClick();
    panel->LoginBtnClick();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.5)));
    EXPECT_FALSE(SqlUtil::GetPhoneFromDb());
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
  EXPECT_EQ(world_.server.Requests("member").size(), 0u);

  // A good +852 number is remembered and sent in parentheses.
  auto panel = Open();
  panel->GetAreaPhoneView()->SetCurrentArea("+852");
  Type(panel->GetAreaPhoneView()->PhoneText(), "12345678");
  panel->CheckBtnClick();
  panel->LoginBtnClick();
  Settle();
  EXPECT_EQ(SqlUtil::GetPhoneFromDb(), std::vector<std::string>{"+852 12345678"});
  const auto sent = world_.server.Requests("member", "aes/message/send_oversea_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["phone"], "(852)12345678");
}

TEST_F(MainLoginViewTest, NoDownstreamSmsLeftOpensTheUpstreamSmsPanelWithTheRepliesValues) {
  struct Case {
    const char* name;
    Reply reply;
    Value arguments;  // null: no panel
    const char* toast;
  };
  const std::vector<Case> cases = {
      {"text, number and countdown",
       {.encryptData = Value{{"code", "QV8812"}, {"moPhone", "10690000"}, {"timeout", 60}},
        .accountStatus = "70023"},
       {"QV8812", "13800000000", "10690000", false, "60"},
       nullptr},
      {"no countdown",
       {.encryptData = Value{{"code", "QV8812"}, {"moPhone", "10690000"}},
        .accountStatus = "70023"},
       {"QV8812", "13800000000", "10690000", false, "(null)"},
       nullptr},
      {"no number to send to",
       {.encryptData = Value{{"code", "QV8812"}}, .accountStatus = "70023"},
       nullptr,
       "数据解析失败！"},
      {"data that does not open",
       {.accountStatus = "70023", .undecryptableData = true},
       nullptr,
       "数据解析失败！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::RecordingPanelFactory factory;
    world_.notice->log.Clear();
    world_.server.On("member", "aes/message/send_phone_code", c.reply);
    auto panel = Open();
    Type(panel->GetAreaPhoneView()->PhoneText(), "13800000000");
    panel->CheckBtnClick();
    panel->LoginBtnClick();
    Settle();
    if (c.arguments.is_null()) {
      EXPECT_TRUE(factory.made.empty());
      EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 2.0)));
    } else {
      ASSERT_EQ(factory.made, std::vector<std::string>{"MakeUpstreamSmsView"});
      EXPECT_EQ(factory.arguments[0], c.arguments);
      ASSERT_FALSE(ViewManage::ShareInstance().LogicalViews().empty());
      EXPECT_STREQ(
          dynamic_cast<QVBaseView&>(*ViewManage::ShareInstance().LogicalViews().back()).ClassName(),
          "MakeUpstreamSmsView");
    }
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
}

TEST_F(MainLoginViewTest, RememberedNumbersFillAThreeRowListInA190PointBox) {
  SetConfig("openOversea", "1");
  for (const char* n : {"+86 13800000001", "+86 13800000002", "+852 91234567", "+86 13800000004"}) {
    SqlUtil::SavePhone(n);
  }
  auto panel = Open();
  panel->DownAccountBtnClick();
  EXPECT_TRUE(panel->ShowList());
  EXPECT_DOUBLE_EQ(panel->Table()->Frame().Height(), 135);
  EXPECT_DOUBLE_EQ(panel->PhoneBackView()->Frame().Height(), 190);
  EXPECT_EQ(panel->Table()->NumberOfRows(0), 4);
  // Newest first: picking the top row fills its code and number.
  panel->Table()->SelectRow({0, 0});
  EXPECT_EQ(panel->GetAreaPhoneView()->CurrentArea(), "+86");
  EXPECT_EQ(panel->GetAreaPhoneView()->Text(), "13800000004");
  EXPECT_FALSE(panel->ShowList());
  EXPECT_DOUBLE_EQ(panel->PhoneBackView()->Frame().Height(), 45);

  // Mainland numbers only while overseas numbers are off, shown without their code.
  ViewManage::ShareInstance().PopAllViews();
  world_.stage.Pump();
  SetConfig("openOversea", "0");
  for (const char* n : {"+86 13800000001", "+86 13800000002", "+86 13800000004"}) {
    SqlUtil::DeletePhone(n);
  }
  SqlUtil::SavePhone("+86 13900000000");
  auto off = Open();
  off->DownAccountBtnClick();
  ASSERT_EQ(off->Table()->NumberOfRows(0), 1);
  EXPECT_EQ(off->Table()->CellForRow({0, 0})->TextLabel()->Text(), "13900000000");
  // Removing the only number closes the list.
  off->CleanBtnClick(200);
  EXPECT_FALSE(off->ShowList());
  EXPECT_EQ(SqlUtil::GetPhoneFromDb(), std::vector<std::string>{"+852 91234567"});
}

// The agreement line in each orientation: the box with its sentence (one button, so that a tap on
// the sentence ticks it), the user agreement, "和" and the privacy policy, side by side inside
// the panel with none over another. The artwork under the back button takes no tap of its own
// (the two would share the corner), yet a tap on it still closes the list of numbers.
TEST_F(MainLoginViewTest, TheAgreementLineLiesApartInsideThePanelAndTheArtworkUnderTheBack) {
  using platform::phone::Button;
  using platform::phone::Rect;
  using platform::phone::View;
  SqlUtil::SavePhone("+86 13800000001");
  for (const int32_t statusBar : {1, 3}) {
    SCOPED_TRACE(statusBar);
    platform::phone::Application::Shared().SetStatusBarOrientation(statusBar);
    auto panel = Open();
    auto* check = Find<Button>(panel.get(), "MainLoginView.check");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->CurrentTitle(), "我已详细阅读并同意");
    const std::vector<View*> line = {check, Find(panel.get(), "MainLoginView.protocol"),
                                     FindText(panel.get(), "和"),
                                     Find(panel.get(), "MainLoginView.privacy")};
    const Rect inside{{0, 0}, panel->Frame().size};
    for (std::size_t i = 0; i < line.size(); ++i) {
      ASSERT_NE(line[i], nullptr) << i;
      const Rect f = line[i]->Frame();
      EXPECT_TRUE(f.MinX() >= 0 && f.MaxX() <= inside.MaxX() && f.MinY() >= 0 &&
                  f.MaxY() <= inside.MaxY())
          << i;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(line[j]->Frame().Intersects(f)) << j << i;
    }
    ASSERT_TRUE(TapWhereShown(check->TitleLabel()));
    EXPECT_EQ(check->Tag(), 2);

    // The artwork (the base panel's hidden title image shares its name).
    View* logo = nullptr;
    for (auto* image : FindAll<platform::phone::ImageView>(panel.get())) {
      if (image->Identifier() == "MainLoginView.logo" && !image->Hidden()) logo = image;
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->GestureRecognizers().empty());
    panel->DownAccountBtnClick();
    ASSERT_TRUE(panel->ShowList());
    ASSERT_TRUE(Tap(logo));
    EXPECT_FALSE(panel->ShowList());
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
  platform::phone::Application::Shared().SetStatusBarOrientation(1);
}

TEST_F(MainLoginViewTest, TheGuestSwitchHidesTheButtonAndCentresTheAccountButton) {
  for (const char* value : {"0", "1"}) {
    SetConfig("guestLogin", value);
    auto panel = Open();
    const bool shown = std::string(value) == "1";
    EXPECT_EQ(panel->GuestLoginBtn()->Hidden(), !shown);
    EXPECT_DOUBLE_EQ(panel->AccountLoginBtn()->Frame().MinX(), shown ? 24.7 : 106);
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
}

TEST_F(MainLoginViewTest, BackFollowsItsFlags) {
  struct Case {
    bool noBack, previous;
    std::vector<std::string> calls;
    // A cancelled login leaves a fresh one-tap pre-login behind.
    std::size_t preLogins;
  };
  const std::vector<Case> cases = {{false, false, {"pullOnekeyLogin"}, 0},
                                   {true, false, {"loginCallBack"}, 1},
                                   {false, true, {}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.noBack) + std::to_string(c.previous));
    testing_support::OneTapPageUp oneTap;
    world_.stage.Facade().log.Clear();
    world_.notice->log.Clear();
    auto panel = Open(c.noBack, c.previous);
    world_.stage.Facade().log.Clear();
    ASSERT_TRUE(platform::phone::testing_support::TapWhereShown(panel->BackButton()));
    world_.stage.Pump();
    world_.stage.Pump();
    std::vector<std::string> calls;
    for (const auto& op : world_.stage.Facade().log.Operations()) {
      if (op != "ChangeScreen" && op != "setIsNoCanCallLogin") calls.push_back(op);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(oneTap.stand_in.Calls("preLogin").size(), c.preLogins);
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
    if (c.noBack) {
      const auto result = LoginCallBacks().at(0);
      EXPECT_EQ(result["status"], "2");
      EXPECT_EQ(result["memo"], "用户取消登录");
      EXPECT_EQ(result["game"], "Deposits");
      EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("用户取消登录", 1.0)));
    }
  }
}

}  // namespace
}  // namespace accountsdk
