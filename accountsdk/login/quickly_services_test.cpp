// The overseas quick services against the local login service: the region flag (SIM check,
// SIM country, the outside page's probe), which address a quick record goes to, what the
// registration, login and token-check replies store, and the bind mask of a channel list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/quickly_register_service.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::OverseasAccount;
using platform::phone::testing_support::Reply;
using testing_support::LoginWorld;

TEST(ChangeBindToolTest, ChannelListsBecomeMasks) {
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"2,3", "12"}, {"2,4", "20"},       {"3", "8"},     {"33", "2"},      {"31", "-2147483648"},
      {"", "0"},     {std::nullopt, "0"}, {"12", "4096"}, {" 4,x,2", "21"}, {"-1", "-2147483648"},
  };
  for (const auto& [list, mask] : cases) {
    SCOPED_TRACE(list.value_or("nil"));
    EXPECT_EQ(ChangeBindTool::ChangeBindType(list), mask);
  }
  EXPECT_EQ(ChangeBindTool::WithChannel("20", 3), "28");
  EXPECT_EQ(ChangeBindTool::WithChannel("0", 12), "4096");
  EXPECT_EQ(ChangeBindTool::IntegerValue("99999999999"), 2147483647);
}

class QuicklyServicesTest : public ::testing::Test {
 protected:
  QuicklyServicesTest() : world_({.chn = false}) {}

  static std::optional<QVUserInfoModel> Await(const std::function<void(UserInfoResult)>& start) {
    std::optional<QVUserInfoModel> out;
    start([&](const QVUserInfoModel& m) {
      // Replies are handled, and the store written, on the main queue only.
      EXPECT_TRUE(platform::phone::DispatchQueue::IsMainThread());
      out = m;
    });
    MainRunLoop::Shared().RunUntil([&] { return out.has_value(); }, 15);
    return out;
  }
  static std::string Region() {
    std::mutex mutex;
    std::optional<std::string> flag;
    QuicklyLoginService::RegionFlag([&](const std::string& f) {
      std::lock_guard lock(mutex);
      flag = f;
    });
    MainRunLoop::Shared().RunUntil(
        [&] {
          std::lock_guard lock(mutex);
          return flag.has_value();
        },
        15);
    std::lock_guard lock(mutex);
    return flag.value_or("none");
  }
  static void SetCheckSim(std::optional<std::string> value) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [&](QVSDKConfigModel& m) { m.checkSim = value; });
  }
  static LoginBean QuickRecord(const std::string& name, const std::string& password,
                               std::optional<std::string> timestamp) {
    LoginBean q = LoginBean::Init();
    q.username = name;
    q.userpwd = Secret(password);
    q.userid = "88";
    q.timestamp = std::move(timestamp);
    return q;
  }

  LoginWorld world_;
};

