// The keychain account store: records, lists, remembered passwords, the item wrapper.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/qv_keychain_item_wrapper.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "platform/phone/file_util.h"
#include "platform/phone/keychain.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::Keychain;
using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
namespace testing_support = platform::phone::testing_support;

LoginBean Bean(const std::string& name, std::optional<std::string> bind = std::nullopt) {
  LoginBean bean;
  bean.username = name;
  bean.userpwd = Secret("a1b2c3d4e5f60718");
  bean.userid = "42";
  bean.token = Secret("tok-" + name);
  bean.bind = std::move(bind);
  return bean;
}

void FailWrites() {
  Keychain::Shared().SetWriteHookForTesting([](base::AtomicWriteStep s) {
    if (s == base::AtomicWriteStep::Write) throw base::AtomicWriteError(s, "disk full");
  });
}

std::string DefaultsFileText() {
  auto bytes = platform::phone::ReadFile(UserDefaults::Standard().FilePath(), 1 << 20);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(KeychainUtilTest, SavesLoadsAndDeletesArchivedValues) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_FALSE(KeychainUtil::Load("never"));
  EXPECT_TRUE(KeychainUtil::Save("k", Value{{"a", 1}}));
  EXPECT_TRUE(KeychainUtil::Save("k", "replaced"));
  EXPECT_EQ(KeychainUtil::Load("k"), Value("replaced"));
  platform::phone::KeychainItem item;
  ASSERT_EQ(Keychain::Shared().CopyMatching(KeychainUtil::GetKeychainQuery("k"), &item),
            platform::phone::kKeychainSuccess);
  EXPECT_EQ(item.accessible, platform::phone::kKeychainAccessibleAfterFirstUnlock);
  EXPECT_TRUE(KeychainUtil::Delete("k"));
  EXPECT_TRUE(KeychainUtil::Delete("k"));
  EXPECT_FALSE(KeychainUtil::Load("k"));
}

TEST(KeychainUtilTest, AFailedSaveKeepsTheOldValueAndSaysSo) {
  testing_support::PhoneTestEnvironment env;
  ASSERT_TRUE(KeychainUtil::Save("k", "old"));
  FailWrites();
  EXPECT_FALSE(KeychainUtil::Save("k", "new"));
  EXPECT_FALSE(KeychainUtil::Save("fresh", "new"));
  Keychain::Shared().SetWriteHookForTesting(nullptr);
  EXPECT_EQ(KeychainUtil::Load("k"), Value("old"));
  EXPECT_FALSE(KeychainUtil::Load("fresh"));
  // A value that cannot be archived (text that is not UTF-8) is a failed save too.
  EXPECT_FALSE(KeychainUtil::Save("k", Value{{"username", "bad\xff"}}));
  EXPECT_FALSE(SqlUtil::SaveUserPwd(Secret("pw\xff"), "alice"));
  EXPECT_EQ(KeychainUtil::Load("k"), Value("old"));
}

TEST(SqlUtilTest, RecordsRoundTripAndSurviveARestartAndAFailedWrite) {
  testing_support::PhoneTestEnvironment env;
  struct Record {
    const char* key;
    bool (*save)(const LoginBean&);
    LoginBean (*get)();
  };
  const std::vector<Record> records = {
      {SqlUtil::kChnFastUserInfo, &SqlUtil::SaveChnFastUserData,
       &SqlUtil::GetChnFastUserDataFromDb},
      {SqlUtil::kForeignUserInfo, &SqlUtil::SaveForeignLoginData, &SqlUtil::GetForeignDataFromDb},
      {SqlUtil::kForinFastUserInfo, &SqlUtil::SaveForeignFastUserData,
       &SqlUtil::GetForeignFastUserDataFromDb},
      {SqlUtil::kUserInfo, &SqlUtil::SaveLoginData, &SqlUtil::GetDataFromDb},
      {SqlUtil::kFastUserInfo, &SqlUtil::SaveFastUserData, &SqlUtil::GetFastUserDataFromDb},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.key);
    LoginBean bean = Bean(std::string("u-") + r.key, "1");
    bean.timestamp = "1700000000";
    bean.age = "18";  // read back only from the mainland regular record
    ASSERT_TRUE(r.save(bean));
    FailWrites();
    EXPECT_FALSE(r.save(Bean("overwritten")));
    Keychain::Shared().SetWriteHookForTesting(nullptr);
    env.Restart();
    const LoginBean back = r.get();
    EXPECT_EQ(back.username, bean.username);
    EXPECT_EQ(back.userpwd, bean.userpwd);
    EXPECT_EQ(back.token, bean.token);
    EXPECT_EQ(back.userid, "42");
    EXPECT_EQ(back.bind, "1");
    EXPECT_EQ(back.timestamp, "1700000000");
    EXPECT_FALSE(back.game);
    EXPECT_FALSE(back.age);
    const auto stored = KeychainUtil::Load(r.key);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["createData"], "20240101");  // the virtual clock's day in UTC+8
    EXPECT_FALSE(stored->contains("game"));
  }
}

