// The external-account requests against the local login service: the bind status, binding
// (what the records and keys gain, what the facade hears), and the external sign-in with each
// kind's form, its escaping and its save flag.

#include "accountsdk/login/quickly_bind_account_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/qv_connect_account.h"
#include "platform/phone/codecs.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/game_center_client.h"
#include "testing/login_fixture/login_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using testing_support::LoginWorld;

QVThirdAccount External(const std::string& id, const std::string& token,
                        const std::string& name = "Ext") {
  QVThirdAccount a;
  a.userID = id;
  a.userName = name;
  a.token = Secret(token);
  a.netCode = QVThirdAccount::kObtained;
  return a;
}

class QuicklyBindAccountServiceTest : public ::testing::Test {
 protected:
  QuicklyBindAccountServiceTest() : world_({.chn = false}) {
    world_.server.AddOverseasAccount({.username = "acct1", .password = "p", .sid = "301"});
    LoginBean login = LoginBean::Init();
    login.username = "acct1";
    login.userid = "301";
    login.bind = "20";
    SqlUtil::SaveForeignLoginData(login);
    SqlUtil::SaveForeignFastUserData(login);
  }
  ~QuicklyBindAccountServiceTest() override { QVConnectAccount::ShareInstance().SetBindType(0); }

  std::string Bind(const QVThirdAccount& account, uint32_t channel,
                   const std::string& user = "acct1") {
    std::optional<std::string> out;
    QuicklyBindAccountService::BindAccount(
        user, "Deposits", account, channel, [&](const std::string& r) {
          // The store and the facade were told on main.
          EXPECT_TRUE(platform::phone::DispatchQueue::IsMainThread());
          out = r;
        });
    MainRunLoop::Shared().RunUntil([&] { return out.has_value(); }, 10);
    return out.value_or("timeout");
  }
  QVUserInfoModel Login(const QVThirdAccount& account, uint32_t type, bool save) {
    std::optional<QVUserInfoModel> out;
    QuicklyBindAccountService::Login(account, "Deposits", "1", type, save,
                                     [&](const QVUserInfoModel& m) { out = m; });
    MainRunLoop::Shared().RunUntil([&] { return out.has_value(); }, 10);
    return out.value_or(QVUserInfoModel{});
  }

  LoginWorld world_;
  testing_support::RecordingFQuorvelSDK overseas_;
};

TEST_F(QuicklyBindAccountServiceTest, ABindAddsTheChannelsBitToBothRecordsAndTellsTheFacade) {
  struct Case {
    uint32_t bindType;
    bool firstFastKeys;
    bool fastLoginCleared;
  };
  for (const Case c : {Case{1, true, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.bindType);
    LoginBean login = SqlUtil::GetForeignDataFromDb();
    login.bind = "20";
    SqlUtil::SaveForeignLoginData(login);
    SqlUtil::SaveForeignFastUserData(login);
    KeychainUtil::Delete(QuicklyBindAccountService::kFirstFastNameKey);
    platform::phone::UserDefaults::Standard().Set("isFastLogin", true);
    overseas_.log.Clear();
    QVConnectAccount::ShareInstance().SetBindType(c.bindType);

    const std::string reply = Bind(External("gc-" + std::to_string(c.bindType), "t", "Ada"), 3);
    EXPECT_EQ(Value::parse(reply)["status"], "1");
    EXPECT_EQ(SqlUtil::GetForeignDataFromDb().bind, "28");
    EXPECT_EQ(SqlUtil::GetForeignFastUserDataFromDb().bind, "28");
    EXPECT_EQ(KeychainUtil::Load(QuicklyLoginService::kThirdNameTempKey), Value("acct1"));
    EXPECT_EQ(KeychainUtil::Load(QuicklyLoginService::kThirdTypeTempKey), Value(8));
    EXPECT_EQ(KeychainUtil::Load(QuicklyBindAccountService::kFirstFastNameKey).has_value(),
              c.firstFastKeys);
    EXPECT_EQ(platform::phone::UserDefaults::Standard().Get("isFastLogin"),
              Value(!c.fastLoginCleared));
    const auto calls = overseas_.log.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "userBindCallback");
    const Value record = Value::parse(calls[0].arguments.get<std::string>());
    EXPECT_EQ(record["bind"], "28");
    EXPECT_FALSE(record.contains("userpwd"));
  }
  world_.server.ExpectNoProblems();
}

TEST_F(QuicklyBindAccountServiceTest, ARefusedOrLostBindStoresNothing) {
  world_.server.BindExternal(2, "fb-9", "someoneElse");
  EXPECT_EQ(Value::parse(Bind(External("fb-9", "t"), 2))["status"], "20001");
  world_.server.On("login", "login/bindAccount.do", Reply{.status = 500});
  EXPECT_EQ(Bind(External("fb-10", "t"), 2), QuicklyBindAccountService::kNoReply);
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().bind, "20");
  EXPECT_TRUE(overseas_.log.Calls().empty());

  // Without a block the reply is dropped.
  QuicklyBindAccountService::BindAccount("acct1", "Deposits", External("fb-11", "t"), 2, nullptr);
  ASSERT_TRUE(world_.server.WaitForRequests("login", "login/bindAccount.do", 3));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().bind, "20");
  EXPECT_TRUE(overseas_.log.Calls().empty());
}

