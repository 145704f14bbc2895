// The vendor stand-ins: recorded calls, scripted answers over settings, the registry's
// installed clients.

#include "platform/vendors/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::vendors {
namespace {

using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

TEST(VendorStandInTest, CallsAreRecordedInOrderWithTheirThread) {
  phone_support::PhoneTestEnvironment env;
  RecordingAnalyticsClient analytics;
  analytics.Start("0123456789abcdef0123456789abcdef", "https://receiver.svc.test:19083");
  platform::phone::DispatchQueue::Global().Async([&] { analytics.Track("login", {{"a", 1}}); });
  platform::phone::MainRunLoop::Shared().Quiesce();
  const auto calls = analytics.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].operation, "start");
  EXPECT_EQ(calls[0].arguments["appId"], "***");  // the key never reaches a record
  EXPECT_TRUE(calls[0].onMainThread);
  EXPECT_EQ(calls[1].arguments, (Value{{"event", "login"}, {"properties", {{"a", 1}}}}));
  EXPECT_FALSE(calls[1].onMainThread);
}

TEST(VendorStandInTest, ScriptsAnswerFirstThenSettingsThenTheDefault) {
  phone_support::PhoneTestEnvironment env(
      Value({{"vendors", {{"attribution", {{"makePurchaseEvent", false}}}}}}));
  RecordingAttributionClient attribution;
  attribution.Script("makePurchaseEvent", true);
  EXPECT_TRUE(attribution.MakePurchaseEvent());
  EXPECT_FALSE(attribution.MakePurchaseEvent());  // the setting
  env.SetSettings(Value::object());
  EXPECT_TRUE(attribution.MakePurchaseEvent());  // the default

  RecordingSubstituteIdGenerator ids;
  const std::string a = ids.Generate({{"model", "iPhone12,1"}});
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(ids.Generate({{"model", "iPhone12,1"}}), a);
  EXPECT_NE(ids.Generate({{"model", "iPhone13,1"}}), a);
  ids.Script("generate", "SCRIPTED");
  EXPECT_EQ(ids.Generate(nullptr), "SCRIPTED");
}

TEST(VendorStandInTest, TheRegistryHandsOutTheInstalledClientElseItsOwn) {
  RecordingAnalyticsClient mine;
  AnalyticsClient& builtIn = Registry::Get().Analytics();
  EXPECT_NE(&builtIn, static_cast<AnalyticsClient*>(&mine));
  Registry::Get().InstallForTesting(&mine);
  EXPECT_EQ(&Registry::Get().Analytics(), static_cast<AnalyticsClient*>(&mine));
  Registry::Get().InstallForTesting(static_cast<AnalyticsClient*>(nullptr));
  EXPECT_EQ(&Registry::Get().Analytics(), &builtIn);
}

TEST(VendorStandInTest, TheRecordStaysBounded) {
  RecordingAnalyticsClient analytics;
  for (std::size_t i = 0; i < StandIn::kMaxCalls + 5; ++i) analytics.Login(std::to_string(i));
  const auto calls = analytics.Calls();
  ASSERT_EQ(calls.size(), StandIn::kMaxCalls);
  EXPECT_EQ(calls.front().arguments, "5");
}

}  // namespace
}  // namespace platform::vendors