TEST(SqlUtilTest, MainlandRecordGetsAgeZeroAndAnEmptyStoreGivesAnEmptyBean) {
  testing_support::PhoneTestEnvironment env;
  const LoginBean none = SqlUtil::GetChnDataFromDb();
  EXPECT_FALSE(none.username || none.userpwd || none.game || none.userid || none.token ||
               none.bind || none.timestamp || none.age);
  LoginBean bean = Bean("chn");
  bean.game = "G1";
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  EXPECT_EQ(bean.age, "0");
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().age, "0");
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().game, "G1");
  EXPECT_TRUE(SqlUtil::ClearChnLoginData());
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
}

TEST(SqlUtilTest, UnboundRegularSavesForgetTheExternalAccount) {
  testing_support::PhoneTestEnvironment env;
  struct Case {
    bool (*save)(const LoginBean&);
    const char* bind;
    bool forgets;
  };
  const std::vector<Case> cases = {{&SqlUtil::SaveForeignLoginData, "0", true},
                                   {&SqlUtil::SaveForeignLoginData, "1", false},
                                   {&SqlUtil::SaveLoginData, "0", true},
                                   {&SqlUtil::SaveFastUserData, "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bind);
    ASSERT_TRUE(KeychainUtil::Save(SqlUtil::kThirdAccountName, "fbuser"));
    ASSERT_TRUE(KeychainUtil::Save(SqlUtil::kThirdAccountType, 2));
    ASSERT_TRUE(c.save(Bean("u", c.bind)));
    EXPECT_EQ(KeychainUtil::Load(SqlUtil::kThirdAccountName), Value(c.forgets ? "" : "fbuser"));
    EXPECT_EQ(KeychainUtil::Load(SqlUtil::kThirdAccountType), Value(c.forgets ? 0 : 2));
  }
}

TEST(SqlUtilTest, ClearingGuestsKeepsTheEarlierVersionGuest) {
  testing_support::PhoneTestEnvironment env;
  ASSERT_TRUE(SqlUtil::SaveChnFastUserData(Bean("g1")));
  ASSERT_TRUE(SqlUtil::SaveForeignFastUserData(Bean("g2")));
  ASSERT_TRUE(SqlUtil::SaveFastUserData(Bean("g0")));
  EXPECT_TRUE(SqlUtil::ClearFastUserData());
  EXPECT_FALSE(SqlUtil::GetChnFastUserDataFromDb().username);
  EXPECT_FALSE(SqlUtil::GetForeignFastUserDataFromDb().username);
  EXPECT_EQ(SqlUtil::GetFastUserDataFromDb().username, "g0");
  EXPECT_TRUE(SqlUtil::ClearForeignLoginData());
  EXPECT_TRUE(SqlUtil::ClearLoginData());
}

TEST(SqlUtilTest, RememberedNamesKeepTheLastEightAndSurviveARestart) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_FALSE(SqlUtil::GetUserNameFromDb());
  for (int i = 1; i <= 8; ++i) ASSERT_TRUE(SqlUtil::SaveUserName("n" + std::to_string(i)));
  ASSERT_TRUE(SqlUtil::SaveUserName("n3"));  // moves to the end, drops nothing
  EXPECT_EQ(*SqlUtil::GetUserNameFromDb(),
            (std::vector<std::string>{"n1", "n2", "n4", "n5", "n6", "n7", "n8", "n3"}));
  ASSERT_TRUE(SqlUtil::SaveUserName("n9"));  // a ninth distinct name drops the oldest
  env.Restart();
  EXPECT_EQ(*SqlUtil::GetUserNameFromDb(),
            (std::vector<std::string>{"n2", "n4", "n5", "n6", "n7", "n8", "n3", "n9"}));
  EXPECT_TRUE(SqlUtil::DeleteUserName("n4"));
  EXPECT_EQ(SqlUtil::GetUserNameFromDb()->size(), 7u);

  ASSERT_TRUE(SqlUtil::SaveChnFastUserData(Bean("guest7")));
  EXPECT_FALSE(SqlUtil::SaveUserName("guest7"));
  EXPECT_EQ(SqlUtil::GetUserNameFromDb()->size(), 7u);

  EXPECT_TRUE(SqlUtil::SavePhone("13800000000"));
  EXPECT_TRUE(SqlUtil::SavePhone("13800000001"));
  EXPECT_TRUE(SqlUtil::DeletePhone("13800000000"));
  EXPECT_EQ(*SqlUtil::GetPhoneFromDb(), std::vector<std::string>{"13800000001"});
}

