// The login service and the stored-login check against the local account server's account
// table: each login's request, stored record, flags and result; the refusals, the failed
// exchanges and the accepted replies whose data does not open; the automatic login's cases; the
// logouts; and that no password, token or code reaches a log.

#include "accountsdk/login/login_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/mobile_check_login_service.h"
#include "accountsdk/login/register_service.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/log_capture/log_capture.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Account;
using platform::phone::testing_support::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

// Keeps two cases apart that the tests rely on: a flag that was never written gives nothing, while
// one written empty gives Value("").
std::optional<Value> Flag(const char* key) { return UserDefaults::Standard().Get(key); }

// The bean carries the DES form, as the login expects, while the test names the plain password it
// gave the server.
LoginBean PasswordBean(const std::string& name, const std::string& plain) {
  LoginBean bean = LoginBean::Init();
  bean.username = name;
  bean.userpwd = Secret(LoginWorld::DesPassword(plain));
  bean.area = "+86";
  return bean;
}

// A guest account as the device keeps it after its registration.
LoginBean StoreGuest(LoginWorld& world, const std::string& name, const std::string& plain) {
  // The account must exist on both sides: the server checks the password, and the device keeps the
  // guest record and temporary name. No login record is written, so the device knows its guest but
  // is not logged in.
  world.server.AddAccount({.username = name, .password = plain, .sid = "801", .guest = true});
  LoginBean bean = LoginBean::Init();
  bean.username = name;
  bean.userpwd = Secret(LoginWorld::DesPassword(plain));
  SqlUtil::SaveChnFastUserData(bean);
  SqlUtil::SaveTempUserName(name);
  return bean;
}

// Parses what the facade would be handed, which can differ from the result's members: after a
// password login userName is "player1" in the result and "" in the JSON.
Value Json(const LoginCallBackBean& result) { return Value::parse(result.CreateJson()); }

// Follows one accepted login through its four outcomes: the result, the JSON made from it, the
// stored record with its remembered password, and the flags. The sid, zunid and destroyTip given
// to the server can be traced into each.
TEST(LoginServiceTest, APasswordLoginStoresTheRecordWithoutThePasswordAndWritesTheFlags) {
  LoginWorld world;
  world.server.AddAccount({.username = "player1",
                           .password = "secret1",
                           .sid = "501",
                           .extra = {{"zunid", "test_77"}, {"destroyTip", "bye"}}});
  LoginBean bean = PasswordBean("player1", "secret1");
  const LoginCallBackBean result = LoginService().SdkLogin(bean);

  ASSERT_TRUE(result.checkBool);
  EXPECT_EQ(result.status, "1");
  EXPECT_EQ(result.userId, "501");
  EXPECT_EQ(result.token, Secret(world.server.TokenOf("player1")));
  EXPECT_EQ(result.userName, "player1");
  EXPECT_EQ(result.isGuest, "0");
  // The server gave "test_77"; the result has the id without its prefix, while the ZUNID flag
  // checked below keeps the whole text under the user name.
  EXPECT_EQ(result.zunid, "77");
  EXPECT_EQ(result.destroyTip, "bye");
  const Value json = Json(result);
  EXPECT_EQ(json["userName"], "");
  EXPECT_EQ(json["game"], "kestrom");
  EXPECT_EQ(json["channelNo"], "1001");
  EXPECT_EQ(json["adult"], "1");
  EXPECT_EQ(json["realNameAuth"], "1");
  EXPECT_EQ(json["tip"], "");  // the password login carries no tip

  const LoginBean stored = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(stored.username, "player1");
  EXPECT_EQ(stored.userid, "501");
  EXPECT_EQ(stored.token, Secret(world.server.TokenOf("player1")));
  // The record has only a marker. The password itself is found in the separate store of remembered
  // passwords, under the user name.
  EXPECT_EQ(stored.userpwd, Secret(SqlUtil::kPasswordMarker));
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("player1"), *bean.userpwd);
  EXPECT_EQ(SqlUtil::GetUserNameFromDb(), std::vector<std::string>{"player1"});
  EXPECT_EQ(Flag("userName"), Value("player1"));
  EXPECT_EQ(Flag("AREA"), Value("+86"));
  EXPECT_EQ(Flag("ISSETPWD"), Value("1"));
  EXPECT_EQ(Flag("NOTICECID"), Value(""));
  EXPECT_EQ(Flag("DESTROYTIP"), Value("bye"));
  EXPECT_EQ(Flag("ISREGISTER"), Value(0));
  EXPECT_EQ(Flag("ZUNID"), (Value{{"player1", "test_77"}}));
  // These two flags belong to other kinds of login, so they must be absent here and not merely
  // empty.
  EXPECT_FALSE(Flag("GUESTTIP"));
  EXPECT_FALSE(Flag("CODE"));
  EXPECT_THAT(world.notice->Toasts(), IsEmpty());
  const auto requests = world.server.Requests("login", "sdk/login.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].tls);
  EXPECT_EQ(requests[0].verdict.record, "account-password login");
  world.server.ExpectNoProblems();
  // Nothing secret in the user defaults' file.
  UserDefaults::Standard().Synchronize();
  const std::string defaults = UserDefaults::Standard().Get("userName")->dump();
  EXPECT_EQ(defaults.find(bean.userpwd->Reveal()), std::string::npos);
}

