// The identity-card service's replies, one table per operation, against the local account
// server: the bind-status query, the code request behind a captcha proof (its path and kind by
// area, its query by mode, the day's captcha mark), the binding by "REAUTHTIP", and the result's
// JSON text.

#include "accountsdk/compliance/bind_identity_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/date_util.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/analytics_client.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using ::testing::IsEmpty;
using testing_support::LoginWorld;

using Toasts = std::vector<std::pair<std::string, double>>;

class BindIdentityServiceTest : public ::testing::Test {
 protected:
  BindIdentityServiceTest() : world_({.config = {{"isReportTALog", "1"}}}) {
    platform::vendors::Registry::Get().InstallForTesting(&analytics_);
    world_.server.AddAccount({.username = "13800002020", .password = "pw1234", .sid = "41"});
  }
  ~BindIdentityServiceTest() override {
    platform::phone::MainRunLoop::Shared().Quiesce(5);
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::AnalyticsClient*>(nullptr));
  }
  PhoneBean CodeBean(std::optional<std::string> area, const std::string& number) {
    PhoneBean bean;
    bean.area = area;
    bean.phone = PhoneBean::PhoneFor(area, number);
    bean.sid = "41";
    return bean;
  }
  LoginWorld world_;
  platform::vendors::RecordingAnalyticsClient analytics_;
};

