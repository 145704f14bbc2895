// Finding a password on the panels, over HTTPS loopback: the account named on the entry panel,
// the code sent to the phone bound to it and counted down, the new password on the reset panel,
// and the road's end (a lone password login panel, the silent logout with the login blocked);
// with the checks of each step as tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/account/change_pwd_views.h"
#include "accountsdk/account/find_pwd_get_key_view.h"
#include "accountsdk/account/find_pwd_view.h"
#include "accountsdk/account/reset_pwd_view.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_view.h"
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
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

class FindPwdRoadTest : public ::testing::Test {
 protected:
  FindPwdRoadTest() : FindPwdRoadTest(LoginWorldOptions{}) {}
  explicit FindPwdRoadTest(testing_support::LoginWorldOptions options) : world_(options) {
    world_.server.AddAccount({.username = "abc", .password = "oldpw1", .sid = "31"});
    world_.server.SetBoundPhone("abc", "13800001212");
  }
  ~FindPwdRoadTest() override {
    MainRunLoop::Shared().Quiesce(5);
    ViewManage::ShareInstance().ResetForTesting();
  }
  void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }
  template <typename T>
  T* Top() {
    const auto& views = ViewManage::ShareInstance().LogicalViews();
    return views.empty() ? nullptr : dynamic_cast<T*>(views.back().get());
  }
  using LoginWorldOptions = testing_support::LoginWorldOptions;
  LoginWorld world_;
};

TEST_F(FindPwdRoadTest, FindThenResetEndsAtALonePasswordLoginPanelLoggedOut) {
  LoginBean stored = LoginBean::Init();
  stored.username = "abc";
  stored.userid = "31";
  stored.token = Secret("tk");
  SqlUtil::SaveChnLoginData(stored);
  SqlUtil::SaveUserPwd(Secret("old-cipher"), "abc");
  ViewManage::ShareInstance().PushView(QVBaseView::Create<FindPwdView>());
  world_.stage.Pump();
  auto* entry = Top<FindPwdView>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->ShowsArea());
  // The account as typed " ABC " is sent and handed on as abc.
  Type(entry->UserNameText(), " ABC ");
  entry->NextBtnClick();
  Settle();
  auto* key = Top<FindPwdGetKeyView>();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Username(), "abc");
  EXPECT_EQ(world_.server.Requests("member", "aes/user/check_user_exists")[0].fields["username"],
            "abc");

  Type(key->PhoneEntry()->PhoneText(), "13800001212");
  key->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["type"], "PWD_BACK");
  EXPECT_EQ(sent[0].fields["username"], "abc");
  // The countdown on the virtual clock: 120 s, then the button is ready again.
  EXPECT_FALSE(key->CodeBtn()->Enabled());
  EXPECT_EQ(key->CodeBtn()->CurrentTitle(), "120s重新获取");
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(key->CodeBtn()->CurrentTitle(), "119s重新获取");
  MainRunLoop::Shared().AdvanceClock(118);
  EXPECT_EQ(key->CodeBtn()->CurrentTitle(), "1s重新获取");
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_TRUE(key->CodeBtn()->Enabled());
  EXPECT_EQ(key->CodeBtn()->CurrentTitle(), "重新获取");

  Type(key->CodeText(), world_.server.IssuedCode("13800001212", "PWD_BACK").value_or(""));
  key->NextBtnClick();
  world_.stage.Pump();
  auto* reset = Top<ResetPwdView>();
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->Username(), "abc");
  EXPECT_EQ(reset->PhoneNum(), "13800001212");

  // A blank typed into a field disappears at once.
  Type(reset->NPwdText(), "new pw1");
  EXPECT_EQ(reset->NPwdText()->Text(), "newpw1");
  Type(reset->NPwdSureText(), "newpw1");
  world_.notice->log.Clear();
  reset->SubmitBtnClick();
  Settle();
  EXPECT_EQ(world_.server.FindAccount("abc")->password, "newpw1");
  const auto& views = ViewManage::ShareInstance().LogicalViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_NE(dynamic_cast<LoginView*>(views[0].get()), nullptr);
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(ResetPwdView::kDone, 1.0)));
  auto operations = world_.stage.Facade().log.Operations();
  std::erase(operations, "ChangeScreen");  // each panel's layout asks for the screen
  EXPECT_THAT(operations, ElementsAre("setIsNoCanCallLogin", "logoutNoTip"));
  // Blocked: a login call the game makes in reaction to the logout finds the facade closed.
  EXPECT_TRUE(world_.stage.Facade().IsNoCanCallLogin());
  EXPECT_FALSE(
      SqlUtil::GetUserPwdFromDb().value_or(std::map<std::string, Secret>{}).contains("abc"));
  world_.server.ExpectNoProblems();
}

