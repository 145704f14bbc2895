// The account-and-password panel against the local account server: the password road end to
// end (the request the server checks, one loginCallBack, the stored record, the remembered
// name and password, the banner), the checks before any request, the remembered-account list
// (mainland and overseas rows, the 188-point box, picking a remembered password, deleting),
// the device's old fast account, back with and without the join flag, and the two links.

#include "accountsdk/login/login_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "testing/log_capture/log_capture.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;
using testing_support::RecordingPanelFactory;

// Every test gets a new fixture object, so requests, toasts and callbacks start afresh between
// tests. Within one test they pile up, which is why tests with several logins clear a log or
// compare counts.
class LoginViewTest : public ::testing::Test {
 protected:
  // The second account's name carries its area in brackets. It can be reached only if the panel
  // joins area "+852" and the typed "abc" into "(852)abc"; a bare "abc" matches no account here.
  LoginViewTest() {
    world_.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    world_.server.AddAccount({.username = "(852)abc", .password = "secret2", .sid = "502"});
  }
  // Called before Open in these tests, so that the panel is built with the setting already in
  // place.
  void SetOverseas(bool on) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [on](QVSDKConfigModel& m) { m.openOversea = on ? "1" : "0"; });
  }
  // Two empty arguments take the default constructor, and anything else takes the one with account
  // and area. The join flag and the delegate are set before the push, so the panel is fully set up
  // when it is shown.
  std::shared_ptr<LoginView> Open(const std::string& account = "", const std::string& area = "",
                                  bool join = true) {
    auto panel = account.empty() && area.empty() ? QVBaseView::Create<LoginView>()
                                                 : QVBaseView::Create<LoginView>(account, area);
    panel->SetIsOneKeyLoginJoin(join);
    panel->SetDelegateCallback(&world_.stage.Facade());
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  void Close() {
    ViewManage::ShareInstance().PopAllViews();
    world_.stage.Pump();
  }
  // The account is set directly, while the password goes through Type, as input from a user would.
  // The field is emptied first, so a panel used for several cases starts each one without the last
  // password. An empty password stays empty and types nothing.
  static void Fill(LoginView& panel, const std::string& account, const std::string& password) {
    panel.UsernameText()->SetText(account);
    panel.UserpwdText()->SetText("");
    if (!password.empty()) {
      // A fatal assertion in a helper leaves only the helper. The test that called it runs on and
      // reports its own failures as well.
      ASSERT_TRUE(Type(panel.UserpwdText(), password));
    }
  }
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  // The server keeps the requests of the whole test, so callers look at the last one or at the
  // growth in number.
  std::vector<platform::phone::testing_support::RecordedRequest> Logins() {
    return world_.server.Requests("login", "sdk/login.do");
  }
  // Stores the password in its DES form, the same form the login test expects to find after a real
  // login. The order of calls matters to list tests: the name remembered last is shown in the top
  // row.
  static void Remember(const std::string& name, const std::string& plain) {
    SqlUtil::SaveUserName(name);
    if (!plain.empty()) SqlUtil::SaveUserPwd(Secret(LoginWorld::DesPassword(plain)), name);
  }

  LoginWorld world_;
};