// Each row starts with nothing stored, so a record or a userName flag found afterwards can only
// come from the refused login. The rows show the three ways a refusal reaches the caller: code and
// toast, toast alone, or memo alone.
TEST(LoginServiceTest, RefusalsFollowEachLoginsTableAndStoreNothing) {
  struct Case {
    const char* name;
    std::function<LoginCallBackBean(LoginWorld&)> run;
    const char* status;
    // The message with its display time; an empty list demands that no toast was shown.
    std::vector<std::pair<std::string, double>> toasts;
    // Null stands for a memo that was never set, which is how the toasted refusals must leave it.
    const char* memo;
  };
  const std::vector<Case> cases = {
      {"wrong password",
       [](LoginWorld&) {
         LoginBean b = PasswordBean("player1", "wrong");
         return LoginService().SdkLogin(b);
       },
       "10001",
       {{"账号或密码错误", 1.5}},
       nullptr},
      {"unknown guest",
       [](LoginWorld&) {
         LoginBean b = PasswordBean("nobody", "x");
         return LoginService().SdkGuestLogin(b);
       },
       "10002",
       {{"账号不存在", 1.5}},
       nullptr},
      {"wrong code",
       [](LoginWorld&) {
         LoginBean b = LoginBean::Init();
         b.username = "13800000000";
         b.type = "mt";
         b.area = "+86";
         // No code was requested in this world, so the server has none to match. The toast is the
         // server's, but the status stays "0" because this kind does not pass the code on.
         return LoginService().CaptchaLoginAndRegister(b, "000000");
       },
       "0",
       {{"验证码错误", 1.5}},
       nullptr},
      {"one-tap 10004",
       [](LoginWorld& w) {
         // A prepared reply takes the place of the server's own handling. Its status of 10004
         // already makes it a refusal, whatever the data holds.
         w.server.On(
             "login", "sdk/onclick_login.do",
             {.encryptData = Value::object(), .accountStatus = "10004", .message = "该号码已注册"});
         return LoginService().OneKeyLoginAndRegister("pt", "CM", "ac");
       },
       "10004",
       {},
       "该号码已注册"},
      {"one-tap other",
       [](LoginWorld& w) {
         // The counterpart to the row above: another refusal code is not passed on, so the caller
         // sees "0" with the message.
         w.server.On("login", "sdk/onclick_login.do",
                     {.encryptData = Value::object(), .accountStatus = "10020", .message = "失败"});
         return LoginService().OneKeyLoginAndRegister("pt", "CM", "ac");
       },
       "0",
       {},
       "失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginWorld world;
    world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    const LoginCallBackBean result = c.run(world);
    EXPECT_FALSE(result.checkBool);
    EXPECT_EQ(result.status, c.status);
    // Both sides are optional, so an empty memo would not pass for an absent one.
    EXPECT_EQ(result.memo, c.memo ? std::optional<std::string>(c.memo) : std::nullopt);
    EXPECT_EQ(world.notice->Toasts(), c.toasts);
    EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
    EXPECT_FALSE(Flag("userName"));
  }
}

// The reply says the login was accepted, but its data cannot be read, so there is no sid or token
// to store. All four login kinds have to treat this as a failure and keep the device as it was.
TEST(LoginServiceTest, AnAcceptedStatusWhoseDataDoesNotOpenIsNoLogin) {
  struct Case {
    const char* path;
    std::function<LoginCallBackBean()> run;
    bool toast;
  };
  const std::vector<Case> cases = {
      {"sdk/login.do",
       [] {
         LoginBean b = PasswordBean("player1", "secret1");
         return LoginService().SdkLogin(b);
       },
       true},
      {"sdk/guest_login.do",
       [] {
         LoginBean b = PasswordBean("player1", "secret1");
         return LoginService().SdkGuestLogin(b);
       },
       true},
      {"sdk/code_login.do",
       [] {
         LoginBean b = LoginBean::Init();
         b.username = "13800000000";
         return LoginService().CaptchaLoginAndRegister(b, "123456");
       },
       true},
      {"sdk/onclick_login.do", [] { return LoginService().OneKeyLoginAndRegister("p", "c", "a"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The accepted status arrives once as text and once as a number; both must be recognised, or
    // the unreadable case would be taken for something else.
    for (const bool numeric : {false, true}) {
      LoginWorld world;
      world.server.On("login", c.path, {.numericStatus = numeric, .undecryptableData = true});
      const LoginCallBackBean result = c.run();
      EXPECT_FALSE(result.checkBool);
      EXPECT_EQ(result.status, "0");
      // Guards against the text form of a missing value ending up as a user id.
      EXPECT_NE(result.userId, "(null)");
      EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
      EXPECT_FALSE(Flag("userName"));
      if (c.toast) {
        // The one-tap login is the exception: its message goes into the memo and no toast is
        // expected from it.
        EXPECT_THAT(world.notice->Toasts(), ElementsAre(Pair(LoginService::kUnreadableReply, 1.5)));
      } else {
        EXPECT_EQ(result.memo, LoginService::kUnreadableReply);
      }
    }
  }
}

// A first login puts a record in place, so the test can show that the later failure leaves it
// alone. With nothing stored, an unwanted deletion would go unseen.
TEST(LoginServiceTest, AFailedExchangeShowsItsToastAndChangesNothing) {
  LoginWorld world;
  world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
  LoginBean first = PasswordBean("player1", "secret1");
  ASSERT_TRUE(LoginService().SdkLogin(first).checkBool);
  const LoginBean before = SqlUtil::GetChnDataFromDb();
  // From here on the login path answers 500; the login above has already used the server's normal
  // handling.
  world.server.On("login", "sdk/login.do", {.status = 500});
  LoginBean again = PasswordBean("player1", "secret1");
  const LoginCallBackBean result = LoginService().SdkLogin(again);
  EXPECT_FALSE(result.checkBool);
  EXPECT_EQ(result.status, "0");
  // This toast comes from the exchange itself, with the HTTP status at its end and its own display
  // time of 2 seconds.
  EXPECT_THAT(world.notice->Toasts(), ElementsAre(Pair("网络问题，请重新尝试！500", 2.0)));
  // The token is compared because a new login would have changed it.
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, before.token);
}

TEST(LoginServiceTest, TheGuestLoginKeepsItsAccountOutOfTheRememberedNames) {
  struct Case {
    const char* replyPwd;  // nothing: the server's own transport form
    bool replaced;
  };
  // With no reply password given, the server sends back its own form, which equals the one sent.
  // Six characters are too short to replace the stored password, and seven are enough.
  const std::vector<Case> cases = {{nullptr, true}, {"abcdef", false}, {"abcdefg", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replyPwd ? c.replyPwd : "server's");
    LoginWorld world;
    LoginBean bean = StoreGuest(world, "guest9", "gpass99");
    // Copied before the login, which may write a new password into the bean.
    const std::string sent = bean.userpwd->Reveal();
    if (c.replyPwd) {
      // Adding the same name again changes what the server sends for it: the reply's userpwd is
      // now the row's text, while the password it checks stays the same.
      world.server.AddAccount({.username = "guest9",
                               .password = "gpass99",
                               .sid = "801",
                               .guest = true,
                               .extra = {{"userpwd", c.replyPwd}, {"tip", "游客"}}});
    }
    const LoginCallBackBean result = LoginService().SdkGuestLogin(bean);
    ASSERT_TRUE(result.checkBool);
    EXPECT_EQ(result.isGuest, "1");
    EXPECT_EQ(result.bind, "");
    // Only the "abcdefg" row expects the reply's text. The other two expect the password that was
    // sent, one because the reply repeats it and one because the reply's is ignored.
    const std::string expected = c.replyPwd && c.replaced ? c.replyPwd : sent;
    // The guest record must keep a usable password for the next guest login, while the login
    // record beside it holds just the marker.
    EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().userpwd, Secret(expected));
    EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, Secret(SqlUtil::kPasswordMarker));
    // Nothing at all is remembered, neither a name nor a password, so the guest does not show up
    // among the accounts a user has typed.
    EXPECT_FALSE(SqlUtil::GetUserNameFromDb());
    EXPECT_FALSE(SqlUtil::GetUserPwdFromDb());
    EXPECT_EQ(Flag("templetUsername"), Value("guest9"));
    EXPECT_EQ(SqlUtil::GetTempUserName(), "guest9");
    // Guest logins do not write these two flags, whatever the reply contains.
    EXPECT_FALSE(Flag("REAUTHTIP"));
    EXPECT_FALSE(Flag("DESTROYTIP"));
    world.server.ExpectNoProblems();
  }
}

// The code must be requested first, because the login below succeeds only with the code the server
// issued for this number and kind.
TEST(LoginServiceTest, ACodeLoginRegistersTheNumberAndLeavesNoPassword) {
  LoginWorld world;
  PhoneBean phone;
  phone.phone = "13800000000";
  phone.username = "";
  phone.area = "+86";
  ASSERT_TRUE(LoginService().GetSMSLoginCode(phone));
  const auto code = world.server.IssuedCode("13800000000", "LOGIN_MT");
  ASSERT_TRUE(code);
  LoginBean bean = LoginBean::Init();
  bean.username = "13800000000";
  bean.type = "mt";
  bean.area = "+86";
  const LoginCallBackBean result = LoginService().CaptchaLoginAndRegister(bean, *code);
  ASSERT_TRUE(result.checkBool);
  // The server had no such account before, so finding it shows that the code login registered it.
  EXPECT_TRUE(world.server.FindAccount("13800000000"));
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, Secret(""));
  EXPECT_EQ(Flag("ISREGISTER"), Value(1));
  EXPECT_EQ(Flag("CODE"), Value("0"));
  EXPECT_EQ(Flag("GUESTTIP"), Value(""));
  // Although the bean has an area, only a password login writes this flag.
  EXPECT_FALSE(Flag("AREA"));
  // A code login counts towards the set-password suggestion.
  EXPECT_EQ(AccountUtil::GetLoginCount(), 1);
  world.server.ExpectNoProblems();
}

