// The overseas automatic login end to end over HTTPS loopback, one table: what is stored
// decides the road (the stored record's token check, the quick record's login, Game Center, a
// new account); each row checks the requests and their verdicts, that the game hears exactly
// one result, what the store holds after, and that the login lock is free again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/qv_connect_account.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/secret.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::OverseasAccount;
using platform::phone::testing_support::Reply;
using platform::phone::testing_support::ServiceServer;
using testing_support::LoginWorld;

LoginBean Record(const std::string& name, const std::string& sid, const std::string& password,
                 std::optional<std::string> token = std::nullopt) {
  LoginBean b = LoginBean::Init();
  b.username = name;
  b.userid = sid;
  b.userpwd = Secret(password);
  if (token) b.token = Secret(*token);
  b.bind = "0";
  return b;
}

struct Row {
  const char* name;
  // Sets the store and the server up.
  std::function<void(ServiceServer&)> arrange;
  // The login paths asked, in order.
  std::vector<std::string> paths;
  // The one result's "status", and its "userName" when it is an account.
  std::string status;
  std::string userName;
  // The stored records' names after.
  std::optional<std::string> loginRecord;
  std::optional<std::string> quickRecord;
  std::optional<bool> isFastLogin;
};

class AutomaticLoginTest : public ::testing::Test {
 protected:
  AutomaticLoginTest() {
    auto& c = QVConnectAccount::ShareInstance();
    c.SetIsLocking(false);
    c.SetBindType(0);
    c.SetSuccess(nullptr);
    c.SetFail(nullptr);
    QVConnectAccount::SetBindViewType(0);
    platform::vendors::Registry::Get().InstallForTesting(&gameCenter_);
    // A stall is a request past its time-out: 10 s of time-out are 0.5 s here.
    platform::phone::Settings::Get().MergeForTesting({{"http", {{"timeout_scale", 0.05}}}});
  }
  ~AutomaticLoginTest() override {
    MainRunLoop::Shared().Quiesce(5);
    platform::vendors::Registry::Get().InstallForTesting(
        static_cast<platform::vendors::GameCenterClient*>(nullptr));
  }

  LoginWorld world_{{.chn = false}};
  testing_support::RecordingPanelFactory panels_;
  platform::vendors::RecordingGameCenterClient gameCenter_;
};

std::vector<std::string> LoginPaths(const ServiceServer& server) {
  std::vector<std::string> out;
  for (const auto& r : server.Requests("login")) out.push_back(r.path);
  return out;
}

