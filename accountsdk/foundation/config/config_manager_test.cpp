// The configuration records and the manager's offline paths: the online record's mapping, the
// built-in table, the token check, the cache and its fallback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/qv_sdk_config_model.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/property_list.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/config_fixture.h"

namespace accountsdk {
namespace {

using platform::phone::Value;
using ::testing::HasSubstr;
using ::testing::Not;
namespace phone_support = platform::phone::testing_support;
namespace sdk_support = accountsdk::testing_support;

const Value kRecord = {{"loginUrl", "https://login.svc.test/"},
                       {"memberUrl", "https://member.svc.test/"},
                       {"kochavaKey", "plain-kochava"},
                       {"catchAllRequest", ""},
                       {"unknownMember", "ignored"}};

Value FileRecord() {
  Value record = kRecord;
  record["kochavaKey"] = sdk_support::DesHex("plain-kochava");
  return record;
}

struct QVSDKConfigManagerTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  QVSDKConfigManager& manager() { return QVSDKConfigManager::ShareInstance(); }
  void SetUp() override { QVSDKConfigManager::ResetForTesting(); }
  void TearDown() override { QVSDKConfigManager::ResetForTesting(); }
};

TEST(QVSDKConfigModelTest, FieldsComeFromTheMembersOfTheirNames) {
  const auto record = QVSDKConfigModel::FromJson({{"loginUrl", "https://l/"},
                                                  {"version", 2},
                                                  {"isOpenOneLogin", true},
                                                  {"bbsUrl", {1}},
                                                  {"nope", "x"}});
  ASSERT_TRUE(record);
  EXPECT_EQ(record->loginUrl, "https://l/");
  EXPECT_EQ(record->version, "2");
  EXPECT_EQ(record->isOpenOneLogin, "1");
  EXPECT_FALSE(record->bbsUrl);
  EXPECT_FALSE(record->guestLogin);
  EXPECT_EQ(record->ToJson(),
            (Value{{"loginUrl", "https://l/"}, {"version", "2"}, {"isOpenOneLogin", "1"}}));
  EXPECT_FALSE(QVSDKConfigModel::FromJson(Value::array()));
  EXPECT_FALSE(QVSDKConfigModel::FromJsonText("not json"));
  EXPECT_EQ(QVSDKConfigModel::FieldNames().front(), "loginUrl");
  EXPECT_EQ(QVSDKConfigModel::FieldNames().back(), "iLogPay");
}

TEST_F(QVSDKConfigManagerTest, TheBuiltInTableKeepsWhatItDoesNotName) {
  EXPECT_EQ(manager().SdkOnlineConfig()->guestLogin, "0");
  manager().ConfigFromCode();
  const auto config = manager().SdkOnlineConfig();
  EXPECT_EQ(config->guestLogin, "0");
  EXPECT_FALSE(config->memberUrl);
  EXPECT_EQ(config->loginUrl, "https://login.svc.test/");
  EXPECT_EQ(config->helpUrl, "https://help.svc.test/sdk/");
  EXPECT_EQ(config->logmonitorUrl, "https://logmonitor.svc.test/api/");
  EXPECT_EQ(config->kernelUrl, "www.svc.test");
  EXPECT_EQ(config->iLogNet, "qvreport");
  EXPECT_EQ(config->trackingVersion, "14.5");
  EXPECT_EQ(config->version, "1");
  // This game's row comes from the settings; its attribution key is used as it stands.
  const auto& row = phone_support::SdkTestSettings()["sdk"]["builtin_rows"]["kestrom"];
  EXPECT_EQ(config->kochavaKey, row["kochavaKey"].get<std::string>());
  EXPECT_EQ(config->twitterSecret, row["twitterSecret"].get<std::string>());
  EXPECT_EQ(config->qiYuID, row["qiYuID"].get<std::string>());
}

TEST_F(QVSDKConfigManagerTest, AnOnlineRecordReplacesEveryFieldAtOnce) {
  ASSERT_TRUE(manager().DecryptionConfig(sdk_support::MakeConfigReply(FileRecord())));
  const auto config = manager().SdkOnlineConfig();
  EXPECT_FALSE(config->guestLogin);  // the creation's "0" is gone: the guest button shows
  EXPECT_EQ(config->memberUrl, "https://member.svc.test/");
  EXPECT_EQ(manager().SetConfigValue(*config), QVSDKConfigManager::kVerified);
  EXPECT_EQ(manager().SdkOnlineConfig()->kochavaKey, "plain-kochava");
}

TEST_F(QVSDKConfigManagerTest, TheTokenCheckDecidesWhetherAReplyCounts) {
  Value badToken = sdk_support::MakeConfigReply(kRecord);
  badToken["token"] = std::string(32, '0');
  Value upperToken = sdk_support::MakeConfigReply(kRecord);
  std::string upper = upperToken["token"];
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  upperToken["token"] = upper;
  Value noConfig = sdk_support::MakeConfigReply(kRecord);
  noConfig.erase("config");
  Value numberToken = sdk_support::MakeConfigReply(kRecord);
  numberToken["token"] = 5;
  struct Case {
    const char* name;
    Value reply;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"good", sdk_support::MakeConfigReply(kRecord), true},
      {"bad token", badToken, false},
      {"upper-case token", upperToken, false},
      {"no config", noConfig, false},
      {"token not a text", numberToken, false},
      {"not an object", Value::array(), false},
      // Signed, but what it deciphers to is no record.
      {"signed garbage", sdk_support::MakeConfigReplyOfText("[1,2]"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QVSDKConfigManager::ResetForTesting();
    ::testing_support::LogCapture log("QVSDKConfigManager");
    EXPECT_EQ(manager().DecryptionConfig(c.reply), c.accepted);
    EXPECT_EQ(manager().SdkOnlineConfig()->loginUrl.has_value(), c.accepted);
    EXPECT_EQ(manager().SdkOnlineConfig()->guestLogin.has_value(), !c.accepted);
    EXPECT_THAT(log.Text(), Not(HasSubstr("login.svc.test")));
  }
}

TEST_F(QVSDKConfigManagerTest, TheCacheIsAPropertyListAndIsUsedOnlyWhenItVerifies) {
  const Value reply = sdk_support::MakeConfigReply(FileRecord());
  ASSERT_TRUE(manager().SaveConfigFile(reply));
  const auto bytes = platform::phone::ReadFile(QVSDKConfigManager::ConfigFilePath(), 1 << 20);
  ASSERT_TRUE(bytes);
  const std::string text(bytes->begin(), bytes->end());
  EXPECT_FALSE(platform::phone::ParseJsonBounded(text, 1 << 20));
  EXPECT_THAT(text, HasSubstr("<plist"));

  manager().LoadFromFile();
  EXPECT_EQ(manager().SdkOnlineConfig()->memberUrl, "https://member.svc.test/");
  EXPECT_EQ(manager().SdkOnlineConfig()->kochavaKey, "plain-kochava");

  // A cache that no longer verifies gives the built-in table.
  Value tampered = reply;
  tampered["token"] = std::string(32, 'a');
  ASSERT_TRUE(platform::phone::WritePropertyList(QVSDKConfigManager::ConfigFilePath(), tampered));
  QVSDKConfigManager::ResetForTesting();
  manager().LoadFromFile();
  EXPECT_FALSE(manager().SdkOnlineConfig()->memberUrl);
  EXPECT_EQ(manager().SdkOnlineConfig()->guestLogin, "0");
  EXPECT_EQ(manager().SdkOnlineConfig()->iLogin, "mobile!mobileLoginPubV2.action");

  // A cache that is not even a property list, and then none at all.
  ASSERT_TRUE(platform::phone::WriteAtomically(QVSDKConfigManager::ConfigFilePath(), "{}"));
  QVSDKConfigManager::ResetForTesting();
  manager().LoadFromFile();
  EXPECT_EQ(manager().SdkOnlineConfig()->iLogin, "mobile!mobileLoginPubV2.action");
  manager().RemoveLocalConfigFile();
  EXPECT_FALSE(platform::phone::Exists(QVSDKConfigManager::ConfigDirectory()));
  QVSDKConfigManager::ResetForTesting();
  manager().LoadFromFile();
  EXPECT_EQ(manager().SdkOnlineConfig()->iLogin, "mobile!mobileLoginPubV2.action");
}

TEST_F(QVSDKConfigManagerTest, AVerifiedCacheWithoutLoginUrlIsAccepted) {
  ASSERT_TRUE(manager().SaveConfigFile(sdk_support::MakeConfigReply({{"memberUrl", "m/"}})));
  manager().LoadFromFile();
  EXPECT_EQ(manager().SdkOnlineConfig()->memberUrl, "m/");
  EXPECT_EQ(QVSDKConfigManager::DealWithConfigMode(*manager().SdkOnlineConfig()),
            QVSDKConfigManager::kNoLoginUrl);
}

TEST_F(QVSDKConfigManagerTest, ACacheFolderThatIsAFileIsReplaced) {
  ASSERT_TRUE(platform::phone::WriteAtomically(QVSDKConfigManager::ConfigDirectory(), "x"));
  EXPECT_TRUE(manager().SaveConfigFile(sdk_support::MakeConfigReply(kRecord)));
  EXPECT_TRUE(platform::phone::IsDirectory(QVSDKConfigManager::ConfigDirectory()));
}

TEST_F(QVSDKConfigManagerTest, WithoutTheKeysNothingVerifies) {
  env.SetSettings(Value::object());
  const Value reply = {{"token", std::string(32, '0')}, {"config", "00"}};
  EXPECT_FALSE(manager().DecryptionConfig(reply));
}

}  // namespace
}  // namespace accountsdk
