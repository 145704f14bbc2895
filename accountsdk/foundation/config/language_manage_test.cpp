// The SDK language: the device's code, the stored choice, the string tables.

#include "accountsdk/foundation/config/language_manage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/phone/notification_center.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

Value Preferring(const std::string& language) { return {{"locale", {{"preferred", {language}}}}}; }

TEST(LanguageManageTest, TheDevicesLanguageGivesTheSdkCode) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zh-Hans-CN", "zh-Hans"}, {"zh-Hant-TW", "zh-Hant"}, {"ja-JP", "ja"},
      {"ko-KR", "ko"},           {"en-AU", "en"},           {"en", "en"},
      {"fr-FR", "en"},           {"zh-HK", "en"},           {"", "en"},
  };
  for (const auto& [preferred, code] : cases) {
    SCOPED_TRACE(preferred);
    EXPECT_EQ(LanguageManage::DeviceCode(preferred), code);
  }
}

TEST(LanguageManageTest, TheChoiceIsStoredAndAutomaticFollowsTheDevice) {
  phone_support::PhoneTestEnvironment env(Preferring("ja-JP"));
  auto& language = LanguageManage::ShareInstance();
  language.ResetForTesting();
  // First launch: automatic is stored, but no number until the game chooses.
  EXPECT_EQ(UserDefaults::Standard().Get(LanguageManage::kTypeKey), Value("AUTO_LANGUAGE_TYPE"));
  EXPECT_FALSE(UserDefaults::Standard().Get(LanguageManage::kNumberKey));
  EXPECT_EQ(language.GetLanguage(), 0u);
  EXPECT_TRUE(language.IsAuto());
  EXPECT_EQ(language.DefaultLanguage(), "ja");
  EXPECT_EQ(language.GetLanguageStr(), "ja");

  int reloads = 0;
  auto token = platform::phone::NotificationCenter::Default().AddObserver(
      LanguageManage::kReloadNotification, nullptr, [&](const auto&) { ++reloads; });
  language.SetLanguage(7);
  EXPECT_EQ(language.GetLanguage(), 7u);
  EXPECT_EQ(language.GetLanguageStr(), "zh-Hans");
  EXPECT_FALSE(language.IsAuto());
  language.SetLanguage(3);
  env.Restart();
  language.ResetForTesting();
  EXPECT_EQ(language.LanguageType(), "en");
  EXPECT_EQ(language.GetLanguage(), 3u);
  language.SetLanguage(0);
  EXPECT_TRUE(language.IsAuto());
  EXPECT_EQ(language.GetLanguageStr(), "ja");
  EXPECT_EQ(reloads, 3);

  // A stored number out of range reads as its nearest value.
  UserDefaults::Standard().Set(LanguageManage::kNumberKey, -4);
  EXPECT_EQ(language.GetLanguage(), 0u);
  UserDefaults::Standard().Remove(LanguageManage::kTypeKey);
  EXPECT_FALSE(language.GetLanguageStr());
}

TEST(LanguageManageTest, TextsComeFromTheCurrentLanguagesTable) {
  phone_support::PhoneTestEnvironment env(Preferring("zh-Hant-TW"));
  auto& language = LanguageManage::ShareInstance();
  language.ResetForTesting();
  EXPECT_EQ(language.LocalizedStringByKey("QVExitAccount", "Localizable"), "帳號已退出");
  language.SetLanguage(3);
  EXPECT_EQ(language.LocalizedStringByKey("QVExitAccount", "Localizable"), "You have signed out");
  // A key the table lacks comes back as itself; so does one of a table that does not exist.
  EXPECT_EQ(language.LocalizedStringByKey("NoSuchKey", "Localizable"), "NoSuchKey");
  EXPECT_EQ(language.LocalizedStringByKey("QVExitAccount", "NoSuchTable"), "QVExitAccount");
  // A language without a folder gives nothing.
  language.SetLanguageType("fr");
  language.SetIsAuto(false);
  EXPECT_FALSE(language.LocalizedStringByKey("QVExitAccount", "Localizable"));
}

}  // namespace
}  // namespace accountsdk
