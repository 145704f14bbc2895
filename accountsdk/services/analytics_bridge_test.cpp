// The analytics bridge against the recording analytics client and the local server: the event
// catalogue's properties, the online switch, the hashed identity and the direct charge post.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/vendors/registry.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

struct AnalyticsBridgeTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  platform::vendors::RecordingAnalyticsClient client;
  void SetUp() override {
    server.ApplySettings();
    platform::vendors::Registry::Get().InstallForTesting(&client);
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
    SetSwitch("1");
  }
  void TearDown() override {
    platform::phone::MainRunLoop::Shared().Quiesce(10);
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::AnalyticsClient*>(nullptr));
    QVSDKConfigManager::ResetForTesting();
  }
  static void SetSwitch(const char* value) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [value](QVSDKConfigModel& c) { c.isReportTALog = value; });
  }
  static QVThinkingDataManage& TA() { return QVThinkingDataManage::ShareInstance(); }
  static void Store(const char* key, Value value) {
    UserDefaultManage::ShareInstance().SetValue(value, key);
  }
  static Value Short() {
    return {{"game_code", QuorvelSDK::GetQuorvelGame().value()},
            {"channel_name", QuorvelSDK::GetChannelNo().value()}};
  }
  static Value Common() {
    Value v{{"version", "Ver.3.0.3"}};
    v.update(Short());
    return v;
  }
  static Value With(Value base, const Value& more) {
    base.update(more);
    return base;
  }
  // The one event tracked since the last clear: {"event", "properties"}, or null.
  Value Tracked() {
    const auto calls = client.Calls("track");
    client.ClearCalls();
    return calls.size() == 1 ? calls[0].arguments : Value();
  }
};

TEST_F(AnalyticsBridgeTest, EachEventCarriesItsNameAndProperties) {
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* event;
    Value properties;
  };
  const auto c = Common();
  const auto s = Short();
  Store(QVThinkingDataManage::kOrderKey, "QV-ORDER-1");
  const std::vector<Case> cases = {
      {"login failed", [] { TA().LoginWithEventType(6, "wrong password"); }, "login",
       With(c, {{"login_action", 6}, {"login_fail_reason", "wrong password"}})},
      {"login failed, no reason", [] { TA().LoginWithEventType(6, ""); }, "login",
       With(c, {{"login_action", 6}})},
      {"login succeeded, reason ignored", [] { TA().LoginWithEventType(5, "x"); }, "login",
       With(c, {{"login_action", 5}})},
      {"guest upgrade failed", [] { TA().VisitorWithEventType(4, "taken"); }, "guest",
       With(c, {{"guest_action", 4}, {"guest_fail_reason", "taken"}})},
      {"guest next, reason ignored", [] { TA().VisitorWithEventType(2, "x"); }, "guest",
       With(c, {{"guest_action", 2}})},
      {"passcode set failed", [] { TA().PasscodeWithEventType(8, "weak"); }, "passcode",
       With(c, {{"passcode_action", 8}, {"passcode_fail_reason", "weak"}})},
      {"help", [] { TA().CustomerWithEventType(8); }, "help_service",
       With(c, {{"help_service_action", 8}})},
      {"risk", [] { TA().RiskWithEventType(1); }, "risk_remind",
       With(c, {{"risk_remind_action", 1}})},
      {"login window", [] { TA().OpenLoginWindow(); }, "open_login_window", s},
      {"certification window", [] { TA().OpenCertificationWindow(); }, "open_certification_window",
       s},
      {"certification code", [] { TA().ClickCertificationMessage(); },
       "click_certification_message", s},
      {"certified, reason ignored", [] { TA().RealNameCertificationResult(true, "x"); },
       "certification_result", With(s, {{"if_sucess", true}})},
      {"certification failed", [] { TA().RealNameCertificationResult(false, "bad id"); },
       "certification_result", With(s, {{"if_sucess", false}, {"false_reason", "bad id"}})},
      {"charge shown", [] { TA().RechargeWithEventType(1, ""); }, "charge",
       With(c, {{"charge_action", 1}})},
      {"charge started", [] { TA().RechargeWithEventType(2, "x"); }, "charge",
       With(c, {{"charge_action", 2}})},
      {"charge done, no money stored", [] { TA().RechargeWithEventType(3, ""); }, "charge",
       With(c, {{"charge_action", 3}, {"order_id", "QV-ORDER-1"}})},
      {"charge done",
       [] {
         Store(QVThinkingDataManage::kMoneyKey, "6.00");
         TA().RechargeWithEventType(3, "");
       },
       "charge",
       With(c, {{"charge_action", 3},
                {"order_id", "QV-ORDER-1"},
                {"price", "6.00"},
                {"charge_channel", "苹果"}})},
      {"charge done, empty money",
       [] {
         Store(QVThinkingDataManage::kMoneyKey, "");
         TA().RechargeWithEventType(3, "");
       },
       "charge", With(c, {{"charge_action", 3}, {"order_id", "QV-ORDER-1"}})},
      {"charge failed, no order",
       [] {
         UserDefaultManage::ShareInstance().RemoveValueForKey(QVThinkingDataManage::kOrderKey);
         TA().RechargeWithEventType(4, "cancelled");
       },
       "charge",
       With(c, {{"charge_action", 4},
                {"order_id", "NOQUORVELNO"},
                {"charge_fail_reason", "cancelled"}})},
      {"free event",
       [] { TA().CustomTAWithEventName("level_up", R"({"level":3})"); },
       "level_up",
       {{"level", 3}}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    client.ClearCalls();
    k.send();
    const Value tracked = Tracked();
    ASSERT_FALSE(tracked.is_null());
    EXPECT_EQ(tracked["event"], k.event);
    EXPECT_EQ(tracked["properties"], k.properties);
  }
  TA().CustomTAWithEventName("level_up", "{not json");
  TA().CustomTAWithEventName("level_up", "");
  EXPECT_TRUE(client.Calls("track").empty());
}