TEST(LoginServiceTest, AOneTapLoginRegistersTheCarriersNumberOnceAndTakesEachTokenOnce) {
  LoginWorld world;
  world.server.SetRecordChecks(true);
  // Sets the number the server ties to the carrier's token. The client sends no number, so the
  // name in the result can come only from the reply.
  world.server.SetOneTapPhone("13912345678");
  const LoginCallBackBean first = LoginService().OneKeyLoginAndRegister("pt-1", "CM", "ac-1");
  ASSERT_TRUE(first.checkBool);
  EXPECT_EQ(first.status, "1");
  EXPECT_EQ(first.userName, "13912345678");
  EXPECT_EQ(first.token, Secret(world.server.TokenOf("13912345678")));
  const LoginBean stored = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(stored.username, "13912345678");
  EXPECT_EQ(stored.userpwd, Secret(""));
  EXPECT_EQ(Flag("ISREGISTER"), Value(1));
  const auto sent = world.server.Requests("login", "sdk/onclick_login.do");
  ASSERT_EQ(sent.size(), 1u);
  // The three arguments are all strings; checking each field shows that none was swapped on the
  // way.
  EXPECT_EQ(sent[0].fields["phoneToken"], "pt-1");
  EXPECT_EQ(sent[0].fields["carrier"], "CM");
  EXPECT_EQ(sent[0].fields["authCode"], "ac-1");

  // The same account next time; a used token is refused without a toast of the service's.
  EXPECT_TRUE(LoginService().OneKeyLoginAndRegister("pt-2", "CM", "").checkBool);
  // The account exists by now, so the flag must be rewritten to 0 and not keep the 1 of the first
  // login.
  EXPECT_EQ(Flag("ISREGISTER"), Value(0));
  // The token "pt-2" was used up by the call before, so this refusal is about the token and not
  // the account.
  const LoginCallBackBean reused = LoginService().OneKeyLoginAndRegister("pt-2", "CM", "");
  EXPECT_FALSE(reused.checkBool);
  EXPECT_EQ(reused.memo, "一键登录验证失败");
  EXPECT_THAT(world.notice->Toasts(), IsEmpty());
  world.server.ExpectNoProblems();
}

