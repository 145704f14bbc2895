// The install bookkeeping and the account counters, across restarts and a reinstall.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "accountsdk/foundation/config/config_install_hooks.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "platform/phone/file_util.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/secret.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;
using Report = SdkReports::InstallReport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace phone_support = platform::phone::testing_support;
namespace sdk_support = accountsdk::testing_support;

UserDefaultManage& Defaults() { return UserDefaultManage::ShareInstance(); }

void StoreAccount(const char* id, std::optional<std::string> password = std::nullopt) {
  LoginBean bean;
  bean.username = std::string("user") + id;
  bean.userid = id;
  if (password) bean.userpwd = Secret(*password);
  ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
}

TEST(UserDefaultManageTest, FirstInstallHoldsOncePerInstallation) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  sdk_support::RecordingSdkReports reports;
  ConfigInstallHooks hooks;
  QVSDKConfigManager::ResetForTesting();
  UserDefaults::Standard().Set("QV_ISCHN", true);
  StoreAccount("42");

  EXPECT_TRUE(Defaults().FirstInstall());
  EXPECT_EQ(UserDefaults::Standard().Get("QV_SDK_FIRST_INSTALL"), Value(false));
  EXPECT_EQ(UserDefaults::Standard().Get("QV_SDK_SDK_VERSION"), Value(1.71));
  EXPECT_EQ(UserDefaults::Standard().Get("QV_SDK_WAX_VERSION"), Value(1));
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().userid);  // a fresh install forgets the login
  EXPECT_FALSE(Defaults().FirstInstall());
  EXPECT_THAT(reports.InstallReports(), ElementsAre(Report::kMainlandAttribution));

  // A restart keeps the marker; with launchCAID "1" later launches ask for the CAID.
  env.Restart();
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
      [](QVSDKConfigModel& c) { c.launchCAID = "1"; });
  reports.log.Clear();
  StoreAccount("42");
  EXPECT_FALSE(Defaults().FirstInstall());
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userid, "42");

  // A reinstall wipes the user defaults but not the keychain: a first install again, which
  // clears the surviving login record.
  platform::phone::Sandbox::SimulateReinstall();
  UserDefaults::Standard().Set("QV_ISCHN", true);
  EXPECT_TRUE(Defaults().FirstInstall());
  EXPECT_FALSE(SqlUtil::GetChnDataFromDb().userid);
  EXPECT_THAT(
      reports.InstallReports(),
      ElementsAre(Report::kMainlandAttribution, Report::kCaidQuery, Report::kMainlandAttribution));
  QVSDKConfigManager::ResetForTesting();
}

TEST(UserDefaultManageTest, OverseasInstallsReportAttributionAndResendConsent) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  sdk_support::RecordingSdkReports reports;
  ConfigInstallHooks hooks;
  QVSDKConfigManager::ResetForTesting();
  UserDefaults::Standard().Set("QV_ISCHN", false);
  UserDefaults::Standard().Set("UPLOAD_GDPR_FAIL", 1);
  StoreAccount("7");
  EXPECT_TRUE(Defaults().FirstInstall());
  EXPECT_FALSE(Defaults().FirstInstall());
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userid, "7");
  EXPECT_THAT(reports.InstallReports(),
              ElementsAre(Report::kOverseasAttribution, Report::kConsentLogResend,
                          Report::kConsentLogResend));
}

TEST(UserDefaultManageTest, WithoutHooksTheBookkeepingTouchesNoLoginRecord) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  sdk_support::RecordingSdkReports reports;
  UserDefaults::Standard().Set("QV_ISCHN", true);
  StoreAccount("42");
  // Nothing wired: the region is unknown, so the mainland's clearing of the login record must
  // not run on a guess.
  EXPECT_TRUE(Defaults().FirstInstall());
  EXPECT_EQ(SqlUtil::GetChnDataFromDb().userid, "42");
  EXPECT_THAT(reports.InstallReports(), ElementsAre(Report::kOverseasAttribution));
}

TEST(UserDefaultManageTest, UpdateInstallActsOnlyOnAnotherStoredVersion) {
  phone_support::PhoneTestEnvironment env(phone_support::SdkTestSettings());
  ConfigInstallHooks hooks;
  QVSDKConfigManager::ResetForTesting();
  auto& manager = QVSDKConfigManager::ShareInstance();
  ASSERT_TRUE(manager.SaveConfigFile({{"token", "t"}, {"config", "c"}}));
  UserDefaults::Standard().Set("QYCurrentLogin", "someone");
  EXPECT_FALSE(Defaults().UpdateInstall());  // nothing stored: nothing changes
  EXPECT_EQ(UserDefaults::Standard().Get("QYCurrentLogin"), Value("someone"));
  Defaults().SetValue(1.71, "QV_SDK_SDK_VERSION");
  EXPECT_FALSE(Defaults().UpdateInstall());
  EXPECT_TRUE(platform::phone::Exists(QVSDKConfigManager::ConfigFilePath()));
  Defaults().SetValue(1.7, "QV_SDK_SDK_VERSION");
  EXPECT_TRUE(Defaults().UpdateInstall());
  EXPECT_EQ(UserDefaults::Standard().Get("QYCurrentLogin"), Value(""));
  EXPECT_EQ(UserDefaults::Standard().Get("QV_SDK_SDK_VERSION"), Value(1.71));
  EXPECT_FALSE(platform::phone::Exists(QVSDKConfigManager::ConfigDirectory()));
}