TEST(SqlUtilTest, TheMainlandRecordKeepsOnlyAPasswordMarker) {
  testing_support::PhoneTestEnvironment env;
  // A login with a password: the record carries the marker, the password table the text.
  LoginBean bean = Bean("alice");
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
  EXPECT_EQ((*KeychainUtil::Load(SqlUtil::kChnUserInfo))["userpwd"], SqlUtil::kPasswordMarker);
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, Secret(SqlUtil::kPasswordMarker));
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().token, Secret("tok-alice"));
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("alice"), Secret("a1b2c3d4e5f60718"));
  // Saving the record read back keeps the remembered text.
  LoginBean back = SqlUtil::GetChnDataFromDb();
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(back));
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("alice"), Secret("a1b2c3d4e5f60718"));

  // An earlier version's record with the DES text moves it on its next save.
  Value old = {{"username", "bob"}, {"userpwd", "0f1e2d3c4b5a6978"}, {"userid", "7"}};
  ASSERT_TRUE(KeychainUtil::Save(SqlUtil::kChnUserInfo, old));
  LoginBean oldBean = SqlUtil::GetChnDataFromDb();
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(oldBean));
  EXPECT_EQ((*KeychainUtil::Load(SqlUtil::kChnUserInfo))["userpwd"], SqlUtil::kPasswordMarker);
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("bob"), Secret("0f1e2d3c4b5a6978"));

  // A code login leaves an empty password; the guest's password stays in its own record only.
  LoginBean code = Bean("13800000000");
  code.userpwd = Secret("");
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(code));
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userpwd, Secret(""));
  LoginBean guest = Bean("guest1");
  ASSERT_TRUE(SqlUtil::SaveChnFastUserData(guest));
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(guest));
  EXPECT_FALSE(SqlUtil::GetUserPwdFromDb()->contains("guest1"));
  EXPECT_EQ(SqlUtil::GetChnFastUserDataFromDb().userpwd, Secret("a1b2c3d4e5f60718"));
  UserDefaults::Standard().Synchronize();
  EXPECT_EQ(DefaultsFileText().find("a1b2c3d4e5f60718"), std::string::npos);
  EXPECT_EQ(DefaultsFileText().find("0f1e2d3c4b5a6978"), std::string::npos);
}

TEST(SqlUtilTest, RememberedPasswordsLiveOnlyInTheKeychain) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_FALSE(SqlUtil::GetUserPwdFromDb());
  ASSERT_TRUE(SqlUtil::SaveUserPwd(Secret("pw-one"), "alice"));
  ASSERT_TRUE(SqlUtil::SaveUserPwd(Secret("pw-two"), "bob"));
  EXPECT_TRUE(SqlUtil::DeleteUserPwd("bob"));
  env.Restart();
  const auto passwords = SqlUtil::GetUserPwdFromDb();
  ASSERT_TRUE(passwords);
  ASSERT_EQ(passwords->size(), 1u);
  EXPECT_EQ(passwords->at("alice"), Secret("pw-one"));
  UserDefaults::Standard().Synchronize();
  EXPECT_EQ(DefaultsFileText().find("pw-one"), std::string::npos);

  ASSERT_TRUE(SqlUtil::SaveFastUserData(Bean("oldguest")));
  EXPECT_FALSE(SqlUtil::SaveUserPwd(Secret("x"), "oldguest"));
  FailWrites();
  EXPECT_FALSE(SqlUtil::SaveUserPwd(Secret("x"), "carol"));
}