// First an accepted notice, then a refused one in the same world. The stored record has just a
// user name and no token, which is enough to ask for a notice.
TEST(LoginServiceTest, TheNoticeFillsItsRecordAndIsKeptForTheFacade) {
  LoginWorld world;
  LoginBean login = LoginBean::Init();
  login.username = "player1";
  SqlUtil::SaveChnLoginData(login);
  NoticeBean notice;
  LoginService().GetNotice(notice);
  EXPECT_EQ(notice.username, "player1");
  EXPECT_EQ(notice.title, "维护公告");
  EXPECT_EQ(notice.noticeId, "notice-1");
  // The four members are kept together as one object, so they are compared in one step.
  EXPECT_EQ(Flag("NOTICECONTENT"), (Value{{"noticeId", "notice-1"},
                                          {"title", "维护公告"},
                                          {"content", "今晚23:00起停服维护一小时"},
                                          {"link", "https://misc.svc.test/notice"}}));
  const auto sent = world.server.Requests("login", "sdk/get_notice.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields["username"], "player1");

  world.server.On("login", "sdk/get_notice.do",
                  {.encryptData = Value::object(), .accountStatus = "10020", .message = "无公告"});
  NoticeBean refused;
  LoginService().GetNotice(refused);
  // The refused bean started empty, and its title must still be absent afterwards.
  EXPECT_FALSE(refused.title);
  EXPECT_THAT(world.notice->Toasts(), ElementsAre(Pair("无公告", 1.5)));
}

// The first half checks which path and kind each area leads to. The second half feeds one bean
// three prepared replies and checks what the caller gets: the reply, a toast or the tips panel.
TEST(LoginServiceTest, TheLoginCodeGoesByTheCallingCodeAndItsRepliesAreSorted) {
  struct Case {
    std::optional<std::string> area;
    const char* path;
    const char* kind;
  };
  // An absent area is a case of its own and must behave like +86.
  const std::vector<Case> cases = {{std::nullopt, "aes/message/send_phone_code", "LOGIN_MT"},
                                   {"+86", "aes/message/send_phone_code", "LOGIN_MT"},
                                   {"+852", "aes/message/send_oversea_code", "LOGIN_OVERSEA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area.value_or("absent"));
    LoginWorld world;
    PhoneBean bean;
    bean.area = c.area;
    bean.phone = PhoneBean::PhoneFor(c.area, "91234567");
    bean.username = "";
    EXPECT_TRUE(LoginService().GetSMSLoginCode(bean));
    const auto requests = world.server.Requests("member", c.path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields["type"], c.kind);
    // The service stamps the caller's bean, which had no time before the call.
    EXPECT_TRUE(bean.timestamp);
    world.server.ExpectNoProblems();
  }

  LoginWorld world;
  PhoneBean bean;
  bean.area = "+86";
  bean.phone = "13800000000";
  bean.tempPhone = "13800000000";
  // Later calls to On for this pattern replace the reply, so the order of the three steps matters.
  world.server.On("member", "aes/message/*",
                  {.encryptData = Value{{"code", "K7"}, {"moPhone", "1069"}, {"timeout", "300"}},
                   .accountStatus = "70023"});
  const auto upstream = LoginService().GetSMSLoginCode(bean);
  ASSERT_TRUE(upstream);
  // The whole reply comes back, status included, so the caller can tell this case from "0".
  EXPECT_EQ((*upstream)["status"], "70023");
  world.server.On("member", "aes/message/*",
                  {.encryptData = Value::object(), .accountStatus = "10020", .message = "太频繁"});
  EXPECT_FALSE(LoginService().GetSMSLoginCode(bean));
  EXPECT_THAT(world.notice->Toasts(), ElementsAre(Pair("太频繁", 2.0)));
  world.server.On(
      "member", "aes/message/*",
      {.encryptData = Value::object(), .accountStatus = "10004", .message = "已设密码"});
  EXPECT_FALSE(LoginService().GetSMSLoginCode(bean));
  // The tips panel is pushed from a block on the main queue, so the loop has to run before the
  // stack is looked at.
  MainRunLoop::Shared().Pump();
  MainRunLoop::Shared().Pump();
  ASSERT_FALSE(ViewManage::ShareInstance().LogicalViews().empty());
  auto* tips = dynamic_cast<TipsView*>(ViewManage::ShareInstance().LogicalViews().back().get());
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->Type(), 8);
}

// The test library builds a new fixture for each test, so each starts with its own world and
// nothing stored.
class AutoLoginTest : public ::testing::Test {
 protected:
  void LogIn() {
    world_.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
    LoginBean bean = PasswordBean("player1", "secret1");
    ASSERT_TRUE(LoginService().SdkLogin(bean).checkBool);
    // Drops toasts shown before or during the login, so a test sees just those of its own steps.
    world_.notice->log.Clear();
  }
  LoginWorld world_;
};

TEST_F(AutoLoginTest, TheNextStartChecksTheStoredTokenAndRefreshesIt) {
  LogIn();
  // Read before the automatic login, because the check makes the server issue a new token.
  const std::string first = world_.server.TokenOf("player1");
  const LoginCallBackBean result = LoginService().AutoLogin();
  ASSERT_TRUE(result.checkBool);
  EXPECT_EQ(result.status, "1");
  EXPECT_EQ(result.isCodeLogin, "1");
  EXPECT_EQ(result.userId, "501");
  const std::string fresh = world_.server.TokenOf("player1");
  EXPECT_NE(fresh, first);
  EXPECT_EQ(result.token, Secret(fresh));
  // The fresh token must also reach the record; otherwise the next start would send the old one.
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, Secret(fresh));
  const auto checks = world_.server.Requests("login", "sdk/check_login.do");
  ASSERT_EQ(checks.size(), 1u);
  // The request carries the token that was stored, not the one the check brought back.
  EXPECT_EQ(checks[0].fields["token"], first);
  EXPECT_EQ(checks[0].verdict.record, "stored-login check");
  world_.server.ExpectNoProblems();
}

