// The login result record: its 31-member JSON, the reply texts it takes, the member number's
// test prefix and the mapper's names.

#include "accountsdk/foundation/stores/login_call_back_bean.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

const std::vector<std::string> kMembers = {
    "openKey",      "payToken", "userId",      "userKey",     "pf",         "pfKey",       "status",
    "type",         "memo",     "sessionId",   "sessionType", "statusCode", "token",       "bind",
    "nickName",     "userName", "game",        "channelNo",   "serverId",   "warnEndDate", "adult",
    "realNameAuth", "isGuest",  "age",         "destroyTip",  "isSetPwd",   "usableTime",  "tip",
    "isCodeLogin",  "zunid",    "guestUpgrade"};

TEST(LoginCallBackBeanTest, AFreshRecordGivesThirtyOneEmptyTexts) {
  const Value json = Value::parse(LoginCallBackBean().CreateJson());
  ASSERT_EQ(json.size(), static_cast<std::size_t>(LoginCallBackBean::kJsonMembers));
  std::vector<std::string> names;
  for (const auto& [name, value] : json.items()) {
    names.push_back(name);
    EXPECT_EQ(value, "") << name;
  }
  EXPECT_EQ(names, kMembers);
  EXPECT_EQ(LoginCallBackBean().CreateJson().find(' '), std::string::npos);
}

TEST(LoginCallBackBeanTest, ALoginResultCarriesItsValuesButNeverTheUserNameOrPassword) {
  LoginCallBackBean result;
  result.status = "1";
  result.checkBool = true;
  result.userId = "10086";
  result.userName = "13800000000";
  result.userpwd = Secret("0a1b");
  result.cookie = Secret("c00k");
  result.token = Secret("tk");
  result.realAuthType = "1";
  result.age = Value("18");
  const Value json = result.CreateJsonValue();
  EXPECT_EQ(json["userName"], "");
  EXPECT_EQ(json["userId"], "10086");
  EXPECT_EQ(json["token"], "tk");
  EXPECT_EQ(json["realNameAuth"], "1");
  EXPECT_EQ(json["age"], "18");
  EXPECT_FALSE(json.contains("userpwd"));
  EXPECT_FALSE(json.contains("cookie"));
  EXPECT_FALSE(json.contains("checkBool"));
  EXPECT_EQ(fmt::format("{}", *result.token), "***");
}

TEST(LoginCallBackBeanTest, AMissingReplyMemberReadsNullAsText) {
  const Value reply = {
      {"sid", 10086}, {"token", "t"}, {"adult", true}, {"tip", nullptr}, {"list", {1, 2}}};
  struct Case {
    const char* member;
    const char* text;
  };
  const std::vector<Case> cases = {{"sid", "10086"},  {"token", "t"},    {"adult", "1"},
                                   {"tip", "<null>"}, {"list", "[1,2]"}, {"usableTime", "(null)"}};
  for (const auto& c : cases) EXPECT_EQ(ReplyText::Format(reply, c.member), c.text) << c.member;
  EXPECT_EQ(ReplyText::Format(Value("not an object"), "sid"), "(null)");

  LoginCallBackBean result;
  result.usableTime = ReplyText::Format(reply, "usableTime");
  EXPECT_EQ(result.CreateJsonValue()["usableTime"], "(null)");
}

TEST(LoginCallBackBeanTest, TheMemberNumberLosesEveryTestPrefixInOnePass) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"test_12345", "12345"},
      {"12345", "12345"},
      {"test_test_1", "1"},
      {"a_test_b", "a_b"},
      {"test", "test"},
      {"", ""},
      // One pass, as a replace-all: the letters left around a removed "test_" stay.
      {"testest_t_x", "test_x"},
      {"test_test_", ""}};
  for (const auto& [given, kept] : cases) {
    LoginCallBackBean result;
    result.SetZunid(given);
    EXPECT_EQ(result.zunid, kept) << given;
  }
  const auto mapped = LoginCallBackBean::MjObjectWithKeyValues(Value{{"zunid", "test_9"}});
  EXPECT_EQ(mapped.CreateJsonValue()["zunid"], "9");
  const auto spelledAgain =
      LoginCallBackBean::MjObjectWithKeyValues(std::string_view(R"({"zunid":"testest_t_x"})"));
  EXPECT_EQ(spelledAgain.CreateJsonValue()["zunid"], "test_x");
}

TEST(LoginCallBackBeanTest, TheMapperTakesSidAndUsernameUnderTheirRecordNames) {
  const Value reply = {{"sid", "10086"}, {"username", "p1"},   {"userId", "ignored"},
                       {"status", 1},    {"checkBool", "YES"}, {"realAuthType", "1"},
                       {"age", 20},      {"token", "tk"},      {"realNameAuth", "ignored"}};
  const auto bean = LoginCallBackBean::MjObjectWithKeyValues(reply);
  EXPECT_EQ(bean.userId, "10086");
  EXPECT_EQ(bean.userName, "p1");
  EXPECT_EQ(bean.status, "1");
  EXPECT_TRUE(bean.checkBool);
  EXPECT_EQ(bean.realAuthType, "1");
  EXPECT_EQ(bean.age, Value("20"));
  EXPECT_EQ(bean.token->Reveal(), "tk");
  // The listed games keep the reply's type for the age.
  const auto kept = LoginCallBackBean::MjObjectWithKeyValues(reply, true);
  EXPECT_EQ(kept.CreateJsonValue()["age"], 20);
  // What is no object gives a fresh record.
  EXPECT_EQ(LoginCallBackBean::MjObjectWithKeyValues(std::string_view("[1]")).CreateJson(),
            LoginCallBackBean().CreateJson());
  EXPECT_FALSE(LoginCallBackBean::MjObjectWithKeyValues(std::string_view("{bad")).status);
}

TEST(LoginCallBackBeanTest, ALogoutResultHasOnlyItsFourValues) {
  LoginCallBackBean logout;
  logout.status = "1";
  logout.memo = "账户退出成功！";
  logout.game = "kestrom";
  logout.channelNo = "11";
  const Value json = logout.CreateJsonValue();
  for (const auto& [name, value] : json.items()) {
    if (name == "status") {
      EXPECT_EQ(value, "1");
    } else if (name == "memo") {
      EXPECT_EQ(value, "账户退出成功！");
    } else if (name == "game") {
      EXPECT_EQ(value, "kestrom");
    } else if (name == "channelNo") {
      EXPECT_EQ(value, "11");
    } else {
      EXPECT_EQ(value, "") << name;
    }
  }
}

}  // namespace
}  // namespace accountsdk