TEST(SqlUtilTest, AnEarlierVersionsPasswordCopyIsMovedOutOfTheUserDefaults) {
  testing_support::PhoneTestEnvironment env;
  auto& defaults = UserDefaults::Standard();
  // No keychain dictionary yet: the copy moves into the keychain.
  defaults.Set(SqlUtil::kUserPwdDict, {{"alice", "legacy-pw"}});
  ASSERT_TRUE(defaults.Synchronize());
  const auto moved = SqlUtil::GetUserPwdFromDb();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->at("alice"), Secret("legacy-pw"));
  EXPECT_FALSE(defaults.Get(SqlUtil::kUserPwdDict));
  EXPECT_EQ(DefaultsFileText().find("legacy-pw"), std::string::npos);
  // The keychain already holds one: the stale copy is deleted, the keychain's wins.
  defaults.Set(SqlUtil::kUserPwdDict, {{"alice", "stale-pw"}});
  ASSERT_TRUE(SqlUtil::SaveUserPwd(Secret("pw-two"), "bob"));
  EXPECT_FALSE(defaults.Get(SqlUtil::kUserPwdDict));
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->at("alice"), Secret("legacy-pw"));
  EXPECT_EQ(DefaultsFileText().find("stale-pw"), std::string::npos);
  // A keychain that cannot take the copy leaves it where it is, so nothing is lost.
  ASSERT_TRUE(KeychainUtil::Delete(SqlUtil::kUserPwdDict));
  defaults.Set(SqlUtil::kUserPwdDict, {{"dave", "keep-me"}});
  FailWrites();
  EXPECT_FALSE(SqlUtil::GetUserPwdFromDb());
  EXPECT_TRUE(defaults.Get(SqlUtil::kUserPwdDict));
}

TEST(SqlUtilTest, OtherKeychainValues) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_FALSE(SqlUtil::GetTempUserName());
  EXPECT_TRUE(SqlUtil::SaveTempUserName("tmp1"));
  EXPECT_EQ(SqlUtil::GetTempUserName(), "tmp1");
  EXPECT_TRUE(SqlUtil::SetUUID("0F1E2D3C"));
  EXPECT_EQ(SqlUtil::GetUUID(), "0F1E2D3C");
  EXPECT_TRUE(SqlUtil::SetSQLValue("PRIVACYLOG", "PRIVACYLOG"));
  EXPECT_EQ(SqlUtil::GetSQLValueForKey("PRIVACYLOG"), Value("PRIVACYLOG"));
  // All of them survive a reinstall.
  platform::phone::Sandbox::SimulateReinstall();
  env.Restart();
  EXPECT_EQ(SqlUtil::GetUUID(), "0F1E2D3C");
}

TEST(SqlUtilTest, ConcurrentSavesLoseNoRememberedEntry) {
  testing_support::PhoneTestEnvironment env;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      EXPECT_TRUE(SqlUtil::SaveUserPwd(Secret("p" + std::to_string(t)), "u" + std::to_string(t)));
      EXPECT_TRUE(SqlUtil::SavePhone("1380000000" + std::to_string(t)));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(SqlUtil::GetUserPwdFromDb()->size(), 8u);
  EXPECT_EQ(SqlUtil::GetPhoneFromDb()->size(), 8u);
}

TEST(QVKeychainItemWrapperTest, WritesReadsBackAndResets) {
  testing_support::PhoneTestEnvironment env;
  {
    QVKeychainItemWrapper fresh("UUID", std::nullopt);
    EXPECT_EQ(fresh.ObjectForKey(QVKeychainItemWrapper::kGeneric), Value("UUID"));
    EXPECT_EQ(fresh.ObjectForKey(QVKeychainItemWrapper::kData), Value(""));
    EXPECT_EQ(fresh.QvGenericPasswordQuery().generic, "UUID");
    EXPECT_TRUE(fresh.SetObjectForKey("DEVICE-1", QVKeychainItemWrapper::kData));
    EXPECT_TRUE(fresh.SetObjectForKey(nullptr, QVKeychainItemWrapper::kData));     // ignored
    EXPECT_TRUE(fresh.SetObjectForKey("DEVICE-2", QVKeychainItemWrapper::kData));  // an update
  }
  env.Restart();
  QVKeychainItemWrapper again("UUID", std::nullopt);
  EXPECT_EQ(again.ObjectForKey(QVKeychainItemWrapper::kData), Value("DEVICE-2"));
  std::vector<platform::phone::KeychainItem> all;
  ASSERT_EQ(Keychain::Shared().CopyAllMatching({}, &all), platform::phone::kKeychainSuccess);
  EXPECT_EQ(all.size(), 1u);
  again.ResetKeychainItem();
  EXPECT_EQ(again.ObjectForKey(QVKeychainItemWrapper::kData), Value(""));
  EXPECT_EQ(Keychain::Shared().CopyMatching({.generic = "UUID"}, nullptr),
            platform::phone::kKeychainItemNotFound);
  // A failed write is reported, so the device identifier can try again.
  FailWrites();
  EXPECT_FALSE(again.SetObjectForKey("DEVICE-3", QVKeychainItemWrapper::kData));
}

}  // namespace
}  // namespace accountsdk
