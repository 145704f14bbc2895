// The region decision: the stored flag, the SIM cards, the web-page probe; the IP and language
// locators' readings and the text tests.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/user_location_manger.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::NetworkConditions;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::ServiceServer;
namespace phone_support = platform::phone::testing_support;

// Counts the callbacks so that the tests can tell zero, one and two notifications apart. The count
// is atomic because a callback comes either on the thread that calls StartLocation or through the
// main queue.
class CountingDelegate : public QuorvelCallBackDelegate {
 public:
  std::atomic<int> located{0};
  bool DidLocateUserCallBack() override {
    ++located;
    return true;
  }
};

// Builds the telephony setting with one carrier per entry, each under its own 16-digit key: {"cn",
// "us"} gives keys ending in 0 and 1. An entry without a value becomes a carrier whose iso is
// null.
Value Sims(std::vector<std::optional<std::string>> countries) {
  Value providers = Value::object();
  int i = 0;
  for (const auto& iso : countries) {
    Value carrier = {{"name", "carrier"}, {"mcc", "460"}, {"mnc", "00"}};
    // Only iso differs between carriers. Since mcc stays 460 even for "us", the differing results
    // of the SIM cases show that the country code decides, not mcc.
    carrier["iso"] = iso ? Value(*iso) : Value();
    providers["000000010000000" + std::to_string(i++)] = carrier;
  }
  return {{"telephony", {{"providers", providers}}}};
}

struct RegionDecisionTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  ServiceServer server;
  CountingDelegate delegate;
  // The finder is one object for the whole process, so what a test sets on it would reach the next
  // test unless TearDown undoes it.
  UserLocationManger& finder = UserLocationManger::ShareInstance();
  void SetUp() override {
    server.ApplySettings();
    NetworkConditions::ResetForTesting();
    finder.SetDelegateCallback(&delegate);
  }
  // Lets the main loop settle first, so that notifications still queued find a live delegate. The
  // pointer is cleared after that because the delegate dies with the fixture while the finder
  // lives on.
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    finder.SetDelegateCallback(nullptr);
    NetworkConditions::ResetForTesting();
  }
  // Reads the store directly. IsCHN would not do here, as it starts a decision when nothing is
  // stored.
  std::optional<Value> Flag() { return UserDefaults::Standard().Get("QV_ISCHN"); }
  // A failed ASSERT inside this helper only leaves the helper, so the calling test goes on to its
  // own checks after a time-out.
  void WaitLocated(int n) {
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return delegate.located >= n; }, 10));
  }
};

TEST_F(RegionDecisionTest, AStoredFlagNotifiesAtOnceWithoutLookingFurther) {
  UserDefaults::Standard().Set("QV_ISCHN", false);
  // The SIM says mainland while the stored flag says overseas, so a finder that looked at the SIM
  // first would fail the IsCHN check below.
  platform::phone::Settings::Get().MergeForTesting(Sims({"cn"}));
  finder.StartLocation();
  EXPECT_EQ(delegate.located, 1);  // on the calling thread, before any pump
  EXPECT_FALSE(finder.IsCHN());
  EXPECT_EQ(server.AttemptCount("misc", "probe"), 0u);
}