TEST_F(AutomaticLoginTest, TheStoreDecidesTheRoadAndTheGameHearsOnce) {
  const std::vector<Row> rows = {
      {"nothing stored: Game Center, bound",
       [](ServiceServer& s) {
         s.AddOverseasAccount({.username = "gcacct", .password = "p", .sid = "401"});
         s.BindExternal(3, "G:0", "gcacct");
       },
       {"login/checkChannelBindStatus.do", "login/phoneLoginVerify/gamecenterVerifySession.do"},
       "1",
       "gcacct",
       "gcacct",
       std::nullopt,
       false},
      {"nothing stored: Game Center, not bound yet: a new account bound to it",
       [](ServiceServer&) {},
       {"login/checkChannelBindStatus.do", "login/guestLogin.do", "login/bindAccount.do"},
       "1",
       "*",
       "*",
       "*",
       std::nullopt},
      {"nothing stored: Game Center fails, a new account instead",
       [](ServiceServer&) {},
       {"login/guestLogin.do"},
       "1",
       "*",
       "*",
       "*",
       std::nullopt},
      {"quick record only",
       [](ServiceServer& s) {
         s.AddOverseasAccount({.username = "q1", .password = "qp", .sid = "402"});
         SqlUtil::SaveForeignFastUserData(Record("q1", "402", "qp"));
       },
       {"login/mobileLogin.do"},
       "1",
       "q1",
       "q1",
       "q1",
       false},
      {"quick record only, an external account bound from the binding panel",
       [](ServiceServer& s) {
         s.AddOverseasAccount({.username = "q9", .password = "qp", .sid = "410"});
         SqlUtil::SaveForeignFastUserData(Record("q9", "410", "qp"));
         KeychainUtil::Save("qv_first_fast_third_acountName_key_temp", "Ext");
       },
       {"login/mobileLogin.do"},
       "1",
       "q9",
       "q9",
       "q9",
       true},
      {"two records with different names: the login record's check",
       [](ServiceServer& s) {
         s.AddOverseasAccount({.username = "l1", .password = "lp", .sid = "403"});
         s.On("login", "login/mobileCheckLogin.do",
              Reply{.json = Value{{"status", "1"},
                                  {"message", R"({"username":"l1","token":"t2","bind":""})"}}});
         SqlUtil::SaveForeignLoginData(Record("l1", "403", "lp", "t1"));
         SqlUtil::SaveForeignFastUserData(Record("q2", "404", "qp"));
         platform::phone::UserDefaults::Standard().Set("isFastLogin", true);
       },
       {"login/mobileCheckLogin.do"},
       "1",
       "l1",
       "l1",
       "q2",
       false},
      {"quick login 30004: one check of the same record",
       [](ServiceServer& s) {
         s.On("login", "login/mobileLogin.do",
              Reply{.json = Value{{"status", "30004"}, {"message", ""}}});
         s.On("login", "login/mobileCheckLogin.do",
              Reply{.json = Value{{"status", "1"},
                                  {"message", R"({"username":"q3","token":"t3","bind":"2"})"}}});
         SqlUtil::SaveForeignFastUserData(Record("q3", "405", "qp"));
       },
       {"login/mobileLogin.do", "login/mobileCheckLogin.do"},
       "1",
       "q3",
       "q3",
       "q3",
       std::nullopt},
      {"quick login 10001: the quick record goes, a new account",
       [](ServiceServer&) { SqlUtil::SaveForeignFastUserData(Record("gone", "406", "qp")); },
       {"login/mobileLogin.do", "login/guestLogin.do"},
       "1",
       "*",
       "*",
       "*",
       false},
      {"stored record blocked (10003)",
       [](ServiceServer& s) {
         s.On("login", "login/mobileCheckLogin.do",
              Reply{.json = Value{{"status", "10003"}, {"message", ""}}});
         SqlUtil::SaveForeignLoginData(Record("b1", "407", "p", "t"));
       },
       {"login/mobileCheckLogin.do"},
       "2",
       "",
       "b1",
       std::nullopt,
       std::nullopt},
      {"quick record held for the service (70024)",
       [](ServiceServer& s) {
         s.AddOverseasAccount(
             {.username = "h1", .password = "qp", .sid = "408", .heldForService = true});
         SqlUtil::SaveForeignFastUserData(Record("h1", "408", "qp"));
       },
       {"login/mobileLogin.do"},
       "2",
       "",
       std::nullopt,
       "h1",
       std::nullopt},
      {"the service stalls: no reply",
       [](ServiceServer& s) {
         s.On("login", "login/mobileCheckLogin.do", Reply{.stallMs = 1500});
         SqlUtil::SaveForeignLoginData(Record("s1", "409", "p", "t"));
       },
       {"login/mobileCheckLogin.do"},
       "0",
       "",
       "s1",
       std::nullopt,
       std::nullopt},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    ServiceServer& server = world_.server;
    // A fresh store and result log for each row.
    SqlUtil::ClearForeignLoginData();
    SqlUtil::ClearFastUserData();
    KeychainUtil::Delete("qv_first_fast_third_acountName_key_temp");
    platform::phone::UserDefaults::Standard().Remove("isFastLogin");
    world_.stage.Facade().log.Clear();
    server.ClearScripts();
    const std::size_t before = server.Requests("login").size();
    gameCenter_.ClearCalls();
    gameCenter_.Script("signature", i == 2 ? Value{{"error", 9}} : Value::object());
    gameCenter_.SetLocalPlayer({true, "G:" + std::to_string(i), "GC Player"});
    row.arrange(server);

    QVConnectAccount::ShareInstance().LoginInAutoWithComplete(nullptr);
    ASSERT_TRUE(
        MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }, 15));
    MainRunLoop::Shared().Quiesce(5);

    const auto results = world_.LoginCallBacks();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], row.status);
    if (row.userName == "*") {
      EXPECT_THAT(results[0]["userName"].get<std::string>(), ::testing::StartsWith("fguest"));
    } else if (!row.userName.empty()) {
      EXPECT_EQ(results[0]["userName"], row.userName);
    }
    std::vector<std::string> paths = LoginPaths(server);
    paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(paths, row.paths);
    auto expectName = [](const std::optional<std::string>& expected, const LoginBean& stored) {
      if (expected == "*") {
        EXPECT_THAT(stored.username.value_or(""), ::testing::StartsWith("fguest"));
      } else {
        EXPECT_EQ(stored.username, expected);
      }
    };
    expectName(row.loginRecord, SqlUtil::GetForeignDataFromDb());
    expectName(row.quickRecord, SqlUtil::GetForeignFastUserDataFromDb());
    if (row.isFastLogin) {
      EXPECT_EQ(platform::phone::UserDefaults::Standard().Get("isFastLogin"),
                Value(*row.isFastLogin));
    }
    EXPECT_FALSE(QVConnectAccount::ShareInstance().GetIsLocking());
  }
  world_.server.ExpectNoProblems();
  // The registration sends os "2" and no phone.
  for (const auto& r : world_.server.Requests("login", "login/guestLogin.do")) {
    EXPECT_EQ(r.fields["os"], "2");
    EXPECT_EQ(r.fields["phoneNum"], "");
  }
}

TEST_F(AutomaticLoginTest, ASecondLoginWhileOneRunsStartsNothing) {
  world_.server.On("login", "login/mobileCheckLogin.do", Reply{.stallMs = 300});
  SqlUtil::SaveForeignLoginData(Record("l1", "403", "lp", "t1"));
  int completions = 0;
  QVConnectAccount::ShareInstance().LoginInAutoWithComplete(
      [&](const std::string&) { ++completions; });
  QVConnectAccount::ShareInstance().LoginInAutoWithComplete(
      [&](const std::string&) { completions += 10; });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return completions > 0; }, 15));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(world_.server.AttemptCount("login", "login/mobileCheckLogin.do"), 1u);
  EXPECT_FALSE(QVConnectAccount::ShareInstance().GetIsLocking());
}

}  // namespace
}  // namespace accountsdk
