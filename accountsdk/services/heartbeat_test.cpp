// The heartbeat: its schedule on the main loop's clock, its signed multipart form, and stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/ad_log_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// Sets up a signed-in mainland account, without which no beat is sent, and drives the schedule by
// moving the main loop's clock by hand.
struct HeartBeatTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  void SetUp() override {
    server.ApplySettings();
    platform::phone::UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
    LoginBean bean;
    bean.username = "player";
    bean.userid = "42";
    ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  }
  // The beat belongs to a shared instance that outlives the fixture, so it is stopped first;
  // otherwise it could fire in the next test.
  void TearDown() override {
    Beats().CloseHeartBeatLog();
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  static ADLogManage& Beats() { return ADLogManage::ShareInstance(); }
  std::size_t Sent() const { return server.AttemptCount("logmonitor", "*heartbeat!report.action"); }
  // Moves the clock a second at a time until a request more has arrived; the seconds it took,
  // or -1 after `limit` seconds.
  int SecondsUntilNextBeat(int limit) {
    // Counts from the requests already there, so calls can follow one another and each measures
    // the gap since the last.
    const std::size_t before = Sent();
    for (int s = 1; s <= limit; ++s) {
      MainRunLoop::Shared().AdvanceClock(1);
      // Lets a beat that just fell due reach the server before it is counted, which keeps the
      // result exact to the second.
      MainRunLoop::Shared().Quiesce(5);
      if (Sent() > before) return s;
    }
    return -1;
  }
};

TEST_F(HeartBeatTest, TheFirstBeatComesWithinAMinuteThenEveryTenMinutes) {
  Beats().PostHeartBeatLog();
  const int first = SecondsUntilNextBeat(61);
  EXPECT_GE(first, 10);
  EXPECT_LE(first, 60);
  // The limit equals the expected gap, so the check is tight on both sides: an early beat returns
  // less than 600 and a late one returns -1.
  EXPECT_EQ(SecondsUntilNextBeat(600), 600);
  EXPECT_EQ(SecondsUntilNextBeat(600), 600);
  const auto requests = server.Requests("logmonitor", "*heartbeat!report.action");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].path.ends_with("api/heartbeat!report.action"));
  EXPECT_EQ(requests[0].fields.value("sid", ""), "42");
  EXPECT_EQ(requests[0].fields.value("type", ""), "1");
  EXPECT_EQ(requests[0].fields.value("loginType", ""), "1");
  server.ExpectNoProblems();

  Beats().CloseHeartBeatLog();
  EXPECT_FALSE(Beats().IsRunning());
  // 700 seconds is longer than the gap between beats, so a timer left running would show up.
  EXPECT_EQ(SecondsUntilNextBeat(700), -1);
  Beats().CloseHeartBeatLog();  // nothing runs: nothing happens
}

TEST_F(HeartBeatTest, AStopBeforeTheFirstBeatCancelsItAndARestartStartsAnew) {
  Beats().PostHeartBeatLog();
  // Five seconds is below the shortest first delay of ten, so no beat can have gone out yet.
  MainRunLoop::Shared().AdvanceClock(5);
  Beats().CloseHeartBeatLog();
  EXPECT_EQ(SecondsUntilNextBeat(700), -1);

  Beats().PostHeartBeatLog();
  MainRunLoop::Shared().AdvanceClock(5);
  Beats().PostHeartBeatLog();  // a new delay from now; the old first beat never comes
  const int first = SecondsUntilNextBeat(61);
  EXPECT_GE(first, 10);
  EXPECT_LE(first, 60);
  // Counts from the start of the test, so neither the stopped start nor the replaced one sent
  // anything.
  EXPECT_EQ(Sent(), 1u);
}

TEST_F(HeartBeatTest, TheFormIsMultipartInFieldOrder) {
  const Value fields = {{"sid", "42"}, {"type", "1"}};
  EXPECT_EQ(ADLogManage::MultipartBody(fields),
            "--qvheartbeatsep\r\nContent-Disposition: form-data; name=\"sid\"\r\n\r\n42\r\n"
            "--qvheartbeatsep\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\n1\r\n"
            "--qvheartbeatsep--\r\n");
  std::vector<std::string> names;
  const Value beat = ADLogManage::HeartBeatFields();  // items() does not keep a temporary alive
  for (const auto& [k, v] : beat.items()) names.push_back(k);
  // Comparing the whole list checks the order and that no field is missing or added.
  EXPECT_EQ(names, (std::vector<std::string>{"sid", "gameCode", "type", "channel", "gameType",
                                             "loginType", "imei", "timestamp", "sign"}));
}

TEST_F(HeartBeatTest, WithoutAMainlandAccountNothingIsSent) {
  // SetUp saved an account, so it is cleared here. The request is then sent directly, so the zero
  // comes from the missing account and not from a delay still running.
  ASSERT_TRUE(SqlUtil::ClearChnLoginData());
  Beats().SendHeartBeatRequest();
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(Sent(), 0u);
}

}  // namespace
}  // namespace accountsdk
