// The attribution-service bridge against the recording attribution client: the start sequence
// on both sides of system 14.5, the events' names and infos, and the purchase event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/services/kochava_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/vendors/registry.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Settings;
using platform::phone::TrackingAuthorization;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

struct KochavaBridgeTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  testing_support::RecordingSdk sdk;
  platform::vendors::RecordingAttributionClient client;
  void SetUp() override {
    platform::vendors::Registry::Get().InstallForTesting(&client);
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [](QVSDKConfigModel& c) { c.kochavaKey = "kogame-app-id"; });
  }
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::AttributionClient*>(nullptr));
    QVSDKConfigManager::ResetForTesting();
  }
  static KochavaManage& Bridge() { return KochavaManage::ShareInstance(); }
  std::vector<std::string> Operations() const {
    std::vector<std::string> out;
    for (const auto& c : client.Calls()) {
      out.push_back(c.operation + (c.arguments.is_null() ? "" : " " + c.arguments.dump()));
    }
    return out;
  }
};

TEST_F(KochavaBridgeTest, FromSystem14_5TheTrackingAnswerComesFirstThenTheStartAndTheOpenEvent) {
  struct Case {
    int answer;
    bool open;
  };
  for (const Case c :
       {Case{TrackingAuthorization::kAuthorized, true}, Case{TrackingAuthorization::kDenied, false},
        Case{TrackingAuthorization::kRestricted, false},
        Case{TrackingAuthorization::kNotDetermined, false}}) {
    SCOPED_TRACE(c.answer);
    Settings::Get().MergeForTesting(
        {{"device", {{"system_version", "15.0"}}}, {"tracking", {{"answer", c.answer}}}});
    client.ClearCalls();
    TrackingAuthorization::ResetForTesting();  // a fresh installation: not asked yet
    const auto requests = TrackingAuthorization::RequestCount();
    Bridge().RunStartSequence();
    MainRunLoop::Shared().AdvanceClock(0.9);
    EXPECT_EQ(TrackingAuthorization::RequestCount(), requests);  // a second after the start
    MainRunLoop::Shared().AdvanceClock(0.2);
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return client.Calls().size() == 3; }));
    EXPECT_EQ(TrackingAuthorization::RequestCount(), requests + 1);
    EXPECT_EQ(Operations(),
              (std::vector<std::string>{
                  std::string("setTrackingTransparencyEnabled ") + (c.open ? "true" : "false"),
                  "start \"kogame-app-id\"", R"(sendCustomEvent {"name":"Open","info":"Open"})"}));
  }
}

TEST_F(KochavaBridgeTest, BelowSystem14_5TheClientStartsAtOnceWithoutATrackingRequest) {
  Settings::Get().MergeForTesting({{"device", {{"system_version", "14.4"}}}});
  const auto requests = TrackingAuthorization::RequestCount();
  Bridge().RunStartSequence();
  EXPECT_EQ(Operations(),
            (std::vector<std::string>{"start \"kogame-app-id\"",
                                      R"(sendCustomEvent {"name":"Open","info":"Open"})"}));
  MainRunLoop::Shared().AdvanceClock(2);
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(TrackingAuthorization::RequestCount(), requests);
  EXPECT_EQ(client.Calls().size(), 2u);
}

TEST_F(KochavaBridgeTest, EventsCarryTheirNamesAndInfos) {
  Bridge().InstallEvent();
  Bridge().LoginEvent("10001");
  Bridge().RegisterEvent("10002");
  Bridge().CustomEventName("level", "3");
  Bridge().CustomEventNameInfoDict("stage", Value{{"n", 4}});
  EXPECT_EQ(Operations(), (std::vector<std::string>{
                              R"(sendCustomEvent {"name":"Install","info":"Install"})",
                              R"(sendCustomEvent {"name":"Login","info":"userId:10001"})",
                              R"(sendCustomEvent {"name":"Register","info":"userId:10002"})",
                              R"(sendCustomEvent {"name":"level","info":"3"})",
                              R"(sendCustomEvent {"name":"stage","info":{"n":4}})"}));
}

TEST_F(KochavaBridgeTest, APurchaseIsOneStandardEventWithMissingValuesEmpty) {
  Bridge().PurchEvent(Value{{"price", "6.00"}, {"currency", "CNY"}});
  auto sent = client.Calls("send");
  ASSERT_EQ(sent.size(), 1u);
  Value event = sent[0].arguments;
  EXPECT_GT(event["date"].get<double>(), 1.6e9);
  event.erase("date");
  EXPECT_EQ(event, (Value{{"name", "Purchase"},
                          {"price", "6.00"},
                          {"orderId", ""},
                          {"currency", "CNY"},
                          {"quantity", 1.0}}));

  // The game of the setting always buys in US dollars.
  Settings::Get().MergeForTesting(
      {{"sdk", {{"usd_purchase_game", QuorvelSDK::GetQuorvelGame().value()}}}});
  Bridge().PurchEvent(Value{{"price", "6.00"}, {"orderId", "A1"}, {"currency", "CNY"}});
  sent = client.Calls("send");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].arguments["currency"], "USD");
  EXPECT_EQ(sent[1].arguments["orderId"], "A1");

  // A client that makes no purchase event sends nothing.
  client.Script("makePurchaseEvent", nullptr);
  Bridge().PurchEvent(Value::object());
  EXPECT_EQ(client.Calls("send").size(), 2u);
}

}  // namespace
}  // namespace accountsdk
