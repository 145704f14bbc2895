// The configuration manager against the local service server: the download's codes, attempts,
// cache and fallback; the captcha mode, the advertising and SKAdNetwork queries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "accountsdk/foundation/config/captcha_service.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/digests.h"
#include "platform/phone/file_util.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/property_list.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/settings.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/config_fixture.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::ConfigFixture;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::ServiceServer;
using ::testing::HasSubstr;
using ::testing::Not;
namespace phone_support = platform::phone::testing_support;

const Value kGood = {{"loginUrl", "https://login.svc.test/"},
                     {"memberUrl", "https://member.svc.test/online/"}};

struct ConfigDownloadTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  ServiceServer server;
  void SetUp() override {
    server.ApplySettings();
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
  }
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  QVSDKConfigManager& manager() { return QVSDKConfigManager::ShareInstance(); }
  std::optional<Value> Cache() {
    return platform::phone::ReadPropertyList(QVSDKConfigManager::ConfigFilePath(), 1 << 20);
  }
};

TEST_F(ConfigDownloadTest, EachReplyGivesItsCodeAttemptsCacheAndFallback) {
  const Value noLogin = {{"memberUrl", "https://member.svc.test/nologin/"}};
  struct Case {
    const char* name;
    std::optional<Reply> reply;  // nothing: the server's good file
    int32_t code;
    std::size_t attempts;
    bool cached;
    // The configuration in place afterwards: its memberUrl (absent for the built-in table).
    std::optional<std::string> memberUrl;
  };
  const std::vector<Case> cases = {
      {"good", std::nullopt, 0, 1, true, "https://member.svc.test/online/"},
      {"bad token", Reply{.json = ConfigFixture::MakeWithBadToken(kGood), .times = 0}, -1, 3, false,
       std::nullopt},
      // Retried, then the verified cache of the same reply is taken.
      {"no loginUrl", Reply{.json = ConfigFixture::Make(noLogin), .times = 0}, -3, 3, true,
       "https://member.svc.test/nologin/"},
      {"404", Reply{.status = 404, .times = 0}, 916, 3, false, std::nullopt},
      // With the time-outs scaled to a tenth, the 2 s become 200 ms.
      {"a stall past the time-out", Reply{.stallMs = 1500, .times = 0}, -745, 3, false,
       std::nullopt},
      {"not JSON", Reply{.nonJson = true, .times = 0}, 4096, 3, false, std::nullopt},
      {"a JSON array", Reply{.body = "[1]", .times = 0}, -1, 3, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVSDKConfigManager::ResetForTesting();
    manager().RemoveLocalConfigFile();
    server.ClearScripts();
    server.SetConfigRecord(kGood);
    if (c.reply) server.On("config", "*210009_config_*.json", *c.reply);
    const double scale = c.code == -745 ? 0.1 : 1.0;
    platform::phone::Settings::Get().MergeForTesting({{"http", {{"timeout_scale", scale}}}});
    const std::size_t before = server.AttemptCount("config", "*210009_config_*.json");
    ::testing_support::LogCapture log("QVSDKConfigManager");

    EXPECT_EQ(manager().LoadALLSDKConfig(), c.code);

    EXPECT_EQ(server.AttemptCount("config", "*210009_config_*.json") - before, c.attempts);
    EXPECT_EQ(platform::phone::Exists(QVSDKConfigManager::ConfigFilePath()), c.cached);
    const auto config = manager().SdkOnlineConfig();
    EXPECT_EQ(config->memberUrl, c.memberUrl);
    if (!c.memberUrl) {
      EXPECT_EQ(config->guestLogin, "0");  // the built-in table, over the creation's default
      EXPECT_EQ(config->iLogin, "mobile!mobileLoginPubV2.action");
    }
    EXPECT_THAT(log.Text(), Not(HasSubstr("member.svc.test")));
  }
  for (const auto& request : server.Requests("config")) {
    EXPECT_TRUE(request.tls);
    EXPECT_EQ(request.method, "GET");
  }
}

// The file the local services publish, verified and read as the publisher's would be: the built-in
// table's common values at the deployment's addresses, with guest login and the heartbeat on
// (the services count a guest's play time from its beats).
TEST_F(ConfigDownloadTest, TheLocalServicesFileVerifiesAndIsTheBuiltInTableWithGuestLoginOn) {
  Value deployment = Value::object();
  for (const char* name :
       {SdkEndpoints::kLoginHost, SdkEndpoints::kAccountHost, SdkEndpoints::kHelpHost,
        SdkEndpoints::kLogmonitorHost, SdkEndpoints::kFSdkHost, SdkEndpoints::kFHelpHost,
        SdkEndpoints::kFLogHost, SdkEndpoints::kWebHostName}) {
    deployment[name] = SdkEndpoints::Get(name);
  }
  server.On("config", "*210009_config_*.json",
            Reply{.json = ConfigFixture::MakeAsLocalServices(deployment), .times = 0});

  EXPECT_EQ(manager().LoadALLSDKConfig(), QVSDKConfigManager::kVerified);

  QVSDKConfigModel expected;
  expected.WriteBuiltInTable(std::nullopt);  // the common values only
  expected.guestLogin = "1";
  expected.isOpenHeartBeat = "1";
  expected.kochavaKey = "";  // the settings step deciphers the absent key to nothing
  EXPECT_EQ(*manager().SdkOnlineConfig(), expected);
}

TEST_F(ConfigDownloadTest, ABadReplyNeverReplacesAGoodCache) {
  const Value cachedRecord = {{"loginUrl", "https://login.svc.test/"},
                              {"memberUrl", "https://member.svc.test/cached/"}};
  ASSERT_TRUE(manager().SaveConfigFile(accountsdk::testing_support::MakeConfigReply(cachedRecord)));
  const auto before = Cache();
  for (const Reply& bad : {Reply{.json = ConfigFixture::MakeWithBadToken(kGood), .times = 0},
                           Reply{.nonJson = true, .times = 0}, Reply{.status = 500, .times = 0}}) {
    server.ClearScripts();
    server.On("config", "*210009_config_*.json", bad);
    QVSDKConfigManager::ResetForTesting();
    EXPECT_NE(manager().LoadALLSDKConfig(), 0);
    EXPECT_EQ(Cache(), before);
    EXPECT_EQ(manager().SdkOnlineConfig()->memberUrl, "https://member.svc.test/cached/");
  }
}

TEST_F(ConfigDownloadTest, OverseasFetchesItsOwnFileAndPlainHttpIsRefused) {
  UserDefaults::Standard().Set("QV_ISCHN", false);
  server.SetConfigRecord(kGood);
  EXPECT_EQ(manager().LoadALLSDKConfig(), 0);
  EXPECT_EQ(server.AttemptCount("config", "oversea/kestrom/410001_config_20200415.json"), 1u);

  platform::phone::Settings::Get().MergeForTesting(
      {{"sdk", {{"f_config_host", server.BaseUrl("config", false)}}}});
  const std::size_t before = server.AttemptCount("config");
  EXPECT_EQ(manager().LoadALLSDKConfig(), -1000 + 256);
  EXPECT_EQ(server.AttemptCount("config"), before);
}

TEST_F(ConfigDownloadTest, TheCaptchaModeIsOneUntilTheServiceSaysOtherwise) {
  struct Case {
    const char* name;
    std::optional<Reply> reply;
    std::optional<std::string> mode;
  };
  const std::vector<Case> cases = {
      {"mode 2", std::nullopt, "2"},
      {"numeric data", Reply{.json = Value{{"status", "1"}, {"data", 3}}}, "3"},
      {"refused", Reply{.json = Value{{"status", "0"}, {"data", "2"}}}, "1"},
      {"500", Reply{.status = 500}, "1"},
      {"not JSON", Reply{.nonJson = true}, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearScripts();
    if (c.reply) server.On("member", "captcha/get_mode.do", *c.reply);
    QVSDKConfigManager::ResetForTesting();
    EXPECT_FALSE(manager().CaptchaMode());
    manager().LoadCaptchaMode();
    ASSERT_TRUE(
        MainRunLoop::Shared().RunUntil([&] { return manager().CaptchaMode().has_value(); }));
    EXPECT_EQ(manager().CaptchaMode(), c.mode);
  }
  const auto requests = server.Requests("member", "captcha/get_mode.do");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().method, "POST");
  EXPECT_EQ(requests.back().query, "sys=member_sdk");
}

TEST_F(ConfigDownloadTest, AFailedCaptchaQueryCarriesTheErrorCode) {
  platform::phone::Settings::Get().MergeForTesting(
      {{"sdk", {{"captcha_url", "https://127.0.0.1:1/"}}}});
  std::optional<QVBaseBean> got;
  platform::phone::Semaphore done;
  CaptchaService::GetCaptchaMode("member_sdk", [&](const QVBaseBean& bean) {
    got = bean;
    done.Signal();
  });
  ASSERT_TRUE(done.Wait(10));
  EXPECT_EQ(got->status, "0");
  EXPECT_EQ(got->type, "-1004");
  EXPECT_FALSE(got->message.empty());
}

TEST_F(ConfigDownloadTest, TheCaptchaSystemNameIsEscapedInTheQuery) {
  platform::phone::Semaphore done;
  CaptchaService::GetCaptchaMode("member sdk&sys=other", [&](const QVBaseBean&) { done.Signal(); });
  ASSERT_TRUE(done.Wait(10));
  const auto requests = server.Requests("member", "captcha/get_mode.do");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "sys=member%20sdk%26sys%3Dother");
  EXPECT_EQ(requests[0].fields, (Value{{"sys", "member sdk&sys=other"}}));
}