// The stored name alone decides the path: it matches the device's guest, so the guest check gets
// the one request and the ordinary check none.
TEST_F(AutoLoginTest, TheGuestAccountIsCheckedOnTheGuestPath) {
  LoginBean bean = StoreGuest(world_, "guest9", "gpass99");
  ASSERT_TRUE(LoginService().SdkGuestLogin(bean).checkBool);
  const LoginCallBackBean result = LoginService().AutoLogin();
  ASSERT_TRUE(result.checkBool);
  EXPECT_EQ(result.isGuest, "1");
  EXPECT_FALSE(result.isCodeLogin);
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/guest_check_login.do"), 1u);
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/check_login.do"), 0u);
}

// Four ways a check can fail, all with the same status "0". They differ in what happens to the
// record: a clear refusal deletes it, while an HTTP error, unreadable data or a reply without a
// status keeps it for the next start.
TEST_F(AutoLoginTest, OnlyAnExplicitRefusalEndsTheStoredLogin) {
  struct Case {
    const char* name;
    Reply reply;
    // Whether the record must still be there after the failed check.
    bool kept;
    std::vector<std::pair<std::string, double>> toasts;
  };
  const std::vector<Case> cases = {
      {"refused",
       {.encryptData = Value::object(), .accountStatus = "10005", .message = "失效"},
       false,
       {{"失效", 1.0}}},
      {"HTTP 500", {.status = 500}, true, {{"网络问题，请重新尝试！500", 2.0}}},
      {"undecryptable", {.undecryptableData = true}, true, {{LoginService::kUnreadableReply, 1.5}}},
      {"no status", {.json = Value{{"message", "x"}}}, true, {{"网络问题，请重新尝试！nil", 1.5}}},
  };
  LogIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoginBean again = PasswordBean("player1", "secret1");
    // A row may have deleted the record, so each one logs in again. This still works because only
    // the check's path has a prepared reply.
    ASSERT_TRUE(LoginService().SdkLogin(again).checkBool);
    world_.notice->log.Clear();
    world_.server.On("login", "sdk/check_login.do", c.reply);
    const LoginCallBackBean result = LoginService().AutoLogin();
    EXPECT_FALSE(result.checkBool);
    EXPECT_EQ(result.status, "0");
    EXPECT_EQ(SqlUtil::GetChnDataFromDb().username.has_value(), c.kept);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
  }
}

