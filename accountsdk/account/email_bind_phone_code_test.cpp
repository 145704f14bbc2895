// The registration password step against the local servers: type 1 upgrades the signed-in
// guest to the phone account and leaves a lone password login panel, type 2 registers a member
// account and signs it in (its stored record then holds a token), any other type sends nothing;
// the password checks stop both.

#include "accountsdk/account/email_bind_phone_code.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accountsdk/account/bind_account_service.h"
#include "accountsdk/account/new_password_rows.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

struct Game : QuorvelCallBackDelegate {
  bool LoginCallBack(const std::string& t) override {
    logins.push_back(Value::parse(t));
    return true;
  }
  std::vector<Value> logins;
};

class EmailBindPhoneCodeTest : public ::testing::Test {
 protected:
  EmailBindPhoneCodeTest() {
    world_.server.AddAccount(
        {.username = "guest5", .password = "gp1", .sid = "505", .guest = true});
    LoginBean guest = LoginBean::Init();
    guest.username = "guest5";
    guest.userid = "505";
    guest.token = Secret("tk-guest");
    SqlUtil::SaveChnLoginData(guest);
  }
  ~EmailBindPhoneCodeTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  // The registration code the server sends to the phone.
  std::string CodeFor(const std::string& phone) {
    PhoneBean bean;
    bean.area = "+86";
    bean.phone = phone;
    bean.username = phone;
    bean.timestamp = "1700000000";
    bean.captchaMode = "0";
    EXPECT_TRUE(BindAccountService().GetRegisterAndRealCodeDynamic(bean));
    return world_.server.IssuedCode(phone, "REGISTER_DYNAMIC").value_or("");
  }
  std::shared_ptr<EmailBindPhoneCode> Open(uint32_t type, const std::string& phone) {
    auto panel = QVBaseView::Create<EmailBindPhoneCode>();
    panel->SetType(type);
    panel->SetUsername("member7");
    panel->SetPhone(phone);
    panel->SetCode(Secret(CodeFor(phone)));
    panel->SetDelegateCallback(&game_);
    ViewManage::ShareInstance().PushView(panel);
    world_.stage.Pump();
    return panel;
  }
  void Type(EmailBindPhoneCode& panel, const std::string& password, const std::string& again) {
    panel.Rows().Field()->SetText(password);
    panel.Rows().Confirmation()->SetText(again);
  }
  void Settle() {
    ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20));
    world_.stage.Pump();
  }
  LoginWorld world_;
  Game game_;
};

TEST_F(EmailBindPhoneCodeTest, TypeOneUpgradesToThePhoneAccountAndLeavesALonePasswordLogin) {
  auto panel = Open(1, "13800008888");
  EXPECT_EQ(panel->TitleLable()->Text(), EmailBindPhoneCode::kTitle);
  Type(*panel, " abc12345 ", "abc12345");
  panel->SubmitBtnClick();
  Settle();
  ASSERT_TRUE(world_.server.FindAccount("13800008888"));
  EXPECT_EQ(world_.server.FindAccount("13800008888")->password, "abc12345");
  const auto views = ViewManage::ShareInstance().LogicalViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_STREQ(dynamic_cast<QVBaseView&>(*views[0]).ClassName(), "LoginView");
  EXPECT_THAT(game_.logins, IsEmpty());
  world_.server.ExpectNoProblems();
}

TEST_F(EmailBindPhoneCodeTest, TypeTwoRegistersTheMemberAndSignsItInWithAToken) {
  auto panel = Open(2, "13800009999");
  Type(*panel, "abc12345", " abc12345");
  panel->SubmitBtnClick();
  Settle();
  ASSERT_TRUE(world_.server.FindAccount("member7"));
  EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
  ASSERT_EQ(game_.logins.size(), 1u);
  EXPECT_EQ(game_.logins[0]["status"], "1");
  EXPECT_EQ(game_.logins[0]["userId"], world_.server.FindAccount("member7")->sid);
  const LoginBean stored = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(stored.username, "member7");
  ASSERT_TRUE(stored.token);
  EXPECT_EQ(stored.token->Reveal(), world_.server.TokenOf("member7"));
  // The password only in the keychain's items, never in the user defaults.
  ASSERT_TRUE(UserDefaults::Standard().Synchronize());
  std::ifstream file(UserDefaults::Standard().FilePath(), std::ios::binary);
  const std::string defaults((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(defaults.find(LoginWorld::DesPassword("abc12345")), std::string::npos);
  world_.server.ExpectNoProblems();
}

TEST_F(EmailBindPhoneCodeTest, TheChecksAndAnUnknownTypeSendNothing) {
  struct Case {
    uint32_t type;
    const char* password;
    const char* again;
    std::vector<std::pair<std::string, double>> toasts;
  };
  const std::vector<Case> cases = {
      {2, "abc12345", "abc12346", {{NewPasswordRows::kMismatch, 1.0}}},
      {3, "abc12345", "abc12345", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    world_.notice->log.Clear();
    auto panel = Open(c.type, "13800007777");
    Type(*panel, c.password, c.again);
    panel->SubmitBtnClick();
    Settle();
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    ViewManage::ShareInstance().PopAllViews();
  }
  EXPECT_EQ(world_.server.AttemptCount("member", "sdk/register/*"), 0u);
  EXPECT_FALSE(world_.server.FindAccount("member7"));
}

}  // namespace
}  // namespace accountsdk