TEST_F(AnalyticsBridgeTest, TheSwitchGatesTheClientButNotItsStart) {
  SetSwitch("0");
  TA().InitSDK();
  TA().LoginWithEventType(5, "");
  TA().SetUserWithAccountID("10001", "player");
  TA().Logout();
  std::vector<std::string> operations;
  for (const auto& call : client.Calls()) operations.push_back(call.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"version", "start"}));
  EXPECT_EQ(client.Calls("start")[0].arguments["url"], server.BaseUrl("attrib") + "ta");

  SetSwitch("1");
  client.ClearCalls();
  TA().Logout();
  EXPECT_EQ(client.Calls("logout").size(), 1u);
}

TEST_F(AnalyticsBridgeTest, TheIdentityCarriesTheSaltedDigestOfTheNameNeverTheName) {
  TA().SetUserWithAccountID("10001", "player7");
  ASSERT_EQ(client.Calls("login").size(), 1u);
  EXPECT_EQ(client.Calls("login")[0].arguments, "10001");
  const auto sets = client.Calls("userSet");
  ASSERT_EQ(sets.size(), 1u);
  const Value user = sets[0].arguments;
  const std::string salt =
      platform::phone::Settings::Get().String("sdk.analytics_username_salt", "");
  ASSERT_FALSE(salt.empty());
  EXPECT_EQ(user["username"], MD5::EncryptUseMDfive("player7" + salt));
  EXPECT_EQ(user.dump().find("player7"), std::string::npos);
  EXPECT_EQ(user["version"], "Ver.3.0.3");
  EXPECT_EQ(user["game_code"], QuorvelSDK::GetQuorvelGame().value());
  EXPECT_TRUE(std::regex_match(user["last_login"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3})")));
}

TEST_F(AnalyticsBridgeTest, TheStoreCurrencyEventIsPostedToTheReceiverEvenWithTheSwitchOff) {
  SetSwitch("0");
  server.On("attrib", "ta/sync_data", {.json = Value{{"code", 0}, {"msg", ""}}});
  LoginBean bean;
  bean.username = "player";
  bean.userid = "20002";
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  sdk.facade.macAnswer = "MAC-1";
  Store(QVThinkingDataManage::kMoneyKey, "30");

  TA().CurrencyEvent("CNY", "CN");
  ASSERT_TRUE(server.WaitForRequests("attrib", "ta/sync_data", 1));
  const auto request = server.Requests("attrib", "ta/sync_data")[0];
  EXPECT_TRUE(request.tls);
  EXPECT_EQ(request.fields["appid"],
            platform::phone::Settings::Get().String("sdk.analytics_app_id", ""));
  const std::string data = request.fields["data"].get<std::string>();
  EXPECT_EQ(data.find_first_of("\n\t\r"), std::string::npos);
  const Value event = Value::parse(data);
  EXPECT_EQ(event["#type"], "track");
  EXPECT_EQ(event["#event_name"], "charge");
  EXPECT_EQ(event["#distinct_id"], "MAC-1");
  EXPECT_EQ(event["#account_id"], "20002");
  EXPECT_TRUE(std::regex_match(event["#time"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
  EXPECT_EQ(event["properties"], With(Common(), {{"charge_action", 5},
                                                 {"order_id", "NOQUORVELNO"},
                                                 {"currency", "CNY"},
                                                 {"countryCode", "CN"},
                                                 {"price", "30"}}));
  EXPECT_TRUE(client.Calls("track").empty());
  server.ExpectNoProblems();
}

TEST_F(AnalyticsBridgeTest, WithoutAStoredAccountTheEventHasNoAccountId) {
  server.On("attrib", "ta/sync_data", {.status = 500});
  TA().CurrencyEvent("USD", "US");
  ASSERT_TRUE(server.WaitForRequests("attrib", "ta/sync_data", 1));
  const Value event =
      Value::parse(server.Requests("attrib", "ta/sync_data")[0].fields["data"].get<std::string>());
  EXPECT_FALSE(event.contains("#account_id"));
  EXPECT_EQ(event["properties"]["order_id"], "NOQUORVELNO");
  EXPECT_FALSE(event["properties"].contains("price"));
}

}  // namespace
}  // namespace accountsdk
