// Registration against the local account server: the three signed forms as the service reads
// them (every value percent-encoded, the signatures over the raw values, absent values as
// "(null)"), the phone registration on the login service and the registration on the member
// service, each with its refusals and what it stores.

#include "accountsdk/login/register_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/stores/phone_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/user_defaults.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

// Values a form must carry through its escapes unchanged.
constexpr const char* kAwkward = "a&b=c+d %e/中";

RegisterBean PhoneBeanFor(const std::string& name, const std::string& plain) {
  RegisterBean bean;
  bean.username = name;
  bean.userpwd = Secret(LoginWorld::DesPassword(plain));
  bean.regMethod = "phone";
  bean.serial = "idfa|device";
  bean.game = "Deposits";
  bean.channelNo = "1";
  bean.os = "2";
  bean.phoneModel = "iPhone 12.1";
  return bean;
}

LoginRequestFacts Facts() { return LoginFacts::For(LoginBean::Init()); }

class RegisterServiceTest : public ::testing::Test {
 protected:
  RegisterServiceTest() : world_({.config = {{"iPhoneReg", "mobile_two!mobileRegister.action"}}}) {
    LanguageManage::ShareInstance().SetLanguage(1);
  }
  // A registration code for the phone, as the registration panels request one.
  std::string RequestCode(const std::string& phone) {
    PhoneBean bean;
    bean.phone = phone;
    bean.username = "";
    bean.timestamp = "1700000000";
    HttpBean http;
    http.url = world_.server.BaseUrl("member") + "aes/message/send_phone_code";
    http.paramsDic = bean.CreateGetCodeParams("REGISTER_DYNAMIC", std::nullopt);
    HttpUtil::DealHttpAlertNew(http);
    return world_.server.IssuedCode(phone, "REGISTER_DYNAMIC").value_or("");
  }
  LoginWorld world_;
};

