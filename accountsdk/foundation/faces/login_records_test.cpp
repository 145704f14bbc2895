// The login record's builders against the account service's own reading of them (the local
// server's oracle): every form and body, the day of the signature, "(null)" in forms and absent
// members in JSON, the guest test, the configuration version; and one form and one body sent
// over loopback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "platform/phone/clock.h"
#include "platform/phone/digests.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::ServiceServer;
using platform::phone::testing_support::Verdict;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace phone_support = platform::phone::testing_support;

// 2024-03-01 at the given UTC hour, minute and second.
platform::phone::WallTime MarchFirstUtc(int h, int m, int s) {
  using namespace std::chrono;
  return sys_days{year{2024} / March / 1} + hours{h} + minutes{m} + seconds{s};
}

class LoginRecordsTest : public ::testing::Test {
 protected:
  LoginRecordsTest() : env_(phone_support::SdkTestSettings()) {
    QVSDKConfigManager::ResetForTesting();
    UserDefaults::Standard().Set("QV_ISCHN", true);
  }
  ~LoginRecordsTest() override { QVSDKConfigManager::ResetForTesting(); }

  static LoginBean Filled() {
    LoginBean bean = LoginBean::Init();
    // Characters a form must escape, in name and password alike.
    bean.username = "玩家 a&b=c+1";
    bean.userpwd = Secret("0a1b2c3d%26");
    bean.userid = "10086";
    bean.game = "kestrom";
    bean.channelNo = "11";
    bean.token = Secret("tok&en=1");
    bean.timestamp = "1709308799";
    bean.type = "mt";
    bean.area = "+86";
    return bean;
  }

  void ExpectAccepted(const char* path, const std::string& body, const char* record) {
    SCOPED_TRACE(std::string(record) + ": " + body);
    const Verdict v = server_.Verify(path, body);
    EXPECT_EQ(v.record, record);
    EXPECT_THAT(v.problems, ::testing::IsEmpty());
  }

  phone_support::PhoneTestEnvironment env_;
  ServiceServer server_;
};

TEST_F(LoginRecordsTest, EveryBuilderIsAcceptedByTheServiceOnBothSidesOfShanghaiMidnight) {
  // 23:59:59 and 00:00:00 in Shanghai.
  for (const auto wall : {MarchFirstUtc(15, 59, 59), MarchFirstUtc(16, 0, 0)}) {
    env_.Clock().SetWall(wall);
    const LoginBean bean = Filled();
    const LoginRequestFacts facts = LoginFacts::For(bean);
    SCOPED_TRACE(facts.date);
    struct Form {
      std::optional<std::string> body;
      const char* record;
    };
    const std::vector<Form> forms = {
        {bean.CreatePostParams(facts), "account login and registration form"},
        {bean.CreateNewForeignParams(facts), "check-login form"},
        {bean.CreateSDKLoginParams(facts), "signed account-password login"},
        {bean.CreateCaptchaLoginParams("1234", facts), "signed SMS-code login"},
        {bean.CreateCaptchaLoginMoParams("1234", facts), "signed upstream-SMS login"},
        {bean.CreatOneKeyLoginParams("ph+to/ken", "CM", "au th", facts), "signed one-tap login"},
        {bean.CreateForeignParams(facts), "token form"},
    };
    for (const auto& form : forms) {
      ASSERT_TRUE(form.body) << form.record;
      ExpectAccepted("login/iPhoneReg", *form.body, form.record);
    }
    struct Json {
      const char* path;
      Value body;
      const char* record;
    };
    const std::vector<Json> bodies = {
        {"sdk/login.do", bean.CreateSDKLoginParamsNew(facts), "account-password login"},
        {"sdk/guest_login.do", bean.CreateSDKGuestLoginParams(facts), "guest login"},
        {"sdk/code_login.do", bean.CreateCaptchaLoginMoParamsNew("1234", facts), "SMS-code login"},
        {"sdk/onclick_login.do", bean.CreatOneKeyLoginParamsNew("pt", "CU", "ac", facts),
         "one-tap login"},
    };
    for (const auto& json : bodies) ExpectAccepted(json.path, json.body.dump(), json.record);
  }
}

