// Binding the guest to an existing account on its panel, over HTTPS loopback: the code sent to
// the account's phone with its countdown, the binding that signs in (every panel closed, one
// login handed on), the binding that asks for a new login, the checks, and an overseas account
// sent in one form to both requests.

#include "accountsdk/account/use_account_bind_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_support::LoginWorld;
using testing_support::LoginWorldOptions;

class UseAccountBindViewTest : public ::testing::Test {
 protected:
  explicit UseAccountBindViewTest(LoginWorldOptions options = {}) : world_(options) {
    world_.server.AddAccount(
        {.username = "guest7", .password = "gp1", .sid = "801", .guest = true});
    world_.server.AddAccount({.username = "13800004444", .password = "pw1234", .sid = "555"});
    LoginBean guest = LoginBean::Init();
    guest.username = "guest7";
    guest.userid = "801";
    guest.token = Secret("tk");
    SqlUtil::SaveChnFastUserData(guest);
    SqlUtil::SaveChnLoginData(guest);
  }
  ~UseAccountBindViewTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  std::shared_ptr<UseAccountBindView> Open() {
    auto panel = QVBaseView::Create<UseAccountBindView>();
    panel->SetDelegateCallback(&world_.stage.Facade());
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  LoginWorld world_;
};

TEST_F(UseAccountBindViewTest, TheGuestBindsWithTheCodeSentToTheAccountAndIsSignedIn) {
  auto panel = Open();
  EXPECT_FALSE(panel->ShowsArea());
  Type(panel->AccountText(), " 13800004444 ");
  panel->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["type"], "GUEST_UPGRADE");
  EXPECT_EQ(sent[0].fields["username"], "13800004444");
  EXPECT_EQ(panel->CodeBtn()->CurrentTitle(), "120s重新获取");
  MainRunLoop::Shared().AdvanceClock(120);
  EXPECT_TRUE(panel->CodeBtn()->Enabled());
  Type(panel->CodeText(), world_.server.IssuedCode("13800004444", "GUEST_UPGRADE").value_or(""));
  panel->NextBtnClick();
  Settle();
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  const auto logins = world_.LoginCallBacks();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["status"], "1");
  EXPECT_EQ(logins[0]["userId"], "555");
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, "13800004444");
  world_.server.ExpectNoProblems();
}

TEST_F(UseAccountBindViewTest, ChecksRefusalsAndANewLoginEachEndTheirOwnWay) {
  struct Case {
    const char* name;
    const char* account;
    const char* code;
    std::optional<Reply> reply;
    std::vector<std::pair<std::string, double>> toasts;
    bool mainLogin;
  };
  const std::vector<Case> cases = {
      {"no account",
       "  ",
       "123456",
       std::nullopt,
       {{UseAccountBindView::kEmptyAccount, 1.5}},
       false},
      {"no code", "13800004444", "", std::nullopt, {{UseAccountBindView::kEmptyCode, 1.5}}, false},
      {"short code",
       "13800004444",
       "12345",
       std::nullopt,
       {{UseAccountBindView::kBadCode, 1.5}},
       false},
      {"wrong code", "13800004444", "000000", std::nullopt, {{"验证码错误", 2.0}}, false},
      {"10024",
       "13800004444",
       "000000",
       Reply{.encryptData = Value::object(), .accountStatus = "10024"},
       {{UseAccountBindView::kLogInAgain, 1.0}},
       true},
  };
  auto panel = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    if (c.reply) world_.server.On("login", "sdk/bind_account.do", *c.reply);
    panel->AccountText()->SetText(c.account);
    panel->CodeText()->SetText(c.code);
    panel->NextBtnClick();
    Settle();
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    const auto& views = ViewManage::ShareInstance().LogicalViews();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(dynamic_cast<MainLoginView*>(views.back().get()) != nullptr, c.mainLogin);
  }
  EXPECT_TRUE(world_.LoginCallBacks().empty());
}

class UseAccountBindOverseasTest : public UseAccountBindViewTest {
 protected:
  UseAccountBindOverseasTest()
      : UseAccountBindViewTest(LoginWorldOptions{.config = {{"openOversea", "1"}}}) {
    world_.server.AddAccount({.username = "(852)abc", .password = "pw1234", .sid = "556"});
    platform::phone::UserDefaults::Standard().Set("AREA", "+852");
  }
};

TEST_F(UseAccountBindOverseasTest, TheCodeAndTheBindingSendOneNameWithItsArea) {
  auto panel = Open();
  ASSERT_TRUE(panel->ShowsArea());
  Type(panel->AccountText(), "ABC");
  panel->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_oversea_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["username"], "(852)abc");
  EXPECT_EQ(sent[0].fields["type"], "UPGRADE_OVERSEA");
  Type(panel->CodeText(), world_.server.IssuedCode("(852)abc", "UPGRADE_OVERSEA").value_or(""));
  panel->NextBtnClick();
  Settle();
  const auto bound = world_.server.Requests("login", "sdk/bind_account.do");
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].fields["phone"], "(852)abc");
  ASSERT_EQ(world_.LoginCallBacks().size(), 1u);
  world_.server.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