TEST_F(FindPwdRoadTest, AChangeOfTheSignedInAccountsPasswordEndsLoggedOutAtTheLoginPanel) {
  LoginBean stored = LoginBean::Init();
  stored.username = "abc";
  stored.userid = "31";
  stored.token = Secret("tk");
  SqlUtil::SaveChnLoginData(stored);
  SqlUtil::SaveUserPwd(Secret("old-cipher"), "abc");
  // Another remembered entry, under the empty name: the change forgets the account's alone.
  SqlUtil::SaveUserPwd(Secret("other-cipher"), "");
  ViewManage::ShareInstance().PushView(QVBaseView::Create<ChangePwdGetKeyView>());
  world_.stage.Pump();
  auto* key = Top<ChangePwdGetKeyView>();
  ASSERT_NE(key, nullptr);
  Type(key->PhoneEntry()->PhoneText(), "13800001212");
  Type(key->CodeText(), "123456");
  // The next step sends nothing: the server judges the code with the change.
  key->NextBtnClick();
  world_.stage.Pump();
  ASSERT_NE(Top<ChangePwdView>(), nullptr);
  EXPECT_EQ(world_.server.AttemptCount("member"), 0u);
  ViewManage::ShareInstance().PopView();
  world_.stage.Pump();
  key->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_phone_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["username"], "abc");
  EXPECT_EQ(key->CodeBtn()->CurrentTitle(), "120s重新获取");
  key->CodeText()->SetText(world_.server.IssuedCode("13800001212", "PWD_BACK").value_or(""));
  key->NextBtnClick();
  world_.stage.Pump();
  auto* change = Top<ChangePwdView>();
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->PhoneNum(), "13800001212");
  Type(change->NPwdText(), "chg123");
  Type(change->NPwdSureText(), "chg123");
  world_.stage.Facade().log.Clear();
  change->SubmitBtnClick();
  Settle();
  EXPECT_EQ(world_.server.FindAccount("abc")->password, "chg123");
  const auto& views = ViewManage::ShareInstance().LogicalViews();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_NE(dynamic_cast<LoginView*>(views[0].get()), nullptr);
  auto operations = world_.stage.Facade().log.Operations();
  std::erase(operations, "ChangeScreen");
  EXPECT_THAT(operations, ElementsAre("setIsNoCanCallLogin", "logoutNoTip"));
  EXPECT_TRUE(world_.stage.Facade().IsNoCanCallLogin());
  const auto remembered = SqlUtil::GetUserPwdFromDb().value_or(std::map<std::string, Secret>{});
  EXPECT_FALSE(remembered.contains("abc"));
  EXPECT_TRUE(remembered.contains(""));
  world_.server.ExpectNoProblems();
}

TEST_F(FindPwdRoadTest, TheEntryPanelSaysNoSuchAccountOnlyWhenTheServiceSaidSo) {
  struct Case {
    const char* name;
    const char* typed;
    std::optional<platform::phone::testing_support::Reply> reply;
    std::vector<std::pair<std::string, double>> toasts;
  };
  const std::vector<Case> cases = {
      {"empty", "  ", std::nullopt, {{FindPwdView::kEmptyAccount, 1.5}}},
      {"unknown account", "nobody", std::nullopt, {{FindPwdView::kNoSuchAccount, 1.5}}},
      {"network error",
       "abc",
       platform::phone::testing_support::Reply{.status = 503},
       {{"网络问题，请重新尝试！503", 2.0}}},
  };
  ViewManage::ShareInstance().PushView(QVBaseView::Create<FindPwdView>());
  world_.stage.Pump();
  auto* entry = Top<FindPwdView>();
  ASSERT_NE(entry, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    if (c.reply) world_.server.On("member", "aes/user/check_user_exists", *c.reply);
    entry->UserNameText()->SetText(c.typed);
    entry->NextBtnClick();
    Settle();
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    EXPECT_EQ(Top<FindPwdView>(), entry);
  }
}

