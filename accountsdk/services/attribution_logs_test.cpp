// The attribution logs over the local server: each payload's request and sign, the kept
// payloads and their flags and markers, the registration dictionary, and the logs that keep
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/services/services_reports.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/eventually.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Eventually;
using platform::phone::testing_support::Reply;
namespace phone_support = platform::phone::testing_support;

std::optional<std::string> KeptText(const char* key) {
  const auto v = KeychainUtil::Load(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool Flagged(const char* key) {
  return UserDefaultManage::ShareInstance().GetValueForKey(key).has_value();
}

struct AttributionLogTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  void SetUp() override {
    server.ApplySettings();
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
  }
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  static ADLogManage& Logs() { return ADLogManage::ShareInstance(); }
  void SignIn(const std::string& userid) {
    LoginBean bean;
    bean.username = "player";
    bean.userid = userid;
    ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  }
  std::vector<phone_support::RecordedRequest> Wait(const char* path, std::size_t count) {
    EXPECT_TRUE(server.WaitForRequests("logmonitor", path, count)) << path;
    return server.Requests("logmonitor", path);
  }
  static std::vector<std::string> Names(const Value& object) {
    std::vector<std::string> names;
    for (const auto& [k, v] : object.items()) names.push_back(k);
    return names;
  }
};

TEST_F(AttributionLogTest, EachLogGoesToItsPathWithItsFieldsAndASignTheServerAccepts) {
  struct Case {
    const char* path;
    std::function<void()> send;
    std::vector<std::string> fields;
  };
  const std::vector<std::string> error = {"gameType", "gameCode",   "sign",  "createDate",
                                          "channel",  "terminInfo", "imei",  "imeiMd5",
                                          "error",    "sidfa",      "osVer", "mac"};
  const std::vector<Case> cases = {
      {"*sdk_log!addActivateLog.action",
       [] { Logs().PostActiveLog(1); },
       {"gameType", "gameCode", "sign", "createDate", "channel", "terminInfo", "imei", "imeiMd5",
        "mac", "sidfa", "ua", "osVer", "sysBootTime", "ram", "disk"}},
      {"*sdk_log!addRegisterLog.action",
       [] { Logs().PostRegisterLog(1); },
       {"gameType", "gameCode", "accountName", "sign", "createDate", "channel", "terminInfo",
        "imei", "mac", "sidfa", "ua", "osVer", "sysBootTime", "ram", "disk"}},
      {"*sdk_log!addScreenLog.action", [] { Logs().PostMacErrorLog(); }, error},
      {"*sdk_log!addScreenLog.action", [] { Logs().PostADErrorLog("attribution refused"); }, error},
      {"*sdk_log!addScreenLog.action",
       [] { Logs().PostBatteryLog("80,79,78,77,76"); },
       {"type", "gameType", "gameCode", "sign", "createDate", "channel", "terminInfo", "imei",
        "imeiMd5", "error", "battery", "sidfa", "osVer", "mac"}},
      {"*log_report!gdprAgreeLog.action",
       [] { Logs().PostGDPRLog(1, "2"); },
       {"gameCode", "channel", "account", "node", "version", "updateTime", "sign"}},
  };
  std::size_t screens = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t before = server.Requests("logmonitor", c.path).size();
    c.send();
    const auto requests = Wait(c.path, before + 1);
    ASSERT_EQ(requests.size(), before + 1);
    const Value params = requests.back().fields.value("params", Value::object());
    EXPECT_EQ(Names(params), c.fields);
    if (std::string(c.path).find("Screen") != std::string::npos) ++screens;
  }
  const auto screenLogs = server.Requests("logmonitor", "*sdk_log!addScreenLog.action");
  ASSERT_EQ(screenLogs.size(), screens);
  EXPECT_EQ(screenLogs[0].fields["params"].value("error", ""), ADLogManage::kMacError);
  EXPECT_EQ(screenLogs[1].fields["params"].value("error", ""), "attribution refused");
  EXPECT_EQ(screenLogs[2].fields["params"].value("battery", ""), "80,79,78,77,76");
  const auto consent = server.Requests("logmonitor", "*log_report!gdprAgreeLog.action");
  EXPECT_EQ(consent[0].fields["params"].value("node", ""), "2");
  EXPECT_EQ(consent[0].fields["params"].value("account", ""), "null");  // no mainland account
  server.ExpectNoProblems();
}

TEST_F(AttributionLogTest, AFailedConsentLogIsKeptFlaggedAndSentAgainExactly) {
  server.On("logmonitor", "*log_report!gdprAgreeLog.action", {.status = 500});
  Logs().PostGDPRLog(1, "1");
  ASSERT_TRUE(Eventually([] { return Flagged(ADLogManage::kConsentFail); }));
  const auto kept = KeptText(ADLogManage::kConsentParams);
  ASSERT_TRUE(kept);

  // A reply that is JSON counts as delivered, whatever it says.
  server.On("logmonitor", "*log_report!gdprAgreeLog.action",
            {.json = Value{{"status", "fail"}, {"message", "no"}}});
  Logs().PostGDPRLog(0, "");
  const auto requests = Wait("*log_report!gdprAgreeLog.action", 2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].fields.value("params", Value()).dump(2), *kept);
  // The success marker is the bookkeeping's last step.
  ASSERT_TRUE(Eventually([] { return KeptText(ADLogManage::kConsentDone) == "1"; }));
  EXPECT_FALSE(Flagged(ADLogManage::kConsentFail));
  EXPECT_FALSE(KeptText(ADLogManage::kConsentParams));
}