TEST_F(QuicklyServicesTest, TheRegionFlagFollowsTheSimCheckTheSimAndTheProbe) {
  const Value cn = {{"p1", {{"name", "CM"}, {"mcc", "460"}, {"mnc", "00"}, {"iso", "cn"}}}};
  const Value us = {{"p1", {{"name", "AT"}, {"mcc", "310"}, {"mnc", "410"}, {"iso", "us"}}}};
  struct Case {
    const char* name;
    std::optional<std::string> checkSim;
    Value providers;
    std::optional<Reply> probe;
    const char* flag;
    std::size_t probes;
  };
  const std::vector<Case> cases = {
      {"check off (absent)", std::nullopt, cn, std::nullopt, "1", 0},
      {"check off (\"0\")", "0", cn, std::nullopt, "1", 0},
      {"mainland SIM", "1", cn, std::nullopt, "0", 0},
      {"foreign SIM", "1", us, std::nullopt, "1", 0},
      {"no SIM, probe 200", "1", Value::object(), std::nullopt, "1", 1},
      {"no SIM, probe 500", "1", Value::object(), Reply{.status = 500}, "0", 1},
      {"no SIM, probe stalls past 6 s", "1", Value::object(), Reply{.stallMs = 1500}, "0", 1},
  };
  // 6 s of the probe's time-out are 0.6 s here.
  platform::phone::Settings::Get().MergeForTesting({{"http", {{"timeout_scale", 0.1}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world_.server.ClearScripts();
    const std::size_t before = world_.server.AttemptCount("misc", "probe");
    // Replaced, not merged into the last row's.
    platform::phone::Settings::Get().MergeForTesting({{"telephony", {{"providers", nullptr}}}});
    platform::phone::Settings::Get().MergeForTesting({{"telephony", {{"providers", c.providers}}}});
    SetCheckSim(c.checkSim);
    if (c.probe) world_.server.On("misc", "probe", *c.probe);
    EXPECT_EQ(Region(), c.flag);
    EXPECT_EQ(world_.server.AttemptCount("misc", "probe") - before, c.probes);
  }
  for (const auto& r : world_.server.Requests("misc", "probe")) EXPECT_TRUE(r.tls);
}

TEST_F(QuicklyServicesTest, AQuickRecordWithATimestampRegistersAgainElseLogsIn) {
  world_.server.AddOverseasAccount({.username = "fq1", .password = "pw1", .sid = "88"});
  auto withStamp = Await([](UserInfoResult done) {
    QuicklyLoginService::LoginInAuto(QuickRecord("fq1", "pw1", "1700000000"), done);
  });
  ASSERT_TRUE(withStamp);
  EXPECT_EQ(withStamp->status, "1");
  EXPECT_EQ(world_.server.AttemptCount("login", "login/guestLogin.do"), 1u);
  EXPECT_EQ(world_.server.AttemptCount("login", "login/mobileLogin.do"), 0u);

  auto without = Await([](UserInfoResult done) {
    QuicklyLoginService::LoginInAuto(QuickRecord("fq1", "pw1", std::nullopt), done);
  });
  ASSERT_TRUE(without);
  EXPECT_EQ(without->status, "1");
  EXPECT_EQ(world_.server.AttemptCount("login", "login/mobileLogin.do"), 1u);
  EXPECT_EQ(world_.server.AttemptCount("login", "login/guestLogin.do"), 1u);

  auto refused = Await([](UserInfoResult done) {
    QuicklyLoginService::MobileLogin(QuickRecord("fq1", "wrong", std::nullopt), done);
  });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, "10001");
  EXPECT_FALSE(refused->checkBool);
  world_.server.ExpectNoProblems();
}

TEST_F(QuicklyServicesTest, TheFirstRegistrationMakesTheQuickRecordALaterOneDoesNot) {
  platform::vendors::RecordingAttributionClient attribution;
  platform::vendors::Registry::Get().InstallForTesting(&attribution);
  auto first = Await([](UserInfoResult done) {
    RegisterBean bean = RegisterBean::ForGuest();
    bean.area = "1";
    QuicklyRegisterService::RegisterAccount(bean, done);
  });
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, "1");
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  EXPECT_EQ(login.username, first->username);
  EXPECT_EQ(quick.username, first->username);
  ASSERT_TRUE(quick.userpwd);
  EXPECT_EQ(quick.userpwd->Reveal(), world_.server.FindOverseasAccount(*first->username)->password);
  EXPECT_EQ(SqlUtil::GetTempUserName(), first->username);
  EXPECT_EQ(UserDefaultManage::ShareInstance().GetValueForKey("userName"), Value(*first->username));
  EXPECT_EQ(UserDefaultManage::ShareInstance().GetValueForKey("bind"), Value("0"));
  EXPECT_EQ(attribution.Calls("sendCustomEvent").size(), 1u);

  auto second = Await([](UserInfoResult done) {
    RegisterBean bean = RegisterBean::ForGuest();
    bean.area = "1";
    QuicklyRegisterService::RegisterAccount(bean, done);
  });
  ASSERT_TRUE(second);
  EXPECT_NE(second->username, first->username);
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, second->username);
  EXPECT_EQ(SqlUtil::GetForeignFastUserDataFromDb().username, first->username);
  EXPECT_EQ(attribution.Calls("sendCustomEvent").size(), 1u);
  platform::vendors::Registry::Get().InstallForTesting(
      static_cast<platform::vendors::AttributionClient*>(nullptr));
  world_.server.ExpectNoProblems();
}