// Covers the two cases that end without a request, as the count of 0 at the end shows. They differ
// in status: "2" when nothing is stored, none at all when a name has no token.
TEST_F(AutoLoginTest, NothingStoredOrNoTokenLeavesNothingToCheck) {
  const LoginCallBackBean none = LoginService().AutoLogin();
  EXPECT_EQ(none.status, "2");
  EXPECT_FALSE(none.checkBool);
  LoginBean noToken = LoginBean::Init();
  noToken.username = "player1";
  SqlUtil::SaveChnLoginData(noToken);
  const LoginCallBackBean empty = LoginService().AutoLogin();
  EXPECT_FALSE(empty.checkBool);
  EXPECT_FALSE(empty.status);
  // The record without a token is not only skipped but deleted.
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
  EXPECT_EQ(world_.server.Requests("login").size(), 0u);
}

TEST_F(AutoLoginTest, LogoutDeletesTheRecordWithItsToken) {
  LogIn();
  const LoginCallBackBean result = LoginService().Logout();
  EXPECT_EQ(result.status, "1");
  EXPECT_EQ(result.memo, "账户退出成功！");
  EXPECT_EQ(Json(result)["game"], "kestrom");
  EXPECT_EQ(Json(result)["token"], "");
  // Looks into the keychain directly, so it does not depend on how SqlUtil reads a missing record.
  EXPECT_FALSE(KeychainUtil::Load(SqlUtil::kChnUserInfo));
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("账号退出成功！", 1.0)));
  // Status "2" confirms it from the other side: the next start finds nothing to check.
  EXPECT_EQ(LoginService().AutoLogin().status, "2");
  // Puts a record back for the quiet logout and empties the toasts, so the last line would catch
  // one shown by LogoutNoTip.
  LogIn();
  LoginService().LogoutNoTip();
  EXPECT_FALSE(KeychainUtil::Load(SqlUtil::kChnUserInfo));
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
}