TEST_F(BindIdentityServiceTest, TheBindStatusQueryLetsOnlyAnUnboundAccountBind) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool answer;
    Toasts toasts;
  };
  const std::vector<Case> cases = {
      {"not bound", [] {}, true, {}},
      {"bound",
       [this] {
         world_.server.SetIdentity("13800002020",
                                   {{"realName", "张三"}, {"idCard", "110101199003074258"}});
       },
       false,
       {{BindIdentityService::kAlreadyBound, 1.5}}},
      {"numeric 0, not bound",
       [this] {
         world_.server.On("member", "aes/id_card/get_bind_status",
                          {.encryptData = Value{{"isBind", false}}, .numericStatus = true});
       },
       true,
       {}},
      {"no readable data",
       [this] {
         world_.server.On("member", "aes/id_card/get_bind_status", {.undecryptableData = true});
       },
       true,
       {}},
      {"refused",
       [this] {
         world_.server.On(
             "member", "aes/id_card/get_bind_status",
             {.encryptData = Value::object(), .accountStatus = "10005", .message = "登录已失效"});
       },
       false,
       {{"登录已失效", 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    c.arrange();
    IdentityBean bean;
    bean.username = "13800002020";
    EXPECT_EQ(BindIdentityService().GetIdentityBind(bean), c.answer);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
  }
  world_.server.ExpectNoProblems();
}

TEST_F(BindIdentityServiceTest, TheCodeGoesByAreaWithTheQueryOfItsCaptchaMode) {
  struct Case {
    const char* name;
    std::optional<std::string> area;
    std::function<void(PhoneBean&)> captcha;
    const char* path;
    const char* kind;
    const char* query;
  };
  const std::vector<Case> cases = {
      {"no area", std::nullopt, [](PhoneBean&) {}, "aes/message/send_phone_code",
       "BIND_ID_CARD_DYNAMIC", ""},
      {"+86, mode 0", "+86", [](PhoneBean& b) { b.captchaMode = "0"; },
       "aes/message/send_phone_code", "BIND_ID_CARD_DYNAMIC", ""},
      {"+852", "+852", [](PhoneBean&) {}, "aes/message/send_oversea_code", "BIND_ID_CARD_OVERSEA",
       ""},
      {"image captcha", "+86",
       [](PhoneBean& b) {
         b.captchaMode = "1";
         b.captchaCode = "c d";
         b.captchaId = "7";
       },
       "aes/message/send_phone_code", "BIND_ID_CARD_DYNAMIC", "captchaCode=c%20d&captchaId=7"},
      {"behaviour captcha", "+86",
       [](PhoneBean& b) {
         b.captchaMode = "2";
         b.qvcaptcha_sessionId = "s";
         b.qvcaptcha_sig = "g";
         b.qvcaptcha_token = Secret("t&");
         b.qvcaptcha_sys = "y";
         b.qvcaptcha_scene = "n";
         b.qvcaptcha_captchaId = "i";
         b.qvcaptcha_captchaCode = "k";
       },
       "aes/message/send_phone_code", "BIND_ID_CARD_DYNAMIC",
       "_qvcaptcha_sessionId=s&_qvcaptcha_sig=g&_qvcaptcha_token=t%26&_qvcaptcha_sys=y"
       "&_qvcaptcha_scene=n&_qvcaptcha_captchaId=i&_qvcaptcha_captchaCode=k"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneBean bean = CodeBean(c.area, "91234560");
    c.captcha(bean);
    EXPECT_TRUE(BindIdentityService().GetBindIdentityCodeDynamic(bean));
    const auto sent = world_.server.Requests("member", c.path);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().query, c.query);
    // Only the phone and the kind: the user id travels in the exchange's header.
    EXPECT_EQ(sent.back().fields, (Value{{"phone", *bean.phone}, {"type", c.kind}}));
  }
  EXPECT_THAT(world_.notice->Toasts(), IsEmpty());
  world_.server.ExpectNoProblems();
}

TEST_F(BindIdentityServiceTest, TheLimitFlagMarksThatPhoneForTheDayWhateverTheStatus) {
  const std::string today = DateUtil::GetyyyyMMddDate();
  struct Case {
    const char* name;
    Reply reply;
    bool answer;
    bool marked;
    Toasts toasts;
  };
  const std::vector<Case> cases = {
      {"limit 1, accepted", {.encryptData = Value{{"limit", "1"}}}, true, true, {}},
      {"limit 1, refused",
       {.encryptData = Value{{"limit", "1"}}, .accountStatus = "10003", .message = "过于频繁"},
       false,
       true,
       {{"过于频繁", 2.0}}},
      {"limit 0", {.encryptData = Value{{"limit", "0"}}}, true, false, {}},
      {"no data", {.json = Value{{"status", "0"}, {"message", ""}}}, true, false, {}},
      {"unreadable data",
       {.undecryptableData = true},
       true,
       false,
       {{BindIdentityService::kUnreadableData, 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.notice->log.Clear();
    UserDefaults::Standard().Set(BindIdentityService::kCaptchaMarksKey,
                                 Value{{"13900000000", "1,20200101"}});
    world_.server.On("member", "aes/message/send_phone_code", c.reply);
    EXPECT_EQ(BindIdentityService().GetBindIdentityCodeDynamic(CodeBean("+86", "13800002020")),
              c.answer);
    EXPECT_EQ(world_.notice->Toasts(), c.toasts);
    const auto marks = UserDefaults::Standard().Get(BindIdentityService::kCaptchaMarksKey).value();
    EXPECT_EQ(marks.value("13800002020", Value()), c.marked ? Value("1," + today) : Value());
    EXPECT_EQ(marks["13900000000"], "1,20200101");
  }
}

TEST_F(BindIdentityServiceTest, TheBindingTakesItsPathFromTheReverificationNotice) {
  struct Case {
    const char* name;
    std::optional<Value> reAuthTip;
    const char* path;
  };
  const std::vector<Case> cases = {
      {"none", std::nullopt, "aes/id_card/code_bind"},
      {"(null)", Value("(null)"), "aes/id_card/code_bind"},
      {"empty", Value(""), "aes/id_card/code_bind"},
      {"a notice", Value("请重新实名认证"), "aes/id_card/modify_wallow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reAuthTip) {
      UserDefaults::Standard().Set(BindIdentityService::kReAuthTipKey, *c.reAuthTip);
    } else {
      UserDefaults::Standard().Remove(BindIdentityService::kReAuthTipKey);
    }
    ASSERT_TRUE(BindIdentityService().GetBindIdentityCodeDynamic(CodeBean("+86", "13800002020")));
    IdentityBean bean;
    bean.username = "13800002020";
    bean.realName = "张三";
    bean.idCard = "110101199003074258";
    bean.phoneNum = "13800002020";
    bean.phoneActiveKey =
        world_.server.IssuedCode("13800002020", "BIND_ID_CARD_DYNAMIC").value_or("");
    const auto before = world_.server.AttemptCount("member", c.path);
    const BindIdCardCallBackBean result = BindIdentityService().BindIdentity(bean);
    EXPECT_TRUE(result.checkBool);
    EXPECT_EQ(result.status, "0");
    EXPECT_EQ(world_.server.AttemptCount("member", c.path), before + 1);
    EXPECT_EQ(world_.server.IdentityOf("13800002020").value()["idCard"], "110101199003074258");
    world_.server.SetIdentity("13800002020", nullptr);
  }
  world_.server.ExpectNoProblems();
}

TEST_F(BindIdentityServiceTest, ARefusedBindingIsShownReportedAndStillStatusZero) {
  UserDefaults::Standard().Remove(BindIdentityService::kReAuthTipKey);
  IdentityBean bean;
  bean.username = "13800002020";
  bean.realName = "张三";
  bean.idCard = "110101199003074258";
  bean.phoneNum = "13800002020";
  bean.phoneActiveKey = "000000";
  const BindIdCardCallBackBean result = BindIdentityService().BindIdentity(bean);
  EXPECT_FALSE(result.checkBool);
  EXPECT_EQ(result.status, "0");
  EXPECT_EQ(world_.notice->Toasts(), (Toasts{{"验证码错误", 2.0}}));
  const auto tracked = analytics_.Calls("track");
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0].arguments["event"], "certification_result");
  EXPECT_EQ(tracked[0].arguments["properties"]["if_sucess"], false);
  EXPECT_EQ(tracked[0].arguments["properties"]["false_reason"], "验证码错误");
  // The result's text: three members, absent ones as empty texts, compact.
  const std::string empty = BindIdCardCallBackBean().CreatebindIdCardCallBackJson();
  EXPECT_EQ(Value::parse(empty), (Value{{"status", ""}, {"message", ""}, {"adult", ""}}));
  EXPECT_EQ(empty.find(' '), std::string::npos);
  EXPECT_EQ(Value::parse(result.CreatebindIdCardCallBackJson()),
            (Value{{"status", "0"}, {"message", ""}, {"adult", ""}}));
}

}  // namespace
}  // namespace accountsdk
