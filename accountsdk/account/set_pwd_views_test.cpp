// The set-password suggestion and panel over HTTPS loopback: the suggestion's two forms and its
// "later" by real-name state, the panel's checks, and a first password set with the login's code
// followed by the login with it, whose result alone reaches the delegate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/account/ask_set_pwd_view.h"
#include "accountsdk/account/set_pwd_view.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

struct GameDelegate : QuorvelCallBackDelegate {
  bool LoginCallBack(const std::string& text) override {
    logins.push_back(text);
    return true;
  }
  std::vector<std::string> logins;
};

class SetPwdViewsTest : public ::testing::Test {
 protected:
  ~SetPwdViewsTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  LoginWorld world_;
  GameDelegate game_;
};

TEST_F(SetPwdViewsTest, TheSuggestionsLaterPassesTheResultOnOnlyWhenVerified) {
  struct Case {
    uint32_t type;
    Value realNameAuth;
    bool laterShown;
    double sureX;
    std::vector<std::string> passed;
  };
  const std::vector<Case> cases = {
      {0, 1, true, 195, {"{\"status\":\"1\"}"}},
      {1, "1", false, 112, {"{\"status\":\"1\"}"}},
      {0, 2, true, 195, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.realNameAuth.dump());
    game_.logins.clear();
    UserDefaults::Standard().Set("realNameAuth", c.realNameAuth);
    auto ask = QVBaseView::Create<AskSetPwdView>(c.type);
    ask->SetDelegateCallback(&game_);
    ask->SetCallBackStr("{\"status\":\"1\"}");
    ViewManage::ShareInstance().PushView(ask);
    world_.stage.Pump();
    EXPECT_EQ(!ask->NextBtn()->Hidden(), c.laterShown);
    EXPECT_EQ(ask->SureBtn()->Frame().origin.x, c.sureX);
    ask->NextBtnClick();
    Settle();
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
    EXPECT_EQ(game_.logins, c.passed);
  }
}

TEST_F(SetPwdViewsTest, ThePanelSendsNothingUntilThePasswordPassesAndTheBoxIsTicked) {
  auto panel = QVBaseView::Create<SetPwdView>();
  ViewManage::ShareInstance().PushView(panel);
  world_.stage.Pump();
  struct Case {
    const char* password;
    bool tick;
    const char* toast;
    double seconds;
  };
  const std::vector<Case> cases = {
      {"123456", true, "密码至少包含数字、字母及标点符号中的2种", 1.5},
      {"abc123", false, SetPwdView::kAgree, 1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    world_.notice->log.Clear();
    panel->NPwdText()->SetText(c.password);
    panel->NPwdSureText()->SetText(c.password);
    if (c.tick != panel->Ticked()) panel->CheckBtnClick();
    panel->SubmitBtnClick();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, c.seconds)));
  }
  // Ticking twice leaves the box unticked.
  const bool before = panel->Ticked();
  panel->CheckBtnClick();
  panel->CheckBtnClick();
  EXPECT_EQ(panel->Ticked(), before);
  EXPECT_EQ(world_.server.AttemptCount("member"), 0u);
}

TEST_F(SetPwdViewsTest, AFirstPasswordIsSetWithTheLoginsCodeAndTheNewLoginReachesTheGame) {
  world_.server.AddAccount(
      {.username = "13800003030", .password = "", .sid = "51", .extra = {{"code", "c9"}}});
  LoginBean record = LoginBean::Init();
  record.username = "13800003030";
  record.userid = "51";
  record.token = Secret("tk");
  SqlUtil::SaveChnLoginData(record);
  UserDefaults::Standard().Set(LoginFlags::kCode, "c9");
  UserDefaults::Standard().Set(LoginFlags::kIsSetPwd, "2");
  auto panel = QVBaseView::Create<SetPwdView>();
  panel->SetDelegateCallback(&game_);
  ViewManage::ShareInstance().PushView(panel);
  world_.stage.Pump();
  Type(panel->NPwdText(), "abc 123");
  Type(panel->NPwdSureText(), "abc123");
  panel->CheckBtnClick();
  panel->SubmitBtnClick();
  Settle();
  EXPECT_EQ(world_.server.FindAccount("13800003030")->password, "abc123");
  EXPECT_EQ(UserDefaults::Standard().Get(LoginFlags::kIsSetPwd), Value("1"));
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/login.do"), 1u);
  ASSERT_EQ(game_.logins.size(), 1u);
  const Value login = Value::parse(game_.logins[0]);
  EXPECT_EQ(login["status"], "1");
  EXPECT_EQ(login["userId"], "51");
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(SetPwdView::kDone, 2.0)));
  // The password is kept in the keychain's remembered passwords, never in the user defaults.
  EXPECT_EQ(UserDefaults::Standard().Get(SqlUtil::kUserPwdDict), std::nullopt);
  world_.server.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