TEST(UserDefaultManageTest, PlainValues) {
  phone_support::PhoneTestEnvironment env;
  Defaults().SetValue(nullptr, "k");
  EXPECT_EQ(Defaults().GetValueForKey("k"), Value(""));  // stored as "", not removed
  EXPECT_EQ(Defaults().GetValueForKey("d", Value(3)), Value(3));
  EXPECT_EQ(Defaults().GetValueForKey("d"), Value(3));
  EXPECT_FALSE(Defaults().GetValueForKey("e", std::nullopt));
  Defaults().RemoveValueForKey("k");
  EXPECT_FALSE(Defaults().GetValueForKey("k"));
}

TEST(AccountUtilTest, LoginCountRunsOneToFiveForAnAccountWithoutPassword) {
  phone_support::PhoneTestEnvironment env;
  StoreAccount("9");
  std::vector<int32_t> counts;
  for (int i = 0; i < 6; ++i) {
    counts.push_back(AccountUtil::GetLoginCount());
    if (i == 2) env.Restart();  // the count survives a restart
  }
  EXPECT_THAT(counts, ElementsAre(1, 2, 3, 4, 5, 1));
  EXPECT_EQ(UserDefaults::Standard().Get("LOGINCOUNT"), (Value{{"9", 1}}));

  StoreAccount("10", "a1b2c3");
  EXPECT_EQ(AccountUtil::GetLoginCount(), 0);
  EXPECT_EQ(UserDefaults::Standard().Get("LOGINCOUNT"), (Value{{"9", 1}}));
  ASSERT_TRUE(SqlUtil::SaveTempUserName("user11"));
  StoreAccount("11");
  EXPECT_EQ(AccountUtil::GetLoginCount(), 0);
  EXPECT_TRUE(AccountUtil::IsCommonDevice());
  UserDefaults::Standard().Set("templetUsername", "user12");
  EXPECT_TRUE(AccountUtil::IsGuestAccount("user12"));
  EXPECT_FALSE(AccountUtil::IsGuestAccount(std::nullopt));
  // No account id: nothing to count under, nothing stored.
  ASSERT_TRUE(SqlUtil::ClearChnLoginData());
  EXPECT_EQ(AccountUtil::GetLoginCount(), 0);
  EXPECT_FALSE(AccountUtil::IsCommonDevice());
}

TEST(AccountUtilTest, ConcurrentCountsLoseNothing) {
  phone_support::PhoneTestEnvironment env;
  StoreAccount("5");
  constexpr int kThreads = 8;
  constexpr int kEach = 7;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) AccountUtil::GetLoginCount();
    });
  }
  for (auto& thread : threads) thread.join();
  // 56 counts of a cycle of five leave 56 mod 5.
  EXPECT_EQ(UserDefaults::Standard().Get("LOGINCOUNT"), (Value{{"5", (kThreads * kEach) % 5}}));
}

TEST(AccountUtilTest, ACommonDeviceIsOneWithFourLoginsWithinThirtyDays) {
  phone_support::PhoneTestEnvironment env;
  using namespace std::chrono;
  env.Clock().SetWall(sys_days(year(2025) / 3 / 1));
  StoreAccount("3");
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(AccountUtil::IsCommonDevice());
  EXPECT_THAT(answers, ElementsAre(false, false, false, true, true));
  env.Clock().SetWall(sys_days(year(2025) / 4 / 2));
  EXPECT_FALSE(AccountUtil::IsCommonDevice());  // 32 days since the last one: counting anew
  EXPECT_FALSE(AccountUtil::IsCommonDevice());
  const auto devices = UserDefaults::Standard().Get("COMMONDEVICE");
  ASSERT_TRUE(devices && devices->size() == 1);
  EXPECT_EQ((*devices)[0]["count"], 2);
}

TEST(AccountUtilTest, HasBindPhoneIsTheFacadesAnswer) {
  phone_support::PhoneTestEnvironment env;
  sdk_support::RecordingQuorvelSDK facade;
  facade.hasBindPhoneAnswer.isBindPhone = true;
  facade.hasBindPhoneAnswer.phone = "13800000000";
  const PhoneBean bean = AccountUtil::HasBindPhone();
  EXPECT_TRUE(bean.isBindPhone);
  EXPECT_EQ(bean.phone, "13800000000");
  EXPECT_THAT(facade.log.Operations(), ElementsAre("hasBindPhone"));
}

}  // namespace
}  // namespace accountsdk
