// The log-monitor client over the local server: each log's request, its signature and fields,
// the retries and the one callback, the failure flags, the consent log and the CAID query.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
namespace phone_support = platform::phone::testing_support;

// The callbacks of one log, from any thread.
class Results {
 public:
  LogmonitorManager::Callable Callback() {
    return [this](const std::string& r) {
      std::lock_guard lock(mutex_);
      results_.push_back(Value::parse(r).value("status", std::string("?")));
    };
  }
  // The statuses once one has arrived (or none after the wait). The main run loop turns while
  // it waits: a callback may come through the main queue (the CAID query's do), and the test
  // runs on the main thread.
  std::vector<std::string> Wait(double seconds = 10) {
    MainRunLoop::Shared().RunUntil(
        [this] {
          std::lock_guard lock(mutex_);
          return !results_.empty();
        },
        seconds);
    MainRunLoop::Shared().Quiesce(2);
    std::lock_guard lock(mutex_);
    return results_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> results_;
};

using Statuses = std::vector<std::string>;

struct LogmonitorTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  void SetUp() override {
    server.ApplySettings();
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();  // the built-in addresses
    LoginBean bean;
    bean.username = "player";
    bean.userid = "42";
    ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  }
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  static LogmonitorManager& Logs() { return LogmonitorManager::ShareInstance(); }
  static std::string Game() { return QuorvelSDK::GetQuorvelGame().value_or(""); }
  static bool Flag(const char* key) {
    return UserDefaultManage::ShareInstance().GetValueForKey(key).has_value();
  }
};

TEST_F(LogmonitorTest, AnMgLogPostsItsSignedParameters) {
  Results results;
  Logs().PostMGLog("AppStore", "2", "", results.Callback());
  EXPECT_EQ(results.Wait(), Statuses{"1"});
  const auto requests = server.Requests("logmonitor", "*mg_log!addMgRegisterLog.action");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].path.ends_with("api/mg_log!addMgRegisterLog.action"));
  EXPECT_TRUE(requests[0].verdict.signatureOk);
  const Value& params = requests[0].fields["params"];
  EXPECT_EQ(params["gameType"], "1");
  EXPECT_EQ(params["gameCode"], Game());
  EXPECT_EQ(params["mac"], sdk.facade.macAnswer);
  EXPECT_EQ(params["terminInfo"], MobileUtil::GetModel());
  EXPECT_TRUE(params.contains("clientVer"));
  const Value extend = Value::parse(params["extend"].get<std::string>());
  EXPECT_EQ(
      extend,
      (Value{{"new_version", ""}, {"new_caid", ""}, {"last_version", ""}, {"last_caid", ""}}));
  server.ExpectNoProblems();
}

TEST_F(LogmonitorTest, TheEncodedChannelEncryptsTheDeviceFields) {
  KeychainUtil::Save(MobileUtil::kCaidKey, Value::array({{{"version", "3"}, {"caid", "C3"}}}));
  Results results;
  Logs().PostMGLog(LogmonitorManager::kEncodeChannel, "4", R"({"accountName": "player"})",
                   results.Callback());
  EXPECT_EQ(results.Wait(), Statuses{"1"});
  const auto requests = server.Requests("logmonitor", "*addMgLoginLog.action");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].verdict.signatureOk);  // over the account name
  const Value& params = requests[0].fields["params"];
  const auto enc = [](const std::string& v) { return AESUtil::AesEncrypt(v).value(); };
  EXPECT_EQ(params["terminInfo"], enc(MobileUtil::GetModel()));
  EXPECT_EQ(params["imei"], enc(MobileUtil::GetIMEI()));
  EXPECT_EQ(params["mac"], enc(sdk.facade.macAnswer));
  EXPECT_FALSE(params.contains("clientVer"));
  EXPECT_EQ(params["accountName"], "player");
  const Value extend = Value::parse(params["extend"].get<std::string>());
  EXPECT_EQ(extend["new_caid"], enc("C3"));
  EXPECT_EQ(extend["encode"], "1");
  server.ExpectNoProblems();
}

TEST_F(LogmonitorTest, TheAdLogSendsItsMembersAsFields) {
  Results plain;
  Logs().PostMGLog("AppStore", "7", "", plain.Callback());
  EXPECT_EQ(plain.Wait(), Statuses{"1"});
  Results own;
  Logs().PostMGLog("AppStore", "7", R"({"sign": "mine", "error": "boom", "extend": "{\"k\": 1}"})",
                   own.Callback());
  EXPECT_EQ(own.Wait(), Statuses{"1"});
  const auto requests = server.Requests("logmonitor", "*ad_log/report");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path.find("api/"), std::string::npos);
  EXPECT_TRUE(requests[0].verdict.signatureOk);
  EXPECT_EQ(requests[0].fields["sid"], "42");
  EXPECT_EQ(requests[0].fields["account"], QuorvelSDK::GetChannelNo().value_or("") + "42");
  // The caller's sign replaces the computed one; its error moves into "extend".
  EXPECT_EQ(requests[1].fields["sign"], "mine");
  EXPECT_FALSE(requests[1].fields.contains("error"));
  const Value extend = Value::parse(requests[1].fields["extend"].get<std::string>());
  EXPECT_EQ(extend["error"], "boom");
  EXPECT_EQ(extend["k"], 1);
  EXPECT_TRUE(extend.contains("bundleId"));
  EXPECT_TRUE(extend.contains("osVer"));
}