TEST_F(ConfigDownloadTest, TheAdvertisingQueryIsSignedWithTheLogMonitorSalt) {
  manager().GetAdConfig();
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "logmonitor/api/advert!getConfig.action", 1));
  const auto request = server.Requests("logmonitor", "logmonitor/api/advert!getConfig.action")[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.fields["gameCode"], "kestrom");
  EXPECT_EQ(request.fields["channel"], "1001");
  EXPECT_EQ(request.fields["sign"],
            platform::phone::HexLower(platform::phone::Md5(std::string("kestrom1001#quabrex#"))));
}

TEST_F(ConfigDownloadTest, TheSkanDetailsAreStoredAndTheFirstAnswerRegisters) {
  using namespace std::chrono;
  env.Clock().SetWall(sys_days(year(2025) / 5 / 1) + seconds(7));
  platform::phone::AdServices::ResetForTesting();
  server.SetSkanModel({{"converValuesSwitch", 1},
                       {"installVerSwitch", 1},
                       {"converValuesWindowPeriod", 2},
                       {"eventList", Value::array()}});
  manager().GetSkanDetail();
  ASSERT_TRUE(
      MainRunLoop::Shared().RunUntil([&] { return manager().SdkAdNetworkConfig() != nullptr; }));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(manager().SdkAdNetworkConfig()->converValuesWindowPeriod, 2u);
  EXPECT_EQ(UserDefaults::Standard().Get("QV_FIRST_INSTALL_SKADNETWORK"),
            Value("QV_FIRST_INSTALL_SKADNETWORK"));
  EXPECT_EQ(UserDefaults::Standard().Get("QV_FIRST_INSTALL_SKADNETWORK_TIME"), Value("1746057607"));
  EXPECT_EQ(platform::phone::AdServices::RegistrationsForTesting(), 1u);
  const auto request = server.Requests("attrib", "api/skan/query_detail")[0];
  EXPECT_TRUE(request.verdict.signatureOk) << ::testing::PrintToString(request.verdict.problems);
  EXPECT_EQ(request.fields["timestamp"], "1746057607000");

  // Later answers store the model but do not register again; a closed switch asks nothing.
  manager().GetSkanDetail();
  ASSERT_TRUE(server.WaitForRequests("attrib", "api/skan/query_detail", 2));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(platform::phone::AdServices::RegistrationsForTesting(), 1u);
  for (const char* closed : {"1", "x"}) {
    manager().UpdateSdkOnlineConfig([&](QVSDKConfigModel& c) { c.isCloseSKAdNetwork = closed; });
    manager().GetSkanDetail();
  }
  manager().UpdateSdkOnlineConfig([](QVSDKConfigModel& c) { c.isCloseSKAdNetwork = "0"; });
  manager().GetSkanDetail();
  ASSERT_TRUE(server.WaitForRequests("attrib", "api/skan/query_detail", 3));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(server.AttemptCount("attrib", "api/skan/query_detail"), 3u);
}

