// The phone request record: the phone text, the code requests of every kind against the
// service's reading of them, the binding sets and the captcha query.

#include "accountsdk/foundation/stores/phone_bean.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

TEST(PhoneBeanTest, OtherCallingCodesAreWrittenInParentheses) {
  struct Case {
    std::optional<std::string> area;
    const char* number;
    const char* phone;
  };
  const std::vector<Case> cases = {{"+852", "12345678", "(852)12345678"},
                                   {"+86", "13800000000", "13800000000"},
                                   {std::nullopt, "13800000000", "13800000000"},
                                   {"", "13800000000", "13800000000"},
                                   {"+1", "+5550100", "(1)5550100"}};
  for (const auto& c : cases) {
    EXPECT_EQ(PhoneBean::PhoneFor(c.area, c.number), c.phone) << c.area.value_or("absent");
  }
}

TEST(PhoneBeanTest, EveryCodeKindIsAcceptedAtItsAddress) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  phone_support::ServiceServer server;
  struct Case {
    const char* kind;
    const char* address;
  };
  const std::vector<Case> cases = {
      {"LOGIN_MT", "aes/message/send_phone_code"},
      {"LOGIN_OVERSEA", "aes/message/send_oversea_code"},
      {"REGISTER_DYNAMIC", "aes/message/send_phone_code"},
      {"REG_OVERSEA", "aes/message/send_oversea_code"},
      {"GUEST_UPGRADE", "aes/message/send_phone_code"},
      {"UPGRADE_OVERSEA", "aes/message/send_oversea_code"},
      {"BIND", "aes/message/send_phone_code"},
      {"BIND_PHONE_OVERSEA", "aes/message/send_oversea_code"},
      {"BIND_ID_CARD", "aes/message/send_phone_code"},
      {"BIND_ID_CARD", "aes/message/send_oversea_code"},
      {"BIND_ID_CARD_DYNAMIC", "aes/message/send_phone_code"},
      {"BIND_ID_CARD_OVERSEA", "aes/message/send_oversea_code"},
      {"PWD_BACK", "aes/message/send_phone_code"},
      {"PWD_BACK_OVERSEA", "aes/message/send_oversea_code"},
  };
  PhoneBean bean;
  bean.phone = "13800000000";
  bean.username = "player1";
  bean.timestamp = "1709308799";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + c.address);
    const Value set = bean.CreateGetCodeParams(c.kind, std::string("kestrom"));
    const auto v = server.Verify(c.address, set.dump());
    EXPECT_EQ(v.record, "SMS-code request");
    EXPECT_THAT(v.problems, ::testing::IsEmpty());
    const bool toAccount =
        std::string(c.kind) == "GUEST_UPGRADE" || std::string(c.kind) == "UPGRADE_OVERSEA";
    EXPECT_EQ(set.size(), toAccount ? 5u : 4u);
    EXPECT_EQ(set["phone"], toAccount ? "" : "13800000000");
    EXPECT_EQ(set["type"], c.kind);
    if (toAccount) {
      EXPECT_EQ(set["game"], "kestrom");
    }
  }
  // A mainland kind at the overseas address is refused.
  EXPECT_FALSE(server
                   .Verify("aes/message/send_oversea_code",
                           bean.CreateGetCodeParams("LOGIN_MT", std::nullopt).dump())
                   .problems.empty());
}

TEST(PhoneBeanTest, ALoginCodeCarriesExactlyItsFourMembersAndAbsentOnesAreLeftOut) {
  PhoneBean bean;
  bean.phone = "(852)12345678";
  bean.username = "";
  bean.timestamp = "1709308799";
  EXPECT_EQ(bean.CreateGetCodeParams("LOGIN_OVERSEA", std::string("kestrom")),
            (Value{{"phone", "(852)12345678"},
                   {"username", ""},
                   {"type", "LOGIN_OVERSEA"},
                   {"timestamp", "1709308799"}}));
  bean.username.reset();
  EXPECT_FALSE(bean.CreateGetCodeParams("LOGIN_MT", std::nullopt).contains("username"));
  EXPECT_EQ(bean.CreateGetPhoneBindParams(), Value::object());
  bean.username = "player1";
  bean.phoneActiveKey = Secret("4321");
  EXPECT_EQ(bean.CreateBindPhoneParams(),
            (Value{{"username", "player1"}, {"phone", "(852)12345678"}, {"code", "4321"}}));
}

TEST(PhoneBeanTest, TheCaptchaQueryFollowsTheModeAndEscapesItsValues) {
  PhoneBean image;
  image.captchaMode = "0";
  EXPECT_EQ(image.CaptchaQuery(), "");
  image.SetCaptchaResult(Value{
      {"_qvcaptcha_mode", 1}, {"_qvcaptcha_captchaCode", "ab12"}, {"_qvcaptcha_captchaId", 77}});
  EXPECT_EQ(image.captchaMode, "1");
  EXPECT_EQ(image.CaptchaQuery(), "?captchaCode=ab12&captchaId=77");
  image.captchaCode = "a&b=c d";
  EXPECT_EQ(image.CaptchaQuery(), "?captchaCode=a%26b%3Dc%20d&captchaId=77");

  PhoneBean behaviour;
  behaviour.SetCaptchaResult(Value{{"_qvcaptcha_mode", 2},
                                   {"_qvcaptcha_sessionId", "s1"},
                                   {"_qvcaptcha_sig", "g+/="},
                                   {"_qvcaptcha_token", "t1"},
                                   {"_qvcaptcha_sys", "ios"},
                                   {"_qvcaptcha_scene", "reg"},
                                   {"_qvcaptcha_captchaId", "c1"}});
  EXPECT_EQ(behaviour.captchaMode, "2");
  EXPECT_EQ(behaviour.CaptchaQuery(),
            "?_qvcaptcha_sessionId=s1&_qvcaptcha_sig=g%2B%2F%3D&_qvcaptcha_token=t1"
            "&_qvcaptcha_sys=ios&_qvcaptcha_scene=reg&_qvcaptcha_captchaId=c1"
            "&_qvcaptcha_captchaCode=%28null%29");
}

}  // namespace
}  // namespace accountsdk