TEST_F(RegisterServiceTest, TheFormsAreReadBackAsSentAndTheirSignaturesVerify) {
  struct Case {
    const char* record;
    std::function<std::optional<std::string>(RegisterBean&)> build;
    // Element and its raw value the service must read.
    std::vector<std::pair<const char*, std::string>> expected;
  };
  RegisterBean awkward = PhoneBeanFor(kAwkward, "pw+1 2");
  awkward.phoneNum = "13800001234";
  awkward.phoneActiveKey = Secret("12&34");
  awkward.area = "+852";
  const std::vector<Case> cases = {
      {"phone registration form",
       [](RegisterBean& b) { return b.CreatePostParams(Facts()); },
       {{"mobile.username", kAwkward}, {"mobile.serial", "idfa|device"}, {"code", "12&34"}}},
      {"member registration form",
       [](RegisterBean& b) { return b.CreateRegisterParams(Facts(), "1700000000"); },
       {{"username", kAwkward}, {"phone", "13800001234"}, {"timestamp", "1700000000"}}},
      {"overseas quick registration form",
       [](RegisterBean& b) { return b.CreateOverseaFastRegosterPostParams(Facts()); },
       {{"username", kAwkward}, {"area", "+852"}, {"phoneNum", "13800001234"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    RegisterBean bean = awkward;
    const auto form = c.build(bean);
    ASSERT_TRUE(form);
    const auto verdict = world_.server.Verify("login/register", *form);
    EXPECT_EQ(verdict.record, c.record);
    EXPECT_TRUE(verdict.signatureOk);
    EXPECT_THAT(verdict.problems, IsEmpty());
    for (const auto& [name, value] : c.expected) {
      EXPECT_NE(form->find(std::string(name) + "=" +
                           platform::phone::PercentEncode(
                               value, platform::phone::CharacterSet::Unreserved())),
                std::string::npos)
          << name;
    }
  }
  // The phone form keeps its cookie.
  RegisterBean bean = awkward;
  const auto form = bean.CreatePostParams(Facts());
  ASSERT_TRUE(bean.cookie);
  EXPECT_NE(form->find("mobile.cookie=" + *bean.cookie), std::string::npos);
}

TEST_F(RegisterServiceTest, AbsentValuesAreWrittenAndSignedAsNull) {
  // No name and no password: the quick form starts with the game and signs both as "(null)".
  RegisterBean bare;
  bare.game = "Deposits";
  const auto quick = bare.CreateOverseaFastRegosterPostParams(Facts());
  ASSERT_TRUE(quick);
  EXPECT_EQ(quick->rfind("game=Deposits&", 0), 0u);
  auto verdict = world_.server.Verify("login/quick", *quick);
  EXPECT_EQ(verdict.record, "overseas quick registration form");
  EXPECT_TRUE(verdict.signatureOk) << ::testing::PrintToString(verdict.problems);
  // A phone registration without a number sends "(null)" for it.
  RegisterBean phone = PhoneBeanFor("newuser", "secret9");
  const auto form = phone.CreatePostParams(Facts());
  ASSERT_TRUE(form);
  EXPECT_NE(form->find("&phonenumber=%28null%29&"), std::string::npos);
  verdict = world_.server.Verify("login/register", *form);
  EXPECT_TRUE(verdict.signatureOk);
}

TEST_F(RegisterServiceTest, APhoneRegistrationStoresTheAccountAndGreetsIt) {
  RegisterBean bean = PhoneBeanFor("newuser", "secret9");
  const LoginCallBackBean result = RegisterService().RegisterAccount(bean);
  ASSERT_TRUE(result.checkBool);
  EXPECT_EQ(result.status, "1");
  const auto account = world_.server.FindAccount("newuser");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->password, "secret9");
  EXPECT_EQ(result.userId, account->sid);
  EXPECT_EQ(result.token, Secret(world_.server.TokenOf("newuser")));
  EXPECT_EQ(result.bind, "0");
  EXPECT_EQ(result.isGuest, "0");
  EXPECT_EQ(result.realAuthType, "0");
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("注册成功，欢迎您:newuser", 2.0)));
  const LoginBean stored = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(stored.username, "newuser");
  EXPECT_EQ(stored.userid, account->sid);
  EXPECT_EQ(stored.token, result.token);
  EXPECT_EQ(SqlUtil::GetUserNameFromDb(), std::vector<std::string>{"newuser"});
  EXPECT_EQ(UserDefaults::Standard().Get("userName"), Value("newuser"));
  EXPECT_EQ(UserDefaults::Standard().Get("bind"), Value("0"));
  const auto sent = world_.server.Requests("login", "login/*");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].verdict.record, "phone registration form");

  // The next start signs the new account in by itself: its token checks out.
  const LoginCallBackBean next = LoginService().AutoLogin();
  EXPECT_TRUE(next.checkBool);
  EXPECT_EQ(next.status, "1");
  EXPECT_EQ(next.userId, account->sid);
  EXPECT_EQ(world_.server.AttemptCount("login", "sdk/check_login.do"), 1u);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, Secret(world_.server.TokenOf("newuser")));
  world_.server.ExpectNoProblems();
}