// Both cases share one world. Case one types " Player1 " with area "+852" on the mainland form and
// must send "player1"; case two types "Abc " on the overseas form and must send "(852)abc".
TEST_F(LoginViewTest, ThePasswordRoadLogsInOnceAndRemembersTheAccount) {
  struct Case {
    bool overseas;
    const char* area;
    const char* typed;
    const char* sent;
    const char* password;
  };
  // The mainland panel ignores an opener's other area; the overseas one qualifies the name.
  const std::vector<Case> cases = {{false, "+852", " Player1 ", "player1", "secret1"},
                                   {true, "+852", "Abc ", "(852)abc", "secret2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    SetOverseas(c.overseas);
    // Without this the second case would find the first case's callback too, and the check for
    // exactly one result would fail.
    world_.stage.Facade().log.Clear();
    // The account is empty but the area is not, so the constructor with both arguments is used and
    // the panel receives "+852" in both cases.
    auto panel = Open("", c.area);
    Fill(*panel, c.typed, c.password);
    ASSERT_TRUE(Tap(Find(panel.get(), "LoginView.login")));
    Settle();

    const auto sent = Logins();
    ASSERT_FALSE(sent.empty());
    // The last request is this case's own; the first case's is still in the list during the
    // second.
    EXPECT_EQ(sent.back().fields["username"], c.sent);
    const auto results = world_.LoginCallBacks();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], "1");
    EXPECT_EQ(results[0]["isCodeLogin"], "0");
    EXPECT_EQ(results[0]["token"], world_.server.TokenOf(c.sent));
    // The record holds a marker in place of the password. The password itself is kept in the
    // separate map by name, still encrypted, which the check below reads.
    const LoginBean stored = SqlUtil::GetChnDataFromDb();
    EXPECT_EQ(stored.username, c.sent);
    EXPECT_EQ(stored.userpwd, Secret(SqlUtil::kPasswordMarker));
    EXPECT_THAT(*SqlUtil::GetUserNameFromDb(), ::testing::Contains(c.sent));
    EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at(c.sent), Secret(LoginWorld::DesPassword(c.password)));
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
    EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
    // The toast log is not cleared between cases, so this also proves that the earlier login
    // raised none.
    EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
    MainRunLoop::Shared().AdvanceClock(5);
  }
  world_.server.ExpectNoProblems();
}

// Follows the number from the main panel into this one and back. Typing 13800001234 there must
// fill the account field here, with area "+86", and back must uncover the very same main panel
// without any report.
TEST_F(LoginViewTest, TheMainPanelOpensItWithItsNumberAndBackReturnsThere) {
  auto main = QVBaseView::Create<MainLoginView>();
  ViewManage::ShareInstance().PushView(main);
  world_.stage.Pump();
  ASSERT_TRUE(Type(main->GetAreaPhoneView()->PhoneText(), "13800001234"));
  main->AccountLoginBtnClick();
  world_.stage.Pump();
  // The cast gives null if another kind of panel lies on top, so the assertion after it also
  // checks that the right panel was opened.
  auto panel =
      std::dynamic_pointer_cast<LoginView>(ViewManage::ShareInstance().LogicalViews().back());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->UsernameText()->Text(), "13800001234");
  EXPECT_EQ(panel->CurrentArea(), "+86");
  world_.stage.Facade().log.Clear();
  ASSERT_TRUE(platform::phone::testing_support::TapWhereShown(panel->BackButton()));
  world_.stage.Pump();
  EXPECT_EQ(ViewManage::ShareInstance().LogicalViews().back(), main);
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());

  // Without the join flag back is a cancelled login.
  Close();
  // With the join flag off the same tap ends the login: one callback with status "2" and one
  // toast, where the joined panel gave neither.
  auto lone = Open("", "", false);
  ASSERT_TRUE(platform::phone::testing_support::TapWhereShown(lone->BackButton()));
  world_.stage.Pump();
  const auto results = world_.LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["status"], "2");
  EXPECT_EQ(results[0]["memo"], "用户取消登录");
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("用户取消登录", 1.0)));
}