TEST_F(QuicklyServicesTest, AnAccountWithoutNameOrPasswordTakesTheRequests) {
  world_.server.On("login", "login/guestLogin.do",
                   Reply{.json = Value{{"status", "1"},
                                       {"message", R"({"sid":"91","username":"","userpwd":"",)"
                                                   R"("token":"t91","bind":""})"}}});
  auto result = Await([](UserInfoResult done) {
    RegisterBean bean = RegisterBean::ForGuest();
    bean.username = "fq9";
    bean.userpwd = Secret("pw9");
    bean.area = "1";
    QuicklyRegisterService::RegisterAccount(bean, done);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->username, "fq9");
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  EXPECT_EQ(login.username, "fq9");
  ASSERT_TRUE(login.userpwd);
  EXPECT_EQ(login.userpwd->Reveal(), "pw9");
  EXPECT_EQ(login.userid, "91");
}

TEST_F(QuicklyServicesTest, ALoginWithChannelsTwoAndThreeCarriesMaskTwelve) {
  world_.server.AddOverseasAccount(
      {.username = "fq2", .password = "pw2", .sid = "92", .channels = {2, 3}});
  SqlUtil::SaveForeignFastUserData(QuickRecord("fq2", "pw2", std::nullopt));
  auto result = Await([](UserInfoResult done) {
    QuicklyLoginService::MobileLogin(QuickRecord("fq2", "pw2", std::nullopt), done);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->bind, "12");
  EXPECT_EQ(UserDefaultManage::ShareInstance().GetValueForKey("bind"), Value("12"));
  const LoginBean login = SqlUtil::GetForeignDataFromDb();
  EXPECT_EQ(login.bind, "12");
  EXPECT_EQ(login.userid, "92");
  // The login record keeps the new token as its password; the quick record its own.
  EXPECT_EQ(login.userpwd->Reveal(), *result->token);
  const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  EXPECT_EQ(quick.bind, "12");
  EXPECT_EQ(quick.userpwd->Reveal(), "pw2");
  EXPECT_NE(Value::parse(result->MjJSONString()).dump().find("\"bind\":\"12\""), std::string::npos);
}

TEST_F(QuicklyServicesTest, ATokenCheckWithAnEmptyTokenStoresTheCookie) {
  LoginBean stored = QuickRecord("fq3", "pw3", std::nullopt);
  stored.token = Secret("old");
  SqlUtil::SaveForeignLoginData(stored);
  world_.server.On("login", "login/mobileCheckLogin.do",
                   Reply{.json = Value{{"status", "1"},
                                       {"message", R"({"token":"","cookie":"ck-1","bind":"4"})"}}});
  auto result =
      Await([&](UserInfoResult done) { QuicklyLoginService::MobileCheckLogin(stored, done); });
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->checkBool);
  EXPECT_EQ(result->bind, "16");
  const LoginBean after = SqlUtil::GetForeignDataFromDb();
  ASSERT_TRUE(after.token);
  EXPECT_EQ(after.token->Reveal(), "ck-1");
  EXPECT_EQ(after.bind, "16");
  EXPECT_EQ(after.userid, "88");
}

TEST_F(QuicklyServicesTest, WithoutABlockNothingIsStored) {
  world_.server.AddOverseasAccount({.username = "fq4", .password = "pw4", .sid = "94"});
  QuicklyLoginService::MobileLogin(QuickRecord("fq4", "pw4", std::nullopt), nullptr);
  ASSERT_TRUE(world_.server.WaitForRequests("login", "login/mobileLogin.do", 1));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_FALSE(SqlUtil::GetForeignDataFromDb().username);
  EXPECT_FALSE(UserDefaultManage::ShareInstance().GetValueForKey("bind"));
}

TEST_F(QuicklyServicesTest, NoReplyIsStatusZeroAndStoresNothing) {
  world_.server.On("login", "login/mobileLogin.do", Reply{.status = 502});
  auto result = Await([](UserInfoResult done) {
    QuicklyLoginService::MobileLogin(QuickRecord("fq5", "pw5", std::nullopt), done);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, "0");
  EXPECT_FALSE(result->checkBool);
  EXPECT_FALSE(SqlUtil::GetForeignDataFromDb().username);
}

}  // namespace
}  // namespace accountsdk