TEST_F(QuicklyBindAccountServiceTest, TheBindStatusAnswersOkAndBound) {
  world_.server.BindExternal(4, "tw-1", "acct1");
  auto status = [](const QVThirdAccount& a, uint32_t channel) {
    std::optional<std::pair<bool, bool>> out;
    QuicklyBindAccountService::IsBindStatue(a, channel, "Deposits", [&](bool ok, bool bound) {
      out = {ok, bound};
    });
    MainRunLoop::Shared().RunUntil([&] { return out.has_value(); }, 10);
    return out;
  };
  EXPECT_EQ(status(External("tw-1", "t"), 4), std::make_pair(true, true));
  EXPECT_EQ(status(External("tw-2", "t"), 4), std::make_pair(true, false));
  // An id with the form's own characters is escaped and its cookie still verifies.
  EXPECT_EQ(status(External("a&b=c+d", "t"), 4), std::make_pair(true, false));
  world_.server.On("login", "login/checkChannelBindStatus.do", Reply{.nonJson = true});
  EXPECT_EQ(status(External("tw-1", "t"), 4), std::make_pair(false, false));
  world_.server.ExpectNoProblems();
  EXPECT_EQ(world_.server.Requests("login", "login/checkChannelBindStatus.do")[2].fields["cid"],
            "a&b=c+d");
}

TEST_F(QuicklyBindAccountServiceTest, EachKindsLoginFormAndTheSaveFlag) {
  world_.server.BindExternal(4, "tw-2002", "acct1");
  QVThirdAccount twitter = External("tw-2002", "tw-token");
  QVUserInfoModel r = Login(twitter, 4, /*save=*/false);
  EXPECT_EQ(r.status, "1");
  EXPECT_EQ(r.username, "acct1");
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);  // save off: nothing stored
  auto forms = world_.server.Requests("login", "login/phoneLoginVerify/twitterVerifySession.do");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_FALSE(forms[0].fields.contains("secret"));
  EXPECT_EQ(forms[0].fields["area"], "1");

  twitter.otherDict = {{"authTokenSecret", "tw-secret"}};
  r = Login(twitter, 4, /*save=*/true);
  EXPECT_EQ(r.status, "1");
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, "acct1");
  EXPECT_EQ(UserDefaultManage::ShareInstance().GetValueForKey("userName"), Value("acct1"));
  forms = world_.server.Requests("login", "login/phoneLoginVerify/twitterVerifySession.do");
  EXPECT_EQ(forms[1].fields["secret"], "tw-secret");

  // Facebook: not bound yet.
  EXPECT_EQ(Login(External("fb-1001", "fb-token"), 2, true).status, "10012");
  // A token the service cannot verify.
  EXPECT_EQ(Login(External("fb-1001", "forged"), 2, true).status, "99999");
  world_.server.ExpectNoProblems();
}

TEST_F(QuicklyBindAccountServiceTest, GameCenterSendsItsSignatureEscapedAndVerified) {
  platform::vendors::RecordingGameCenterClient gc;
  gc.SetCompletionQueue(platform::vendors::StandIn::CompletionQueue::Inline);
  std::optional<platform::vendors::GameCenterSignature> signature;
  gc.GenerateIdentitySignature([&](const auto& s, std::optional<int64_t>) { signature = s; });
  ASSERT_TRUE(signature);
  QVThirdAccount account = External(gc.LocalPlayer().playerId, "", "GC Player");
  account.token.reset();
  account.otherDict = {{"signature", platform::phone::Base64Encode(signature->signature)},
                       {"salt", platform::phone::Base64Encode(signature->salt)},
                       {"publicKeyUrl", signature->publicKeyUrl},
                       {"timestamp", signature->timestamp}};
  world_.server.BindExternal(3, gc.LocalPlayer().playerId, "acct1");
  EXPECT_EQ(Login(account, 3, false).status, "1");
  const auto forms =
      world_.server.Requests("login", "login/phoneLoginVerify/gamecenterVerifySession.do");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_TRUE(forms[0].verdict.signatureOk);
  EXPECT_EQ(forms[0].fields["salt"], "+/8A+w==");
  EXPECT_EQ(forms[0].body.find("+/8A"), std::string::npos);  // sent escaped

  account.otherDict = nullptr;
  EXPECT_EQ(Login(account, 3, false).status, "99999");
  const auto bare =
      world_.server.Requests("login", "login/phoneLoginVerify/gamecenterVerifySession.do")[1];
  EXPECT_FALSE(bare.fields.contains("playerId"));
  EXPECT_FALSE(bare.fields.contains("signature"));
}

TEST_F(QuicklyBindAccountServiceTest, ARefusedLoginCarriesItsCodeAnd70024ItsAccount) {
  world_.server.AddOverseasAccount(
      {.username = "held", .password = "p", .sid = "777", .heldForService = true});
  world_.server.BindExternal(12, "apple.0001", "held");
  const QVUserInfoModel r = Login(External("apple.0001", "apple-identity"), 12, true);
  EXPECT_EQ(r.status, "70024");
  EXPECT_EQ(r.sid, "777");
  EXPECT_FALSE(r.checkBool);
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
  world_.server.On("login", "login/phoneLoginVerify/apple.do", Reply{.stallMs = 0, .drop = true});
  EXPECT_EQ(Login(External("apple.0001", "apple-identity"), 12, true).status, "0");
}

}  // namespace
}  // namespace accountsdk