TEST_F(LoginRecordsTest, ASignatureHoldsOnlyForTheShanghaiDayItWasMadeOn) {
  env_.Clock().SetWall(MarchFirstUtc(15, 59, 59));
  const LoginBean bean = Filled();
  const auto form = bean.CreatePostParams(LoginFacts::For(bean));
  ASSERT_TRUE(form);
  env_.Clock().SetWall(MarchFirstUtc(16, 0, 1));
  const Verdict v = server_.Verify("login/iPhoneReg", *form);
  EXPECT_FALSE(v.signatureOk);
  EXPECT_THAT(v.problems, ::testing::Contains(HasSubstr("the key does not verify")));
}

TEST_F(LoginRecordsTest, AbsentValuesAreNullInFormsAndLeftOutOfJson) {
  LoginBean bean = Filled();
  bean.game.reset();
  bean.channelNo.reset();
  const auto facts = LoginFacts::For(bean);
  const Value json = bean.CreateSDKLoginParamsNew(facts);
  EXPECT_FALSE(json.contains("game"));
  EXPECT_FALSE(json.contains("channelNo"));
  ExpectAccepted("sdk/login.do", json.dump(), "account-password login");

  const auto form = bean.CreateSDKLoginParams(facts);
  ASSERT_TRUE(form);
  EXPECT_THAT(*form, HasSubstr("&game=%28null%29&"));
  EXPECT_THAT(*form, HasSubstr("&channelNo=%28null%29&"));
  ExpectAccepted("login/iPhoneReg", *form, "signed account-password login");
  // The service refuses the text "(null)" in a JSON body.
  Value withNull = json;
  withNull["game"] = "(null)";
  EXPECT_THAT(server_.Verify("sdk/login.do", withNull.dump()).problems,
              ::testing::Contains(HasSubstr("game is \"(null)\"")));
}

TEST_F(LoginRecordsTest, FormsEscapeTheirValuesAndAreSignedOverTheRawOnes) {
  const LoginBean bean = Filled();
  const auto facts = LoginFacts::For(bean);
  const auto form = bean.CreatePostParams(facts);
  ASSERT_TRUE(form);
  EXPECT_THAT(*form, StartsWith("username=%E7%8E%A9%E5%AE%B6%20a%26b%3Dc%2B1&game=kestrom&"));
  // The same form with its values inserted unescaped is refused.
  std::string raw = "username=" + *bean.username +
                    "&game=kestrom&userpwd=" + bean.userpwd->Reveal() +
                    form->substr(form->find("&channelNo="));
  EXPECT_FALSE(server_.Verify("login/iPhoneReg", raw).problems.empty());
}

TEST_F(LoginRecordsTest, KeyAndCookieAreTheSameUserIdSignatureOfOneDay) {
  env_.Clock().SetWall(MarchFirstUtc(3, 0, 0));
  const LoginBean bean = Filled();
  const auto facts = LoginFacts::For(bean);
  EXPECT_EQ(facts.date, "20240301");
  const auto key = bean.CreateKey(facts);
  ASSERT_TRUE(key);
  EXPECT_EQ(key, bean.CreateCookie(facts));
  EXPECT_EQ(*key, platform::phone::HexLower(platform::phone::Md5("(10086%brunvex%20240301)")));
  env_.Clock().SetWall(MarchFirstUtc(16, 0, 0));
  EXPECT_NE(bean.CreateKey(LoginFacts::For(bean)), key);
}

TEST_F(LoginRecordsTest, WithoutTheSigningSaltNoSignedFormIsMade) {
  env_.SetSettings(Value::object());
  const LoginBean bean = Filled();
  const auto facts = LoginFacts::For(bean);
  EXPECT_FALSE(facts.signSalt);
  EXPECT_FALSE(bean.CreatePostParams(facts));
  EXPECT_FALSE(bean.CreateKey(facts));
  EXPECT_TRUE(bean.CreateSDKLoginParamsNew(facts).contains("password"));
}