TEST_F(AttributionLogTest, AKeptPayloadStaysUntilAPostOfItArrives) {
  // Deleting it before the post would lose it to a post that fails or never ends.
  server.On("logmonitor", "*sdk_log!addActivateLog.action", {.status = 503});
  Logs().PostActiveLog(1);
  ASSERT_TRUE(Eventually([] { return Flagged(ADLogManage::kActiveFail); }));
  const auto kept = KeptText(ADLogManage::kActiveParams);
  ASSERT_TRUE(kept);

  server.On("logmonitor", "*sdk_log!addActivateLog.action", {.stallMs = 1000});
  Logs().PostFailParams();
  Wait("*sdk_log!addActivateLog.action", 2);
  EXPECT_EQ(KeptText(ADLogManage::kActiveParams), kept);  // the post has not been answered
  ASSERT_TRUE(Eventually([] { return KeptText(ADLogManage::kActiveDone) == "1"; }));
  EXPECT_FALSE(KeptText(ADLogManage::kActiveParams));
  EXPECT_FALSE(Flagged(ADLogManage::kActiveFail));
}

TEST_F(AttributionLogTest, NothingKeptMeansNothingSent) {
  Logs().PostGDPRLog(0, "1");
  Logs().PostActiveLog(0);
  Logs().PostRegisterLog(0);
  Logs().PostFailParams();
  Logs().PostPLOVErrorLog("anything");
  MainRunLoop::Shared().Quiesce(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.AttemptCount("logmonitor"), 0u);
}

TEST_F(AttributionLogTest, TheRegistrationIsReportedOncePerMainlandAccount) {
  SignIn("42");
  Logs().PostRegisterLog(1);
  Wait("*sdk_log!addRegisterLog.action", 1);
  ASSERT_TRUE(Eventually([] {
    const auto done = KeychainUtil::Load(ADLogManage::kRegisterDone);
    return done && done->value("42", "") == "YES";
  }));
  Logs().PostRegisterLog(1);
  MainRunLoop::Shared().Quiesce(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.AttemptCount("logmonitor", "*sdk_log!addRegisterLog.action"), 1u);

  // Without a mainland record it is always sent; its success records the empty id.
  ASSERT_TRUE(SqlUtil::ClearChnLoginData());
  Logs().PostRegisterLog(1);
  Wait("*sdk_log!addRegisterLog.action", 2);
  ASSERT_TRUE(Eventually([] {
    const auto done = KeychainUtil::Load(ADLogManage::kRegisterDone);
    return done && done->value("", "") == "YES";
  }));
  server.ExpectNoProblems();
}

TEST_F(AttributionLogTest, AFailedRegistrationKeepsItsPayloadAndTouchesNoFlag) {
  SignIn("43");
  server.On("logmonitor", "*sdk_log!addRegisterLog.action", {.nonJson = true});
  Logs().PostRegisterLog(1);
  ASSERT_TRUE(Eventually([] { return KeptText(ADLogManage::kRegisterParams).has_value(); }));
  for (const char* flag :
       {ADLogManage::kActiveFail, ADLogManage::kConsentFail, ADLogManage::kMgActiveFail}) {
    EXPECT_FALSE(Flagged(flag)) << flag;
  }
  EXPECT_FALSE(KeptText(ADLogManage::kConsentParams));
  EXPECT_FALSE(KeychainUtil::Load(ADLogManage::kRegisterDone));
}

TEST_F(AttributionLogTest, AFailedErrorLogKeepsNothing) {
  server.On("logmonitor", "*sdk_log!addScreenLog.action", {.status = 500});
  Logs().PostBatteryLog("80,79,78,77,76");
  Wait("*sdk_log!addScreenLog.action", 1);
  MainRunLoop::Shared().Quiesce(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const char* key :
       {ADLogManage::kActiveParams, ADLogManage::kRegisterParams, ADLogManage::kConsentParams}) {
    EXPECT_FALSE(KeychainUtil::Load(key)) << key;
  }
}

TEST_F(AttributionLogTest, TheFoundationsReportsGoOutAsTheirLogs) {
  ServicesReports reports;
  SdkReports::ReportDevice(Value{{SdkReports::kBatteryFact, "80,79,78,77,76"}});
  SdkReports::ReportError(SdkReports::kMacError, Value::object());
  const auto screen = Wait("*sdk_log!addScreenLog.action", 2);
  ASSERT_EQ(screen.size(), 2u);
  std::vector<std::string> errors;
  for (const auto& r : screen) errors.push_back(r.fields["params"].value("error", ""));
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{"battery", ADLogManage::kMacError}));

  KeychainUtil::Save(ADLogManage::kConsentParams, Value{{"kept", "1"}}.dump(2));
  SdkReports::ReportInstall(SdkReports::InstallReport::kConsentLogResend);
  const auto consent = Wait("*log_report!gdprAgreeLog.action", 1);
  ASSERT_EQ(consent.size(), 1u);
  EXPECT_EQ(consent[0].fields.value("params", Value()), (Value{{"kept", "1"}}));
}

}  // namespace
}  // namespace accountsdk