// Joins registration, guest login and automatic login on the same stored guest: each step works
// only if the one before it stored what the next one needs.
TEST(LoginServiceTest, AGuestRegisteredOnTheFirstStartLogsInAndIsCheckedNextTime) {
  LoginWorld world;
  RegisterBean reg = RegisterBean::ForGuest();
  const LoginCallBackBean registered = RegisterService().GuestRegister(reg);
  ASSERT_TRUE(registered.checkBool);
  EXPECT_EQ(registered.status, "1");
  EXPECT_EQ(registered.isGuest, "1");
  // The name is not known in advance; the registration writes it into the bean, and the later
  // checks compare against it.
  ASSERT_TRUE(reg.username);
  const auto account = world.server.FindAccount(*reg.username);
  ASSERT_TRUE(account);
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().username, reg.username);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, Secret(SqlUtil::kPasswordMarker));
  EXPECT_FALSE(SqlUtil::GetUserNameFromDb());
  EXPECT_EQ(Flag("templetUsername"), Value(*reg.username));
  EXPECT_EQ(Flag("ISREGISTER"), Value(1));
  EXPECT_EQ(world.server.Requests("login", "sdk/guest_reg.do").at(0).verdict.record,
            "guest registration");
  // The stored guest logs in with the password the server gave (DES-checked there).
  LoginBean guest = SqlUtil::GetChnFastUserDataFromDb();
  ASSERT_TRUE(LoginService().SdkGuestLogin(guest).checkBool);
  ASSERT_TRUE(LoginService().AutoLogin().checkBool);
  EXPECT_EQ(world.server.AttemptCount("login", "sdk/guest_check_login.do"), 1u);
  world.server.ExpectNoProblems();
  // A successful registration is left to the caller to report: the facade has heard nothing so
  // far. The refusal below is different and does reach it.
  EXPECT_THAT(world.stage.Facade().log.Operations(), IsEmpty());

  // A refusal is toasted and reported to the facade as a failed login.
  world.server.On(
      "login", "sdk/guest_reg.do",
      {.encryptData = Value::object(), .accountStatus = "10030", .message = "注册过多"});
  RegisterBean again = RegisterBean::ForGuest();
  EXPECT_FALSE(RegisterService().GuestRegister(again).checkBool);
  EXPECT_THAT(world.notice->Toasts(), ElementsAre(Pair("注册过多", 1.5)));
  EXPECT_THAT(world.stage.Facade().log.Operations(), ElementsAre("loginCallBack"));
}