// Local checks must stop an entry before the network does. The last two cases pass those checks on
// purpose, so the refusal there comes from the server and a request is counted.
TEST_F(LoginViewTest, EntriesAreCheckedBeforeAnyRequest) {
  struct Case {
    const char* account;
    const char* password;
    // Each pair is the text of a toast and how long it is shown.
    std::vector<std::pair<std::string, double>> toasts;
    bool sent;
  };
  // The refused characters lie strictly between U+4E00 and U+9FFF, so each edge is tried with its
  // inner neighbour: 4E01 and 9FFE are refused, 4E00 and 9FFF go through. In the literals the "w"
  // of "word" ends the hex escape; a letter from a to f there would be read as part of it.
  const std::vector<Case> cases = {
      {" ", "secret1", {{LoginView::kEmptyAccountToast, 1.5}}, false},
      {"player1", "", {{LoginView::kEmptyPasswordToast, 1.5}}, false},
      {"player1", "pass\xE4\xB8\x81word", {{LoginView::kBadPasswordToast, 1}}, false},  // U+4E01
      {"player1", "pass\xE9\xBF\xBEword", {{LoginView::kBadPasswordToast, 1}}, false},  // U+9FFE
      // U+4E00 and U+9FFF pass the character test; the server refuses the wrong password.
      {"player1", "pass\xE4\xB8\x80word", {{"账号或密码错误", 1.5}}, true},
      {"player1", "pass\xE9\xBF\xBFword", {{"账号或密码错误", 1.5}}, true},
  };
  // One panel serves all the cases, so a refused entry must also leave it ready for the next try.
  auto panel = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    world_.notice->log.Clear();
    // Requests add up over the cases, so the test compares with the count taken before the click.
    const std::size_t before = Logins().size();
    Fill(*panel, c.account, c.password);
    panel->LoginBtnClick();
    Settle();
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    EXPECT_EQ(Logins().size(), before + (c.sent ? 1 : 0));
  }
  // After six failed tries nothing may have reached the delegate, the panel must still be open and
  // no user may have been stored.
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
  EXPECT_EQ(ViewManage::ShareInstance().LogicalViews().size(), 1u);
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
}

// Without the DES key in the settings the password cannot be sent: the panel says so, the
// settings' reader logs the error, and no request goes out.
TEST_F(LoginViewTest, WithoutTheDesKeyThePanelSaysSoAndSendsNothing) {
  auto& settings = platform::phone::Settings::Get();
  // The real value is kept for the last line, which puts it back, because the settings object is
  // shared by the whole process. There is no fatal assertion in this body between the two merges:
  // it would return early and leave later tests without a key.
  const std::optional<Value> key = settings.Find(SdkSettings::kDesKeySetting);
  ASSERT_TRUE(key.has_value());
  settings.MergeForTesting({{"sdk", {{"des_key", ""}}}});
  ::testing_support::LogCapture log("SdkSettings");
  auto panel = Open();
  Fill(*panel, "player1", "secret1");
  world_.notice->log.Clear();
  panel->LoginBtnClick();
  Settle();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(LoginPanels::kMissingKeyToast, 2.0)));
  EXPECT_THAT(Logins(), IsEmpty());
  EXPECT_NE(log.Text().find(SdkSettings::kDesKeySetting), std::string::npos) << log.Text();
  settings.MergeForTesting({{"sdk", {{"des_key", *key}}}});
}

TEST_F(LoginViewTest, TheMainlandListShowsFiveNamesInThreeRowsAndNeverAnAreaName) {
  SetOverseas(false);
  // Six names go in, one of them with an area, and five must come out in the order they were
  // saved.
  for (const char* name : {"alpha1", "(852)91234567", "beta22", "gamma3", "delta4", "player1"}) {
    Remember(name, "");
  }
  auto panel = Open();
  panel->DownBtnClick();
  ASSERT_TRUE(panel->ShowList());
  EXPECT_EQ(panel->UserNameArr(),
            (std::vector<std::string>{"alpha1", "beta22", "gamma3", "delta4", "player1"}));
  // The list is capped at three rows although five names are held: 3 * 45 = 135. The box around it
  // adds one row for the caption and a margin of 8, which makes 188.
  EXPECT_DOUBLE_EQ(panel->Table()->Frame().Height(), 3 * 45);
  EXPECT_DOUBLE_EQ(panel->PhoneBackView()->Frame().Height(), 4 * 45 + 8);
  EXPECT_TRUE(panel->PwdBackView()->Hidden());
  EXPECT_FALSE(Find(panel.get(), "LoginView.caption")->Hidden());
  // Newest on top.
  EXPECT_EQ(panel->Table()->CellForRow({0, 0})->TextLabel()->Text(), "player1");
  // Closing brings the rows back.
  panel->DownBtnClick();
  EXPECT_FALSE(panel->ShowList());
  EXPECT_FALSE(panel->PwdBackView()->Hidden());
  EXPECT_DOUBLE_EQ(panel->PhoneBackView()->Frame().Height(), 45);
}