TEST_F(LogmonitorTest, AFailedLogIsTriedThreeTimesMoreAndCallsBackOnce) {
  struct Case {
    const char* name;
    const char* key;
    std::vector<Reply> replies;  // in order; afterwards the default "success"
    std::size_t requests;
    Statuses results;
    bool activateFlag;
  };
  const Reply down{.status = 500};
  const Reply refused{.json = Value{{"status", "failure"}}};
  const std::vector<Case> cases = {
      {"all four fail", "2", {down, down, down, down}, 4, {"0"}, false},
      {"the activation log fails: its flag", "1", {down, down, down, down}, 4, {"0"}, true},
      {"the second succeeds", "5", {down}, 2, {"1"}, false},
      {"a refusal is not retried", "3", {refused}, 1, {"0"}, false},
      {"a refusal in the retries fails the attempt",
       "3",
       {down, refused, refused, refused},
       4,
       {"0"},
       false},
      {"no such log", "abc", {}, 0, {"0"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearScripts();
    for (const auto& r : c.replies) server.On("logmonitor", "*", r);
    const std::size_t before = server.AttemptCount("logmonitor");
    UserDefaultManage::ShareInstance().RemoveValueForKey(LogmonitorManager::kActivateFail);
    Results results;
    Logs().PostMGLog("AppStore", c.key, "", results.Callback());
    EXPECT_EQ(results.Wait(), c.results);
    EXPECT_EQ(server.AttemptCount("logmonitor") - before, c.requests);
    EXPECT_EQ(Flag(LogmonitorManager::kActivateFail), c.activateFlag);
  }
  // A later role log's success clears the activation flag.
  UserDefaultManage::ShareInstance().SetValue("1", LogmonitorManager::kActivateFail);
  server.ClearScripts();
  Results role;
  Logs().PostMGLog("AppStore", "3", R"({"accountName": "player"})", role.Callback());
  EXPECT_EQ(role.Wait(), Statuses{"1"});
  EXPECT_FALSE(Flag(LogmonitorManager::kActivateFail));
}

TEST_F(LogmonitorTest, TheConsentLogNeedsAMainlandAccount) {
  Results results;
  Logs().PostGDPRLog("1", "2", results.Callback());
  EXPECT_EQ(results.Wait(), Statuses{"1"});
  const auto requests = server.Requests("logmonitor", "*log_report!gdprAgreeLog.action");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].verdict.signatureOk);
  const Value& params = requests[0].fields["params"];
  EXPECT_EQ(params["account"], "42");
  EXPECT_EQ(params["node"], "1");
  EXPECT_EQ(Value::parse(params["extInfo"].get<std::string>()),
            (Value{{"click", "1"}, {"type", "2"}}));
  // "yyyy-MM-dd HH:mm:ss:SSS", the calendar year.
  const std::string time = params["updateTime"];
  ASSERT_EQ(time.size(), 23u);
  EXPECT_EQ(time.substr(0, 4), DateUtil::GetyyyyMMddDate().substr(0, 4));
  server.ExpectNoProblems();

  ASSERT_TRUE(SqlUtil::ClearChnLoginData());
  Results none;
  Logs().PostGDPRLog("1", "2", none.Callback());
  EXPECT_EQ(none.Wait(0.5), Statuses{});
  EXPECT_EQ(server.Requests("logmonitor", "*gdprAgreeLog.action").size(), 1u);
}

TEST_F(LogmonitorTest, TheCaidQueryKeepsTheRecordsOfTheFirstGoodReply) {
  UserDefaultManage::ShareInstance().SetValue("1", LogmonitorManager::kCaidFail);
  server.On("logmonitor", "*getCaid.action", {.status = 500});
  Results results;
  Logs().GetCAID(results.Callback());
  EXPECT_EQ(results.Wait(), Statuses{"1"});
  const auto requests = server.Requests("logmonitor", "*sdk_api!getCaid.action");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].fields["machine"], MobileUtil::Machine());
  EXPECT_EQ(MobileUtil::CaidValues(), (std::vector<std::string>{"12", "c12-test", "3", "c3-test"}));
  EXPECT_FALSE(Flag(LogmonitorManager::kCaidFail));
  server.ExpectNoProblems();

  server.On("logmonitor", "*getCaid.action", {.status = 500, .times = 3});
  Results failed;
  Logs().GetCAID(failed.Callback());
  EXPECT_EQ(failed.Wait(), Statuses{"0"});
  EXPECT_EQ(server.Requests("logmonitor", "*getCaid.action").size(), 5u);
  EXPECT_TRUE(Flag(LogmonitorManager::kCaidFail));
}

}  // namespace
}  // namespace accountsdk