TEST_F(ConfigDownloadTest, TheAdvertisingAndSkanQueriesWaitSecondsNotAMinute) {
  std::mutex mutex;
  std::vector<std::pair<std::string, double>> asked;
  platform::phone::UrlSession::SetObserverForTesting(
      [&](const platform::phone::UrlRequest& r, double timeout) {
        std::lock_guard lock(mutex);
        asked.emplace_back(platform::phone::StripQuery(r.url), timeout);
      });
  manager().GetAdConfig();
  manager().GetSkanDetail();
  ASSERT_TRUE(server.WaitForRequests("attrib", "api/skan/query_detail", 1));
  // On a login host the advertising query waits longer.
  platform::phone::Settings::Get().MergeForTesting(
      {{"sdk", {{"login_hosts", Value::array({"logmonitor.svc.test"})}}}});
  manager().GetAdConfig();
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "logmonitor/api/advert!getConfig.action", 2));
  MainRunLoop::Shared().Quiesce(5);
  platform::phone::UrlSession::SetObserverForTesting(nullptr);
  std::lock_guard lock(mutex);
  const std::string ad = server.BaseUrl("logmonitor") + "logmonitor/api/advert!getConfig.action";
  const std::string skan = server.BaseUrl("attrib") + "api/skan/query_detail";
  EXPECT_THAT(asked,
              ::testing::UnorderedElementsAre(::testing::Pair(ad, 10), ::testing::Pair(skan, 2),
                                              ::testing::Pair(ad, 25)));
}

}  // namespace
}  // namespace accountsdk