// Covers both sides of a remembered password: picked from the list it is sent although the field
// shows a mask, and one typed character drops it.
TEST_F(LoginViewTest, PickingARememberedAccountSendsItsPasswordUntilOneIsTyped) {
  SetOverseas(true);
  Remember("player1", "secret1");
  Remember("(852)abc", "secret2");
  auto panel = Open();
  panel->DownBtnClick();
  ASSERT_EQ(panel->Table()->NumberOfRows(0), 2);
  // The stored "(852)abc" is shown as "+852 abc", and a name without brackets counts as mainland,
  // so "player1" becomes "+86 player1".
  EXPECT_EQ(panel->Table()->CellForRow({0, 0})->TextLabel()->Text(), "+852 abc");
  EXPECT_EQ(panel->Table()->CellForRow({0, 1})->TextLabel()->Text(), "+86 player1");

  // Picking a row takes the stored name apart again: the area goes to the area row, the bare "abc"
  // to the account field, and the login must join them once more.
  panel->Table()->SelectRow({0, 0});
  EXPECT_FALSE(panel->ShowList());
  EXPECT_EQ(panel->CurrentArea(), "+852");
  EXPECT_EQ(panel->GetAreaNameView()->CurrentArea(), "+852");
  EXPECT_EQ(panel->UsernameText()->Text(), "abc");
  EXPECT_EQ(panel->UserpwdText()->Text(), LoginView::kRememberedMask);
  // The eye is hidden while the field holds the mask, and must return once the user types.
  EXPECT_TRUE(panel->ShowPwdBtn()->Hidden());
  panel->LoginBtnClick();
  Settle();
  ASSERT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_EQ(Logins().back().fields["username"], "(852)abc");

  // A typed character replaces the remembered password with the field's whole text.
  world_.stage.Facade().log.Clear();
  // The successful login emptied the stack, so a new panel is needed. Logging in again as
  // "(852)abc" must not have changed the order, because "player1" is still expected in row 1.
  auto again = Open();
  again->DownBtnClick();
  again->Table()->SelectRow({0, 1});
  EXPECT_EQ(again->CurrentArea(), "+86");
  ASSERT_TRUE(again->HasLocalPwd());
  ASSERT_TRUE(Type(again->UserpwdText(), "x"));
  EXPECT_FALSE(again->HasLocalPwd());
  EXPECT_FALSE(again->ShowPwdBtn()->Hidden());
  again->LoginBtnClick();
  Settle();
  // The typed text is the mask with "x" added, not the remembered password, so the server refuses
  // it. A login with the remembered password would have succeeded and produced a callback.
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("账号或密码错误", 1.5)));
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
  world_.server.ExpectNoProblems();
}

TEST_F(LoginViewTest, DeletingTheOnlyNameClosesTheListAndForgetsItsPassword) {
  Remember("player1", "secret1");
  auto panel = Open();
  panel->DownBtnClick();
  ASSERT_TRUE(panel->ShowList());
  // Tag 100 stands for the first stored name, here the only one.
  panel->CleanBtnClick(100);
  EXPECT_FALSE(panel->ShowList());
  EXPECT_FALSE(panel->PwdBackView()->Hidden());
  // No stored list and an empty list both count as forgotten; the password map is treated the same
  // way below.
  EXPECT_THAT(SqlUtil::GetUserNameFromDb().value_or(std::vector<std::string>{}), IsEmpty());
  const auto passwords = SqlUtil::GetUserPwdFromDb();
  EXPECT_TRUE(!passwords || !passwords->contains("player1"));
  // With nothing remembered the list stays closed.
  panel->DownBtnClick();
  EXPECT_FALSE(panel->ShowList());
  EXPECT_FALSE(panel->PwdBackView()->Hidden());
}

// The account is set up as the device's fast account in both places, the fast record and the
// temporary user name, and its password must still not leave as plain text.
TEST_F(LoginViewTest, TheOldFastAccountSendsItsTypedPasswordEncrypted) {
  world_.server.AddAccount({.username = "fast9", .password = "fastpw9", .sid = "509"});
  LoginBean fast = LoginBean::Init();
  fast.username = "fast9";
  SqlUtil::SaveFastUserData(fast);
  UserDefaults::Standard().Set(SqlUtil::kTempUserName, "fast9");
  auto panel = Open();
  Fill(*panel, "fast9", "fastpw9");
  panel->LoginBtnClick();
  Settle();
  ASSERT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_NE(Logins().back().fields["password"], "fastpw9");
  world_.server.ExpectNoProblems();
}