// Runs a password login, an automatic login and a code login with the three logs captured from the
// start, then looks for each secret in each log. The password is searched for in its DES form,
// which is the form the service handles.
TEST(LoginServiceTest, NoPasswordTokenOrCodeIsLogged) {
  ::testing_support::LogCapture service("LoginService");
  ::testing_support::LogCapture check("MobileCheckLoginService");
  ::testing_support::LogCapture http("HttpUtil");
  LoginWorld world;
  world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
  LoginBean bean = PasswordBean("player1", "secret1");
  ASSERT_TRUE(LoginService().SdkLogin(bean).checkBool);
  // Taken before the automatic login replaces it; this is the token the check sends, so it passes
  // through all the code under test.
  const std::string token = world.server.TokenOf("player1");
  ASSERT_TRUE(LoginService().AutoLogin().checkBool);
  PhoneBean phone;
  phone.phone = "13800000000";
  phone.username = "";
  LoginService().GetSMSLoginCode(phone);
  const auto code = world.server.IssuedCode("13800000000", "LOGIN_MT");
  ASSERT_TRUE(code);
  LoginBean byCode = LoginBean::Init();
  byCode.username = "13800000000";
  LoginService().CaptchaLoginAndRegister(byCode, *code);
  for (const auto* log : {&service, &check, &http}) {
    const std::string text = log->Text();
    for (const std::string& secret : {bean.userpwd->Reveal(), token, *code}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
  }
  // Shows that the capture works. With an empty log the searches above would pass without proving
  // anything.
  EXPECT_NE(service.Text().find("QUORVEL_SDK_LOGIN_URL"), std::string::npos);
}

}  // namespace
}  // namespace accountsdk