TEST_F(RegisterServiceTest, PhoneRegistrationRepliesDecideWhatIsShownAndStored) {
  struct Case {
    const char* name;
    std::optional<Value> reply;  // else the server's own answer
    std::vector<std::pair<std::string, double>> toasts;
    bool checkBool;
    const char* status;
  };
  world_.server.AddAccount({.username = "taken1", .password = "x", .sid = "1"});
  const std::vector<Case> cases = {
      {"taken1", std::nullopt, {{"该账号已被注册", 1}}, false, "0"},
      {"other1", Value{{"IsSuccess", "3"}}, {{"网络问题，注册失败，请重新尝试", 1}}, false, "0"},
      {"other2", Value{{"IsSuccess", "0"}}, {{"", 1}}, false, "0"},
      // Registered, but the service's status is not "1": stored, no greeting.
      {"other3", Value{{"IsSuccess", "1"}, {"status", "5"}, {"sid", "77"}}, {}, true, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    SqlUtil::ClearChnLoginData();
    if (c.reply) world_.server.On("login", "login/*", {.json = *c.reply});
    RegisterBean bean = PhoneBeanFor(c.name, "secret9");
    const auto result = RegisterService().RegisterAccount(bean);
    EXPECT_EQ(result.checkBool, c.checkBool);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    EXPECT_EQ(SqlUtil::GetChnDataFromDb().username.has_value(), c.checkBool);
  }
}

TEST_F(RegisterServiceTest, AMemberRegistrationWantsTheCodeAndRemembersThePassword) {
  const std::string code = RequestCode("13800001234");
  ASSERT_FALSE(code.empty());
  RegisterBean wrong = PhoneBeanFor("member1", "secret9");
  wrong.phoneNum = "13800001234";
  wrong.phoneActiveKey = Secret("000000");
  auto result = RegisterService().RegisterAccountMember(wrong);
  EXPECT_FALSE(result.checkBool);
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("验证码错误", 1.0)));
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);

  world_.notice->log.Clear();
  RegisterBean bean = wrong;
  bean.phoneActiveKey = Secret(code);
  result = RegisterService().RegisterAccountMember(bean);
  ASSERT_TRUE(result.checkBool);
  EXPECT_EQ(result.status, "0");
  EXPECT_EQ(result.userId, "");
  EXPECT_EQ(result.userName, "member1");
  EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair("注册成功，欢迎您:member1", 2.0)));
  EXPECT_EQ(world_.server.FindAccount("member1")->password, "secret9");
  const LoginBean stored = SqlUtil::GetChnDataFromDb();
  EXPECT_EQ(stored.username, "member1");
  EXPECT_EQ(stored.userid, "");
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("member1"), Secret(LoginWorld::DesPassword("secret9")));
  const auto sent = world_.server.Requests("member", "sdk/register/common");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].verdict.record, "member registration form");
  world_.server.ExpectNoProblems();
}

TEST_F(RegisterServiceTest, ARefusedGuestRegistrationReportsAfterTheOneTapPageCloses) {
  struct Case {
    bool pageUp;
    Reply reply;
    const char* toast;
  };
  const std::vector<Case> cases = {
      {false,
       {.encryptData = Value::object(), .accountStatus = "10020", .message = "注册过于频繁"},
       "注册过于频繁"},
      {true,
       {.encryptData = Value::object(), .accountStatus = "10020", .message = "注册过于频繁"},
       "注册过于频繁"},
      {true, {.json = Value{{"message", "x"}}}, "网络问题，请重新尝试！nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pageUp ? "page up " : "") + c.toast);
    world_.notice->log.Clear();
    world_.stage.Facade().log.Clear();
    std::optional<testing_support::OneTapPageUp> page;
    if (c.pageUp) {
      page.emplace();
      ASSERT_TRUE(page->Up());
    }
    world_.server.On("login", "sdk/guest_reg.do", c.reply);
    RegisterBean bean = RegisterBean::ForGuest();
    const auto result = RegisterService().GuestRegister(bean);
    EXPECT_FALSE(result.checkBool);
    ASSERT_TRUE(platform::phone::MainRunLoop::Shared().RunUntil(
        [&] { return !world_.LoginCallBacks().empty(); }));
    const auto results = world_.LoginCallBacks();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], "0");
    EXPECT_THAT(world_.notice->Toasts(), ElementsAre(Pair(c.toast, 1.5)));
    if (page) {
      EXPECT_EQ(page->stand_in.Page(), nullptr);
    }
    EXPECT_FALSE(SqlUtil::GetChnFastUserDataFromDb().username);
  }
}

}  // namespace
}  // namespace accountsdk
