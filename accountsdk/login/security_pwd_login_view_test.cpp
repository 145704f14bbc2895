// The security-password panel against the local account server: the password rule (length,
// the ideographs, trimming) before any request, the stored account logged in with the typed
// password, the member-number banner, a refusal, back to the main login panel, and the
// forgot-password link.

#include "accountsdk/login/security_pwd_login_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/label.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::Label;
using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;
using testing_support::RecordingPanelFactory;

class SecurityPwdLoginViewTest : public ::testing::Test {
 protected:
  // The stored account "player1", whose password holds U+4E00 (which passes the rule).
  SecurityPwdLoginViewTest() {
    world_.server.AddAccount({.username = "player1",
                              .password = "pass\xE4\xB8\x80wd",
                              .sid = "501",
                              .extra = {{"zunid", "test_12345678"}}});
    LoginBean stored = LoginBean::Init();
    stored.username = "player1";
    stored.userid = "501";
    stored.token = Secret("old-token");
    SqlUtil::SaveChnLoginData(stored);
  }
  std::shared_ptr<SecurityPwdLoginView> Open() {
    auto panel = QVBaseView::Create<SecurityPwdLoginView>();
    panel->SetDelegateCallback(&world_.stage.Facade());
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  std::size_t Logins() { return world_.server.AttemptCount("login", "sdk/login.do"); }
  LoginWorld world_;
};

TEST_F(SecurityPwdLoginViewTest, APasswordBreakingTheRuleSendsNothing) {
  struct Case {
    const char* typed;
    const char* toast;
  };
  const std::vector<Case> cases = {
      {"abcde", SecurityPwdLoginView::kShortPasswordToast},
      {"  abcde  ", SecurityPwdLoginView::kShortPasswordToast},         // five once trimmed
      {"pass\xE4\xB8\x81wd", SecurityPwdLoginView::kBadPasswordToast},  // U+4E01
      {"pass\xE9\xBF\xBEwd", SecurityPwdLoginView::kBadPasswordToast},  // U+9FFE
  };
  auto panel = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    world_.notice->log.Clear();
    panel->PwdText()->SetText(c.typed);
    panel->LoginBtnClick();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.0)));
  }
  EXPECT_EQ(Logins(), 0u);
}

TEST_F(SecurityPwdLoginViewTest, TheStoredAccountLogsInWithTheTrimmedPassword) {
  auto panel = Open();
  panel->PwdText()->SetText("  pass\xE4\xB8\x80wd\t");
  ASSERT_TRUE(Tap(Find(panel.get(), "SecurityPwdLoginView.login")));
  Settle();
  const auto sent = world_.server.Requests("login", "sdk/login.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["username"], "player1");
  EXPECT_EQ(sent[0].fields["password"], LoginWorld::DesPassword("pass\xE4\xB8\x80wd"));
  const auto results = world_.LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["status"], "1");
  EXPECT_EQ(results[0]["isCodeLogin"], "0");
  EXPECT_EQ(results[0]["token"], world_.server.TokenOf("player1"));
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, Secret(world_.server.TokenOf("player1")));
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  // The account has a member number: its greeting.
  auto* label = Find<Label>(world_.stage.Game().GetView(), "QVWelcomeView.label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), "尊敬的会员12****78，欢迎回来！");
  world_.server.ExpectNoProblems();
}

TEST_F(SecurityPwdLoginViewTest, WithTheOneTapPageUpASuccessfulLoginClosesItFirst) {
  testing_support::OneTapPageUp page;
  ASSERT_TRUE(page.Up());
  auto panel = Open();
  panel->PwdText()->SetText("pass\xE4\xB8\x80wd");
  panel->LoginBtnClick();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }));
  EXPECT_EQ(page.stand_in.Page(), nullptr);
  EXPECT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_NE(Find(world_.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
}

TEST_F(SecurityPwdLoginViewTest, ARefusalLeavesThePanelAndTellsNobody) {
  auto panel = Open();
  panel->PwdText()->SetText("wrong-password");
  panel->LoginBtnClick();
  Settle();
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("账号或密码错误", 1.5)));
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
  EXPECT_EQ(ViewManage::ShareInstance().LogicalViews().size(), 1u);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, Secret("old-token"));
}

TEST_F(SecurityPwdLoginViewTest, TheEyeBackAndForgetDoWhatTheySay) {
  RecordingPanelFactory factory;
  auto panel = Open();
  EXPECT_TRUE(panel->PwdText()->SecureTextEntry());
  panel->ShowPwdClick();
  EXPECT_FALSE(panel->PwdText()->SecureTextEntry());
  panel->ShowPwdClick();
  EXPECT_TRUE(panel->PwdText()->SecureTextEntry());

  panel->ForgetPwdBtnClick();
  world_.stage.Pump();
  EXPECT_EQ(factory.made, std::vector<std::string>{"MakeFindPasswordView"});
  ViewManage::ShareInstance().PopView();
  world_.stage.Pump();

  ASSERT_TRUE(platform::phone::testing_support::TapWhereShown(panel->BackButton()));
  world_.stage.Pump();
  const auto& stack = ViewManage::ShareInstance().LogicalViews();
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<MainLoginView>(stack[0]), nullptr);
  EXPECT_THAT(world_.LoginCallBacks(), IsEmpty());
}

}  // namespace
}  // namespace accountsdk
