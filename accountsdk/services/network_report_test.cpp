// The network diagnosis report: its text from the device's facts and the stored trace, and its
// post to the log-monitor service.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// The value of a member of the report text, or nothing.
std::optional<std::string> Member(const std::string& text, const std::string& key) {
  const std::string head = "\"" + key + "\":\"";
  const auto at = text.find(head);
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + head.size();
  const auto end = text.find("\",\"", start);
  return text.substr(start, end == std::string::npos ? text.size() - start - 1 : end - start);
}

TEST(NetworkReportTest, TheTextFollowsTheFactsAndTheTrace) {
  LogmonitorManager::NetworkFacts wifi;
  wifi.netType = "WIFI";
  wifi.inner = "192.168.1.23";
  wifi.carrier = {"中国移动", "cn", "460", "00"};
  const Value trace = {{"checkId", "100001123"}, {"content", "1\t10.0.0.1\n2\t***"}};
  const std::string text = LogmonitorManager::ReportText(
      wifi, std::vector<std::string>{"203.0.113.7", "北京市"}, true, trace);
  EXPECT_TRUE(text.starts_with("\"reportId\":\"100001123\",\"phone\":")) << text;
  EXPECT_EQ(Member(text, "currentOuter"), "203.0.113.7");
  EXPECT_EQ(Member(text, "wifiInner"), "192.168.1.23");
  EXPECT_EQ(Member(text, "wifiOuter"), "203.0.113.7");
  EXPECT_EQ(Member(text, "address"), "北京市");
  EXPECT_EQ(Member(text, "countyCode"), "cn");
  EXPECT_EQ(Member(text, "traceRout"), "1\\t10.0.0.1\\n2\\t***");
  EXPECT_TRUE(text.ends_with("\"traceRout\":\"1\\t10.0.0.1\\n2\\t***\""));

  LogmonitorManager::NetworkFacts mobile;
  mobile.netType = "4G";
  mobile.inner = "10.1.2.3";
  const std::string noSim = LogmonitorManager::ReportText(mobile, std::nullopt, false, {});
  EXPECT_EQ(Member(noSim, "currentInner"), "10.1.2.3");
  EXPECT_EQ(Member(noSim, "wifiInner"), "N/A");
  EXPECT_EQ(Member(noSim, "wifiOuter"), "N/A");
  EXPECT_EQ(Member(noSim, "currentOuter"), "N/A");
  EXPECT_EQ(Member(noSim, "carrier"), "N/A");
  EXPECT_EQ(Member(noSim, "mcc"), "N/A");
  EXPECT_EQ(Member(noSim, "mnc"), "N/A");
  EXPECT_FALSE(Member(noSim, "countyCode"));
  EXPECT_EQ(Member(noSim, "dns"), "");
  EXPECT_EQ(Member(noSim, "traceRout"), "");

  const Value longTrace = {{"checkId", "1"}, {"content", std::string(70000, 'x')}};
  const std::string cut = LogmonitorManager::ReportText(mobile, std::nullopt, false, longTrace);
  EXPECT_EQ(Member(cut, "traceRout")->size(), LogmonitorManager::kMaxTraceCharacters);
  // Cut by characters, never inside one.
  const Value wideTrace = {{"checkId", "1"}, {"content", std::string(65534, 'x') + "敏感"}};
  const std::string wide = LogmonitorManager::ReportText(mobile, std::nullopt, false, wideTrace);
  EXPECT_EQ(*Member(wide, "traceRout"), std::string(65534, 'x') + "敏");
}

TEST(NetworkReportTest, TheReportIsPostedOnceTheOuterAddressIsKnown) {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  server.ApplySettings();
  platform::phone::UserDefaults::Standard().Set("QV_ISCHN", true);
  QVSDKConfigManager::ResetForTesting();
  QVSDKConfigManager::ShareInstance().ConfigFromCode();
  KeychainUtil::Save(LogmonitorManager::kCheckNetKey,
                     Value{{"checkId", "100001777"}, {"content", "1\t10.0.0.1\t\t1.00ms\t"}});

  for (const auto& [reply, expected] : std::vector<std::pair<Value, std::string>>{
           {Value{{"ret", "0"}}, "1"}, {Value{{"status", "success"}}, "0"}}) {
    SCOPED_TRACE(expected);
    server.On("logmonitor", "*qvreport", {.json = reply});
    std::mutex mutex;
    std::vector<std::string> results;
    platform::phone::Semaphore arrived;
    LogmonitorManager::ShareInstance().PostTracerouteLog([&](const std::string& r) {
      {
        std::lock_guard lock(mutex);
        results.push_back(Value::parse(r)["status"]);
      }
      arrived.Signal();
    });
    ASSERT_TRUE(arrived.Wait(10));
    MainRunLoop::Shared().Quiesce(5);
    std::lock_guard lock(mutex);
    EXPECT_EQ(results, std::vector<std::string>{expected});
  }
  const auto requests = server.Requests("logmonitor", "*qvreport");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path.find("api/"), std::string::npos);
  const std::string text = requests[0].fields.value("parm", "");
  EXPECT_EQ(Member(text, "reportId"), "100001777");
  EXPECT_EQ(Member(text, "currentOuter"), "203.0.113.7");
  EXPECT_EQ(Member(text, "traceRout"), "1\\t10.0.0.1\\t\\t1.00ms\\t");
  server.ExpectNoProblems();
  MainRunLoop::Shared().Quiesce(10);
  QVSDKConfigManager::ResetForTesting();
}

}  // namespace
}  // namespace accountsdk