TEST_F(LoginRecordsTest, OnlyTheDeviceGuestAccountIsFast) {
  struct Case {
    const char* name;
    std::function<void()> store;
    bool fast;
  };
  const std::vector<Case> cases = {
      {"guest name in the user defaults",
       [] { UserDefaults::Standard().Set("templetUsername", "guest01"); }, true},
      {"guest name in the keychain", [] { SqlUtil::SaveTempUserName("guest01"); }, true},
      {"another guest name", [] { UserDefaults::Standard().Set("templetUsername", "guest02"); },
       false},
      {"no guest", [] {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
    c.store();
    LoginBean bean = Filled();
    bean.username = "guest01";
    const auto facts = LoginFacts::For(bean);
    EXPECT_EQ(bean.CreateSDKLoginParamsNew(facts).contains("isFast"), c.fast);
    EXPECT_EQ(bean.CreateSDKLoginParamsNew(facts).value("isFast", ""), c.fast ? "1" : "");
    EXPECT_FALSE(bean.CreateSDKGuestLoginParams(facts).contains("isFast"));
    const auto form = bean.CreatePostParams(facts);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->starts_with("isFast=1&username=guest01&"), c.fast);
    ExpectAccepted("login/iPhoneReg", *form, "account login and registration form");
    ExpectAccepted("login/iPhoneReg", *bean.CreateSDKLoginParams(facts),
                   "signed account-password login");
  }
}

TEST_F(LoginRecordsTest, TheConfigurationVersionIsSentAsItsIntegerValue) {
  struct Case {
    std::optional<std::string> version;
    int64_t number;
  };
  const std::vector<Case> cases = {{std::nullopt, 1}, {"", 1}, {"3", 3}, {" 12b", 12}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version.value_or("absent"));
    QVSDKConfigModel config;
    config.version = c.version;
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(config);
    const LoginBean bean = Filled();
    const auto facts = LoginFacts::For(bean);
    EXPECT_EQ(bean.CreateCaptchaLoginMoParamsNew("1", facts)["versionCode"], c.number);
    EXPECT_THAT(*bean.CreateCaptchaLoginParams("1", facts),
                HasSubstr("&versionCode=" + std::to_string(c.number) + "&"));
  }
}

TEST_F(LoginRecordsTest, MemberNumberAndSerialAreEmptyTextsWhenUnknown) {
  const LoginBean bean = Filled();
  const Value none = bean.CreateSDKLoginParamsNew(LoginFacts::For(bean));
  EXPECT_EQ(none["zunid"], "");
  UserDefaults::Standard().Set("ZUNID", Value{{"someone", "77"}, {*bean.username, "test_42"}});
  EXPECT_EQ(bean.CreateSDKLoginParamsNew(LoginFacts::For(bean))["zunid"], "test_42");
}

TEST_F(LoginRecordsTest, AFreshRecordReadsEmptyTokenAndBinding) {
  const LoginBean bean = LoginBean::Init();
  EXPECT_TRUE(bean.Token().empty());
  EXPECT_EQ(bean.Bind(), "");
  EXPECT_EQ(bean.versionCode, "1.0.0");
  EXPECT_EQ(bean.versionName, "1");
}

TEST_F(LoginRecordsTest, AFormAndABodyPassTheServersChecksOverLoopback) {
  server_.ApplySettings();
  server_.SetRecordChecks(true);
  const LoginBean bean = Filled();
  const auto facts = LoginFacts::For(bean);
  HttpBean form;
  form.url = server_.BaseUrl("login") + "login/iPhoneReg";
  form.params = *bean.CreatePostParams(facts);
  HttpBean body;
  body.url = server_.BaseUrl("login") + "sdk/login.do";
  body.paramsDic = bean.CreateSDKLoginParamsNew(facts);
  std::thread([&] {
    HttpUtil::DealHttp(form);
    HttpUtil::DealHttpAlertNew(body);
  }).join();
  EXPECT_TRUE(form.status);
  EXPECT_TRUE(body.status);
  const auto seenForm = server_.Requests("login", "login/iPhoneReg");
  ASSERT_EQ(seenForm.size(), 1u);
  EXPECT_EQ(seenForm[0].verdict.record, "account login and registration form");
  EXPECT_TRUE(seenForm[0].verdict.signatureOk);
  const auto seenBody = server_.Requests("login", "sdk/login.do");
  ASSERT_EQ(seenBody.size(), 1u);
  EXPECT_EQ(seenBody[0].verdict.record, "account-password login");
  server_.ExpectNoProblems();
}

}  // namespace
}  // namespace accountsdk