TEST_F(LoginViewTest, WithTheOneTapPageUpASuccessfulLoginClosesItFirst) {
  testing_support::OneTapPageUp page;
  ASSERT_TRUE(page.Up());
  auto panel = Open();
  Fill(*panel, "player1", "secret1");
  panel->LoginBtnClick();
  // The loop stops as soon as the callback has arrived, so the next check shows that the one-tap
  // page was already gone by then.
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }));
  EXPECT_EQ(page.stand_in.Page(), nullptr);
  EXPECT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
}

TEST_F(LoginViewTest, TheLinksOpenFindPasswordAndHelp) {
  RecordingPanelFactory factory;
  auto panel = Open();
  ASSERT_TRUE(Tap(Find(panel.get(), "LoginView.forget")));
  world_.stage.Pump();
  EXPECT_EQ(factory.made, std::vector<std::string>{"MakeFindPasswordView"});
  // The forgot-password panel covers this one, so it is removed before the help link is tapped.
  ViewManage::ShareInstance().PopView();
  world_.stage.Pump();
  ASSERT_TRUE(Tap(Find(panel.get(), "LoginView.help")));
  world_.stage.Pump();
  auto help =
      std::dynamic_pointer_cast<HelpView>(ViewManage::ShareInstance().LogicalViews().back());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->From(), 2);
}

}  // namespace
}  // namespace accountsdk

namespace accountsdk {
namespace {

// Stands apart from the fixture because each case needs a stage of its own, built with that case's
// orientation.
TEST(LoginViewLayoutTest, EachFormPlacesItsRows) {
  struct Case {
    const char* orientation;
    bool overseas;
    platform::phone::Size panel;
    // The account, password and login rows share x, width and height; the last three numbers are
    // their y positions.
    double x, width, height, account, password, login;
    platform::phone::Point forget;
    bool landscape() const { return std::string(orientation) == "0"; }
  };
  // In portrait the overseas form is 20 points taller and its three rows sit 20 lower, for
  // instance 190 becomes 210, which makes room for the area row. In landscape both forms use the
  // same places.
  const std::vector<Case> cases = {
      {"1", false, {350, 400}, 25, 300, 45, 190, 248, 306, {95, 359}},
      {"1", true, {350, 420}, 25, 300, 45, 210, 268, 326, {95, 380}},
      {"0", false, {480, 262}, 184.5, 271, 43, 66, 120, 176, {240, 225}},
      {"0", true, {480, 262}, 184.5, 271, 43, 66, 120, 176, {240, 225}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + (c.overseas ? " overseas" : " mainland"));
    testing_support::PanelStage stage({.orientation = c.orientation});
    QVSDKConfigModel config;
    config.openOversea = c.overseas ? "1" : "0";
    // The config is set before the panel is created, because the frames are read straight
    // afterwards.
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(config);
    auto panel = QVBaseView::Create<LoginView>();
    EXPECT_EQ(panel->Frame().size, c.panel);
    const auto row = [&](platform::phone::View* v, double y) {
      EXPECT_EQ(v->Frame(), (platform::phone::Rect{c.x, y, c.width, c.height}));
    };
    row(panel->PhoneBackView(), c.account);
    row(panel->PwdBackView(), c.password);
    row(Find(panel.get(), "LoginView.login"), c.login);
    EXPECT_EQ(Find(panel.get(), "LoginView.forget")->Frame().origin, c.forget);
    // The area row stands above the account row on the overseas form only.
    auto* area = panel->GetAreaNameView();
    // The area view exists on both forms, so it is its place in the panel that tells them apart,
    // not a null pointer.
    EXPECT_EQ(area->Superview() == panel.get(), c.overseas);
    if (c.overseas) {
      EXPECT_DOUBLE_EQ(area->Frame().MinY(), c.landscape() ? 33 : 174);
    }
  }
}

}  // namespace
}  // namespace accountsdk
