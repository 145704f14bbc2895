// The facade's faces as the lower layers see them: the class getters from the local
// configuration and the region, the stand-ins while nothing is wired, and the outlets.

#include "accountsdk/foundation/faces/quorvel_sdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "platform/phone/property_list.h"
#include "platform/phone/user_defaults.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
namespace phone_support = platform::phone::testing_support;

struct Getters {
  std::optional<std::string> game, channel, name, orientation;
  friend bool operator==(const Getters&, const Getters&) = default;
};

Getters Read() {
  return {QuorvelSDK::GetQuorvelGame(), QuorvelSDK::GetChannelNo(), QuorvelSDK::GetGameName(),
          QuorvelSDK::GetOrientation()};
}

TEST(QuorvelSDKTest, ClassGettersReadTheLocalConfigurationByRegion) {
  const Value current = {{"CHANNEL_NO", "11"},        {"CHANNEL_FNO", "12"},
                         {"QUORVEL_GAME", "kestrom"}, {"QUORVEL_FGAME", "fkestrom"},
                         {"GAME_NAME", "Deposits"},   {"ORIENTATION", "0"}};
  const Value older = {{"channelType", "21"}, {"fChannelType", "22"}, {"game", "old"},
                       {"fGame", "fold"},     {"gameName", "Old"},    {"screenOrientation", "1"}};
  Value both = older;
  both.update(current);
  Value numbers = {{"CHANNEL_NO", 7}, {"fChannelType", "ignored"}};
  struct Case {
    const char* name;
    std::optional<Value> list;  // nothing: no file
    Getters mainland, overseas;
  };
  const std::vector<Case> cases = {
      {"current keys",
       current,
       {"kestrom", "11", "Deposits", "0"},
       {"fkestrom", "12", "Deposits", "0"}},
      {"older keys", older, {"old", "21", "Old", "1"}, {"fold", "22", "Old", "1"}},
      // With "CHANNEL_NO" only the current keys count.
      {"both sets", both, {"kestrom", "11", "Deposits", "0"}, {"fkestrom", "12", "Deposits", "0"}},
      {"a number", numbers, {std::nullopt, "7", std::nullopt, std::nullopt}, {}},
      {"no file", std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phone_support::PhoneTestEnvironment env;
    const auto path = env.Root() / "quorvel_Config.plist";
    if (c.list) {
      ASSERT_TRUE(platform::phone::WritePropertyList(path, *c.list));
    }
    QVSDKConfigManager::ResetForTesting(path);
    EXPECT_EQ(QVSDKConfigManager::ShareInstance().LocalConfig().checkAccountCenter, "NO");
    UserDefaults::Standard().Set("QV_ISCHN", true);
    EXPECT_EQ(Read(), c.mainland);
    UserDefaults::Standard().Set("QV_ISCHN", false);
    EXPECT_EQ(Read(), c.overseas);
  }
  QVSDKConfigManager::ResetForTesting();
}

TEST(QuorvelSDKTest, TheShippedPropertyListNamesThisGame) {
  phone_support::PhoneTestEnvironment env;
  QVSDKConfigManager::ResetForTesting();
  UserDefaults::Standard().Set("QV_ISCHN", true);
  EXPECT_EQ(QuorvelSDK::GetQuorvelGame(), "kestrom");
  EXPECT_EQ(QuorvelSDK::GetOrientation(), "0");
}

TEST(QuorvelSDKTest, WithNothingWiredCallsAreLoggedAndAnswerNeutrally) {
  phone_support::PhoneTestEnvironment env;
  ::testing_support::LogCapture facadeLog("QuorvelSDK");
  ::testing_support::LogCapture noticeLog("SdkNotice");
  ::testing_support::LogCapture reportsLog("SdkReports");
  const PhoneBean bound = QuorvelSDK::GetInstance().HasBindPhone();
  EXPECT_FALSE(bound.isBindPhone);
  EXPECT_FALSE(bound.phone);
  EXPECT_FALSE(QuorvelSDK::GetInstance().LoginCallBack("{}"));
  EXPECT_EQ(QuorvelSDK::GetInstance().Delegate(), nullptr);
  FQuorvelSDK::ShareInstance().UserBindCallback("{}");
  SdkNotice::Toast("hello", 2);
  SdkReports::ReportInstall(SdkReports::InstallReport::kCaidQuery);
  EXPECT_THAT(facadeLog.Text(), HasSubstr("hasBindPhone: no facade wired"));
  EXPECT_THAT(facadeLog.Text(), HasSubstr("FQuorvelSDK userBindCallback: no facade wired"));
  EXPECT_THAT(noticeLog.Text(), HasSubstr("no notice wired: hello"));
  EXPECT_THAT(reportsLog.Text(), HasSubstr("CAID query: no reports wired"));
}

TEST(QuorvelSDKTest, InstalledObjectsReceiveTheCallsUntilTheyGo) {
  phone_support::PhoneTestEnvironment env;
  {
    testing_support::RecordingSdk sdk;
    sdk.facade.hasBindPhoneAnswer.isBindPhone = true;
    sdk.facade.hasBindPhoneAnswer.phone = "13800000000";
    EXPECT_EQ(QuorvelSDK::GetInstance().HasBindPhone().phone, "13800000000");
    EXPECT_TRUE(QuorvelSDK::GetInstance().LoginCallBack("{\"status\":\"1\"}"));
    FQuorvelSDK::ShareInstance().UserBindCallback("{}");
    SdkNotice::Toast("网络问题，请重新尝试！404", 2);
    SdkNotice::ShowLoading("loading...");
    SdkNotice::HideLoading();
    SdkReports::ReportInstall(SdkReports::InstallReport::kOverseasAttribution);
    EXPECT_THAT(sdk.facade.log.Operations(), ElementsAre("hasBindPhone", "loginCallBack"));
    EXPECT_THAT(sdk.overseas.log.Operations(), ElementsAre("userBindCallback"));
    EXPECT_THAT(sdk.notice.Toasts(), ElementsAre(Pair("网络问题，请重新尝试！404", 2.0)));
    EXPECT_THAT(sdk.notice.log.Operations(), ElementsAre("toast", "showLoading", "hideLoading"));
    EXPECT_THAT(sdk.reports.InstallReports(),
                ElementsAre(SdkReports::InstallReport::kOverseasAttribution));
  }
  EXPECT_FALSE(QuorvelSDK::GetInstance().HasBindPhone().isBindPhone);
}

}  // namespace
}  // namespace accountsdk