class FindPwdOverseasTest : public FindPwdRoadTest {
 protected:
  FindPwdOverseasTest() : FindPwdRoadTest(LoginWorldOptions{.config = {{"openOversea", "1"}}}) {}
};

TEST_F(FindPwdOverseasTest, AnOverseasAccountIsSentWithItsAreaAndItsPhoneWithoutPlusSigns) {
  world_.server.AddAccount({.username = "(852)tom", .password = "oldpw1", .sid = "32"});
  platform::phone::UserDefaults::Standard().Set("AREA", "+852");
  ViewManage::ShareInstance().PushView(QVBaseView::Create<FindPwdView>());
  world_.stage.Pump();
  auto* entry = Top<FindPwdView>();
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->ShowsArea());
  Type(entry->UserNameText(), "Tom");
  EXPECT_EQ(entry->Account(), "(852)tom");
  entry->NextBtnClick();
  Settle();
  auto* key = Top<FindPwdGetKeyView>();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->PhoneEntry()->CurrentArea(), "+852");
  Type(key->PhoneEntry()->PhoneText(), "+91234567");
  key->CodeBtnClick();
  Settle();
  const auto sent = world_.server.Requests("member", "aes/message/send_oversea_code");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["phone"], "(852)91234567");
  EXPECT_EQ(sent[0].fields["username"], "(852)tom");
  EXPECT_EQ(sent[0].fields["type"], "PWD_BACK_OVERSEA");
  Type(key->CodeText(), "123456");
  key->NextBtnClick();
  world_.stage.Pump();
  auto* reset = Top<ResetPwdView>();
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->PhoneNum(), "(852)+91234567");
}

TEST_F(FindPwdRoadTest, TheCodeAndPasswordChecksSendNothingWhenTheyFail) {
  auto key = QVBaseView::Create<FindPwdGetKeyView>("+86");
  key->SetUsername("abc");
  ViewManage::ShareInstance().PushView(key);
  auto reset = QVBaseView::Create<ResetPwdView>();
  world_.stage.Pump();
  struct Case {
    const char* phone;
    const char* code;
    bool passes;
    const char* toast;
  };
  const std::vector<Case> phoneAndCode = {
      {"", "123456", false, FindPwdGetKeyView::kEmptyPhone},
      {"1380000121", "123456", false, FindPwdGetKeyView::kBadPhone},
      {"23800001212", "123456", false, FindPwdGetKeyView::kBadPhone},
      {"13800001212", "", false, FindPwdGetKeyView::kEmptyCode},
      {"13800001212", "12345", false, FindPwdGetKeyView::kBadCode},
      {"13800001212", "123456", true, nullptr},
  };
  for (const auto& c : phoneAndCode) {
    SCOPED_TRACE(std::string(c.phone) + "/" + c.code);
    world_.notice->log.Clear();
    key->PhoneEntry()->SetAreaAndPhone("+86", c.phone);
    key->CodeText()->SetText(c.code);
    EXPECT_EQ(key->CheckPhone() && key->CheckCode(), c.passes);
    if (c.toast) {
      EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.5)));
    }
  }
  struct Pwd {
    const char* password;
    const char* confirm;
    const char* toast;
    double seconds;
  };
  const std::vector<Pwd> passwords = {
      {"abcdef", "abcdef", "密码至少包含数字、字母及标点符号中的2种", 1.5},
      {"abcdefgh123456789", "abcdefgh123456789", "密码长度超过16位,请重新输入", 1.5},
      {"abc123", "abc124", ResetPwdView::kMismatch, 1},
  };
  for (const auto& p : passwords) {
    SCOPED_TRACE(p.password);
    world_.notice->log.Clear();
    reset->NPwdText()->SetText(p.password);
    reset->NPwdSureText()->SetText(p.confirm);
    reset->SubmitBtnClick();
    Settle();
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(p.toast, p.seconds)));
  }
  reset->NPwdText()->SetText("abc123");
  reset->NPwdSureText()->SetText("abc123");
  EXPECT_TRUE(reset->CheckPwd());
  EXPECT_EQ(world_.server.AttemptCount("member"), 0u);
}

}  // namespace
}  // namespace accountsdk