TEST_F(RegionDecisionTest, SimCardsDecideWithoutAProbe) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> sims;
    bool chn;
  };
  // In this order: the test settings merge, so each case's SIMs cover the last one's.
  const std::vector<Case> cases = {
      {"CN", {"CN"}, true},
      {"us", {"us"}, false},
      {"cn and us", {"cn", "us"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With the previous case's flag still stored, StartLocation would notify at once and never
    // look at the new SIMs.
    UserDefaults::Standard().Remove("QV_ISCHN");
    // Without this reset the previous case's notification would already satisfy WaitLocated(1).
    delegate.located = 0;
    platform::phone::Settings::Get().MergeForTesting(Sims(c.sims));
    finder.StartLocation();
    WaitLocated(1);
    EXPECT_EQ(Flag(), Value(c.chn));
    EXPECT_EQ(finder.IsCHN(), c.chn);
  }
  // Covers all three cases together: none of them may have reached the probe page.
  EXPECT_EQ(server.AttemptCount("misc", "probe"), 0u);
}

TEST_F(RegionDecisionTest, WithoutASimTheProbeDecides) {
  struct Case {
    const char* name;
    std::optional<Reply> reply;  // nothing: the server's 200
    bool chn;
  };
  // Only status 200 means overseas. 204 is a success in HTTP terms and still gives the mainland,
  // as do a server error and a time-out.
  const std::vector<Case> cases = {
      {"200", std::nullopt, false},
      {"204", Reply{.status = 204}, true},
      {"500", Reply{.status = 500}, true},
      // With the time-outs scaled to a tenth, the 6 s become 600 ms.
      {"a stall past 6 s", Reply{.stallMs = 2000}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDefaults::Standard().Remove("QV_ISCHN");
    delegate.located = 0;
    platform::phone::Settings::Get().MergeForTesting(
        {{"telephony", {{"providers", Value::object()}}}});
    // Drops the reply scripted for the previous case, so that it cannot answer this one.
    server.ClearScripts();
    if (c.reply) server.On("misc", "probe", *c.reply);
    // Only the stalled case shortens the time-outs: its 2000 ms outlast the 600 ms limit. The
    // scale is written for every case because settings merge, and 1.0 has to replace an earlier
    // 0.1.
    const double scale = c.reply && c.reply->stallMs > 0 ? 0.1 : 1.0;
    platform::phone::Settings::Get().MergeForTesting({{"http", {{"timeout_scale", scale}}}});
    // Undecided, the answer is false while the probe runs.
    EXPECT_FALSE(finder.IsCHN());
    // The IsCHN call above started the probe itself; StartLocation is not needed here. The wait
    // ends when the probe's completion has stored the flag and the main queue has notified.
    WaitLocated(1);
    EXPECT_EQ(Flag(), Value(c.chn));
  }
}

TEST_F(RegionDecisionTest, WithoutSimOrNetworkNothingHappensUntilTheNetworkReturns) {
  platform::phone::Settings::Get().MergeForTesting(
      {{"telephony", {{"providers", Value::object()}}}});
  // No SIM and no network leaves JudgeCHNOrForeignWithSimCard nothing to do: it stores no flag,
  // sends no probe and notifies nobody.
  NetworkConditions::SetOffline();
  finder.StartLocation();
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(delegate.located, 0);
  EXPECT_FALSE(Flag());
  EXPECT_EQ(server.AttemptCount("misc", "probe"), 0u);
  NetworkConditions::ResetForTesting();
  // The finder does not retry by itself when the network comes back; a second call is what starts
  // the probe.
  finder.StartLocation();
  WaitLocated(1);
  // WaitLocated accepts one or more, so the loop is run on a little before checking that there was
  // exactly one notification.
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(delegate.located, 1);
  EXPECT_EQ(Flag(), Value(false));
  // Once stored, a later result notifies but changes nothing.
  finder.FinishLocateUser(true);
  WaitLocated(2);
  EXPECT_EQ(Flag(), Value(false));
}

TEST(RegionLocatorsTest, TheIpPageAndTheTextTests) {
  struct Case {
    const char* body;
    std::optional<bool> decision;
  };
  // Well-formed bodies end in a semicolon because DecideFromCityJson cuts off the last character
  // before parsing. The row with an empty cip gives nothing although its cname alone would mean
  // the mainland.
  const std::vector<Case> cases = {
      {R"(var returnCitySN = {"cip": "1.2.3.4", "cname": "广东省深圳市"};)", true},
      {R"(var returnCitySN = {"cip": "1.2.3.4", "cname": "香港特别行政区"};)", false},
      {R"(var returnCitySN = {"cip": "1.2.3.4", "cname": "国内未能识别的地区"};)", std::nullopt},
      {R"(var returnCitySN = {"cip": "1.2.3.4", "cname": "CHINA"};)", std::nullopt},
      {R"(var returnCitySN = {"cip": "1.2.3.4", "cname": "UNITED STATES"};)", false},
      {R"(var returnCitySN = {"cip": "", "cname": "广东省"};)", std::nullopt},
      {R"(var returnCitySN = not json;)", std::nullopt},
      {"<html>", std::nullopt},
      {"var returnCitySN = ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(UserLocationManger::DecideFromCityJson(c.body), c.decision);
  }
  // The scan has to pass three ASCII letters before it meets the Chinese character.
  EXPECT_TRUE(UserLocationManger::HasChinese("abc中"));
  EXPECT_FALSE(UserLocationManger::HasChinese("\u4E00"));  // the range is open at both ends
  EXPECT_FALSE(UserLocationManger::HasChinese(""));
  EXPECT_TRUE(UserLocationManger::IsChinese("中国"));
  EXPECT_FALSE(UserLocationManger::IsChinese("中国a"));
  // The empty text fails IsChinese but passes IsLetters below.
  EXPECT_FALSE(UserLocationManger::IsChinese(""));
  EXPECT_TRUE(UserLocationManger::IsLetters(""));
  EXPECT_TRUE(UserLocationManger::IsLetters("China"));
  EXPECT_FALSE(UserLocationManger::IsLetters("Chi na"));
}

TEST(RegionLocatorsTest, TheLanguageLocatorReadsThePreferredLanguage) {
  // Uses its own environment because the preferred language has to be set. The flag check below
  // depends on no flag being stored yet, as FinishLocateUser keeps an existing one.
  phone_support::PhoneTestEnvironment env(Value{{"locale", {{"preferred", {"zh-Hans-CN"}}}}});
  EXPECT_TRUE(UserLocationManger::ShareInstance().GetLocationFromLanguage());
  EXPECT_EQ(UserDefaults::Standard().Get("QV_ISCHN"), Value(true));
  // Lets the queued notification run while the environment still exists.
  MainRunLoop::Shared().Quiesce(5);
}

}  // namespace
}  // namespace accountsdk
