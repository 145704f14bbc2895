// Search-ads attribution over the local server: the mainland flow's token attempts, exchange
// and legacy path, each ending in the activation report through the facade; the overseas log
// with its sign, retries and kept parameters; the install reports that start them.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "accountsdk/services/asa_attribution.h"
#include "accountsdk/services/services_reports.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/eventually.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Settings;
using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::testing_support::Eventually;
using platform::phone::testing_support::Reply;
namespace phone_support = platform::phone::testing_support;

// The six fields sit under a version key and carry an "iad-" prefix. The mainland path reports
// them without the prefix ("iad-click-date" becomes "click-date"), the overseas path in camel case
// ("clickDate"). Output fields that have no entry here are expected as empty strings, such as
// "keyword-matchtype" and "conversionDate".
const Value kDetails = {{"Version3.1",
                         {{"iad-attribution", "true"},
                          {"iad-org-name", "Quorvel Games"},
                          {"iad-campaign-id", "1234"},
                          {"iad-click-date", "2021-03-04T05:06:07Z"},
                          {"iad-purchase-date", "2021-03-05T01:02:03Z"},
                          {"iad-keyword", "farm"}}}};

// Starts each test as a mainland phone on system 15.0. Members are built in the order env, server,
// sdk and destroyed in reverse, so the phone environment outlives both the server and the
// recording facade that lean on it.
struct SearchAdsTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  void SetUp() override {
    server.ApplySettings();
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
    Settings::Get().MergeForTesting({{"device", {{"system_version", "15.0"}}}});
  }
  void TearDown() override {
    // Leftover main-queue work gets its chance to run here, while the server and the recording
    // facade still exist; the members are destroyed only after this method returns.
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  // Turns the phone into an overseas one and points the log-monitor address at the local server.
  // Call it after SetUp, which writes the mainland flag and rebuilds the configuration and so
  // would undo both changes.
  static void Overseas(const phone_support::ServiceServer& s) {
    UserDefaults::Standard().Set("QV_ISCHN", false);
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [&](QVSDKConfigModel& c) { c.fLogmonitorUrl = s.BaseUrl("logmonitor"); });
  }
  // The activation report's value, once the facade has it.
  std::optional<std::string> Activation() {
    // Polls the recorded facade calls until an "eventReport" with the activation channel and key
    // shows up. An absent report gives nullopt, while a report sent with no campaign gives an
    // empty string, so callers can tell the two apart.
    std::optional<std::string> value;
    Eventually([&] {
      // The CAID answer reaches the report on the main queue.
      MainRunLoop::Shared().Quiesce(0.05);
      // The scan takes the first match in the log. A test that runs the flow more than once must
      // clear the log in between, or it reads the earlier run's report again.
      for (const auto& call : sdk.facade.log.Calls()) {
        if (call.operation == "eventReport" && call.arguments.size() == 3 &&
            call.arguments[0] == ASAAttribution::kReportChannel &&
            call.arguments[1] == ASAAttribution::kActivateKey) {
          value = call.arguments[2].get<std::string>();
          return true;
        }
      }
      return false;
    });
    return value;
  }
  // The report is JSON text whose "extend" member is itself JSON text, hence the two parses. An
  // empty report also gives nullopt, so a test that asserts on this result fails both when no
  // report came and when it came empty.
  std::optional<Value> ActivationCampaign() {
    const auto value = Activation();
    if (!value || value->empty()) return std::nullopt;
    return Value::parse(Value::parse(*value)["extend"].get<std::string>());
  }
};

TEST_F(SearchAdsTest, TheActivationReportFollowsTheCaidQueryAndCarriesTheCampaign) {
  ASAAttribution::Run();
  const auto campaign = ActivationCampaign();
  ASSERT_TRUE(campaign);
  EXPECT_EQ(server.AttemptCount("logmonitor", "*sdk_api!getCaid.action"), 1u);  // first
  // The whole object is compared, so a missing, renamed or additional field fails the test, not
  // just a wrong value.
  EXPECT_EQ(*campaign, (Value{{"attribution", "true"},
                              {"org-id", "40669820"},
                              {"campaign-id", "542370539"},
                              {"conversion-type", "Download"},
                              {"click-date", "2021-03-04T05:06Z"},
                              {"adgroup-id", "542317095"},
                              {"country-or-region", "CN"},
                              {"keyword-id", "87675432"},
                              {"creativeset-id", "542317136"}}));
  const auto exchange = server.Requests("attrib", "asa/adservices/api");
  ASSERT_EQ(exchange.size(), 1u);
  EXPECT_EQ(exchange[0].fields["token"], "adservices-token");
  server.ExpectNoProblems();
}

TEST_F(SearchAdsTest, ATokenOnTheThirdAttemptLogsTwoWaitsAndReportsTheSecondError) {
  // The token list is consumed in order: two attempts fail with their own error text and the third
  // yields "token-3".
  Settings::Get().MergeForTesting(
      {{"ad_services",
        {{"tokens", {{{"error", "first failure"}}, {{"error", "second failure"}}, "token-3"}}}}});
  ::testing_support::LogCapture log("ASAAttribution");
  ASAAttribution::Run();
  ASSERT_TRUE(ActivationCampaign());
  std::vector<std::string> waits;
  for (const auto& m : log.Messages()) {
    if (m.starts_with("time ")) waits.push_back(m);
  }
  // One wait is logged for each failed attempt: 0.0 after the first and 0.2 after the second. The
  // successful third attempt adds none.
  EXPECT_EQ(waits, (std::vector<std::string>{"time 0.0", "time 0.2"}));
  EXPECT_EQ(log.Text().find("token-3"), std::string::npos);  // the token is never logged
  EXPECT_EQ(server.Requests("attrib", "asa/adservices/api")[0].fields["token"], "token-3");
  // The error log is a separate request from the activation report, so having the report does not
  // prove that the log has arrived.
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "*addScreenLog.action", 1));
  const auto error = server.Requests("logmonitor", "*addScreenLog.action");
  ASSERT_EQ(error.size(), 1u);
  EXPECT_NE(error[0].fields.dump().find("second failure"), std::string::npos);
  EXPECT_EQ(error[0].fields.dump().find("first failure"), std::string::npos);
}

TEST_F(SearchAdsTest, EveryFailureStillSendsTheActivationWithAnEmptyValue) {
  // Only the emptiness of the expected text is looked at: "" means an empty report, and anything
  // else selects the check for nine fields that are present but empty.
  struct Case {
    const char* name;
    std::function<void(phone_support::ServiceServer&)> arrange;
    std::string expected;  // "" or "nine empty fields"
  };
  const std::vector<Case> cases = {
      {"switched off",
       [](auto&) {
         QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
             [](QVSDKConfigModel& c) { c.isCloseASAAttribution = "1"; });
       },
       ""},
      {"no token",
       [](auto&) {
         Settings::Get().MergeForTesting(
             {{"ad_services",
               {{"tokens", Value::array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr})}}}});
       },
       ""},
      {"exchange refused", [](auto& s) { s.On("attrib", "asa/adservices/api", {.status = 500}); },
       ""},
      {"not JSON", [](auto& s) { s.On("attrib", "asa/adservices/api", {.nonJson = true}); }, ""},
      {"success false",
       [](auto& s) {
         s.On("attrib", "asa/adservices/api", {.json = Value{{"success", false}, {"data", {}}}});
       },
       ""},
      {"success without data",
       [](auto& s) {
         // An answer that claims success counts as a campaign even with no data in it, so the
         // report carries all nine keys with empty values instead of being empty itself.
         s.On("attrib", "asa/adservices/api", {.json = Value{{"success", true}}});
       },
       "nine empty fields"},
      {"14.1, tracking denied",
       [](auto&) {
         // 14.1 lies below 14.3 and so takes the legacy path. Details are switched on here so that
         // the denied tracking status is what ends the flow, not a missing service.
         Settings::Get().MergeForTesting({{"device", {{"system_version", "14.1"}}},
                                          {"ad_services", {{"details_supported", true}}}});
         platform::phone::TrackingAuthorization::SetStatusForTesting(
             platform::phone::TrackingAuthorization::kDenied);
       },
       ""},
      {"13.0, no legacy service",
       [](auto&) {
         // Nothing but the version needs arranging, because the loop has already put
         // "details_supported" back to false.
         Settings::Get().MergeForTesting({{"device", {{"system_version", "13.0"}}}});
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one phone and one server, so the scripts, configuration, token state,
    // tracking status and settings changed by one case are put back before the next.
    server.ClearScripts();
    QVSDKConfigManager::ResetForTesting();
    QVSDKConfigManager::ShareInstance().ConfigFromCode();
    platform::phone::AdServices::ResetForTesting();
    platform::phone::TrackingAuthorization::ResetForTesting();
    Settings::Get().MergeForTesting(
        {{"device", {{"system_version", "15.0"}}},
         {"ad_services", {{"tokens", nullptr}, {"details_supported", false}}}});
    // Without this, Activation would return the first case's report for each later case, and the
    // empty ones would pass without having run.
    sdk.facade.log.Clear();
    // The arrangement must follow the resets above: the "switched off" case, for example, edits
    // the configuration that they rebuild.
    c.arrange(server);
    ASAAttribution::Run();
    const auto value = Activation();
    ASSERT_TRUE(value);
    if (c.expected.empty()) {
      EXPECT_EQ(*value, "");
    } else {
      const Value campaign = Value::parse(Value::parse(*value)["extend"].get<std::string>());
      ASSERT_EQ(campaign.size(), 9u);
      for (const auto& [k, v] : campaign.items()) EXPECT_EQ(v, "") << k;
    }
    // Late main-queue work of this case has to finish now, or its calls could land in the next
    // case's log.
    MainRunLoop::Shared().Quiesce(10);
  }
}

TEST_F(SearchAdsTest, BelowSystem14_3TheLegacyDetailsKeepTheirDatesInTheMainland) {
  Settings::Get().MergeForTesting(
      {{"device", {{"system_version", "13.0"}}},
       {"ad_services", {{"details_supported", true}, {"details", kDetails}}}});
  ASAAttribution::Run();
  const auto campaign = ActivationCampaign();
  ASSERT_TRUE(campaign);
  // All 17 legacy keys are present although the details supply only six, and the click date keeps
  // its "T" and "Z".
  EXPECT_EQ(campaign->size(), 17u);
  EXPECT_EQ((*campaign)["click-date"], "2021-03-04T05:06:07Z");
  EXPECT_EQ((*campaign)["org-name"], "Quorvel Games");
  EXPECT_EQ((*campaign)["keyword-matchtype"], "");
  // No exchange request at all shows that the token path was not entered on system 13.0.
  EXPECT_EQ(server.AttemptCount("attrib", "asa/adservices/api"), 0u);
}

TEST_F(SearchAdsTest, TheOverseasLogIsSignedWithConvertedDatesAndAFirstSuccessDropsTheKeptOne) {
  Overseas(server);
  // The system version stays at the 15.0 of SetUp, where the mainland flow would ask for a token;
  // the overseas flow reads the legacy details there too.
  Settings::Get().MergeForTesting(
      {{"ad_services", {{"details_supported", true}, {"details", kDetails}}}});
  // An item is planted up front so that its disappearance at the end proves the deletion; an empty
  // keychain would prove nothing.
  KeychainUtil::Save(ADClientManage::kParamsKey, "an older failure");
  sdk.facade.macAnswer = "MAC-9";
  ADClientManage::ShareInstance().RequestAttributionDetails();
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "*sdk_log!mdSearchAdData.action", 1));
  const auto request = server.Requests("logmonitor", "*sdk_log!mdSearchAdData.action")[0];
  EXPECT_EQ(request.path, "api/sdk_log!mdSearchAdData.action");
  const Value params = request.fields["params"];
  // The "T" becomes a space and the "Z" is dropped: "2021-03-04T05:06:07Z" is sent as "2021-03-04
  // 05:06:07". A date missing from the details stays an empty string.
  EXPECT_EQ(params["clickDate"], "2021-03-04 05:06:07");
  EXPECT_EQ(params["purchaseDate"], "2021-03-05 01:02:03");
  EXPECT_EQ(params["conversionDate"], "");
  EXPECT_EQ(params["orgName"], "Quorvel Games");
  EXPECT_EQ(params["gameCode"], QuorvelSDK::GetQuorvelGame().value());
  EXPECT_EQ(params["mac"], "MAC-9");
  EXPECT_EQ(params.size(), 24u);
  server.ExpectNoProblems();  // the sign verifies
  // The item goes only after the reply has been handled, which can be later than the server's
  // receipt of the request, so the check polls.
  EXPECT_TRUE(Eventually([] { return !KeychainUtil::Load(ADClientManage::kParamsKey); }));
}

TEST_F(SearchAdsTest, OverseasRetriesKeepTheParametersOnlyWhenAllThreeFail) {
  Overseas(server);
  const std::string params = ADClientManage::GetParams(kDetails["Version3.1"]).value();

  // Four failures cover the first post and its three retries, so no attempt succeeds and the
  // parameters are kept for later.
  server.On("logmonitor", "*mdSearchAdData.action", {.status = 500, .times = 4});
  ADClientManage::ShareInstance().PostADClientLogWithParams(params);
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "*mdSearchAdData.action", 4));
  ASSERT_TRUE(
      Eventually([] { return KeychainUtil::Load(ADClientManage::kParamsKey).has_value(); }));
  EXPECT_EQ(KeychainUtil::Load(ADClientManage::kParamsKey), Value(params));

  // A success on the second retry neither keeps the parameters nor deletes a kept item.
  KeychainUtil::Save(ADClientManage::kParamsKey, "an older failure");
  server.ClearScripts();
  // Two failures let the third request through. Clearing the scripts did not reset the request
  // count, so the total becomes 4 + 3 = 7.
  server.On("logmonitor", "*mdSearchAdData.action", {.status = 500, .times = 2});
  ADClientManage::ShareInstance().PostADClientLogWithParams(params);
  ASSERT_TRUE(server.WaitForRequests("logmonitor", "*mdSearchAdData.action", 7));
  // The main queue and real time are both given room before the exact count, so that a surplus
  // eighth request would show up.
  MainRunLoop::Shared().Quiesce(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(server.AttemptCount("logmonitor", "*mdSearchAdData.action"), 7u);
  EXPECT_EQ(KeychainUtil::Load(ADClientManage::kParamsKey), Value("an older failure"));
}

TEST_F(SearchAdsTest, TheInstallReportsStartTheFlowsOfTheirRegion) {
  // The registry is handed a plain pointer to this local object, so the object is declared outside
  // the inner block and the registration is cleared at the end of the test.
  platform::vendors::RecordingAttributionClient attribution;
  platform::vendors::Registry::Get().InstallForTesting(&attribution);
  {
    ServicesReports reports;
    SdkReports::ReportInstall(SdkReports::InstallReport::kMainlandAttribution);
    // The mainland report has to be checked first, because Overseas switches the region for the
    // rest of the test.
    EXPECT_TRUE(Activation());

    Overseas(server);
    Settings::Get().MergeForTesting(
        {{"ad_services", {{"details_supported", true}, {"details", kDetails}}}});
    SdkReports::ReportInstall(SdkReports::InstallReport::kOverseasAttribution);
    EXPECT_TRUE(server.WaitForRequests("logmonitor", "*sdk_log!mdSearchAdData.action", 1));
    // The count is taken after both reports, so a single "Install" event also shows that the
    // mainland report sent none.
    ASSERT_EQ(attribution.Calls("sendCustomEvent").size(), 1u);
    EXPECT_EQ(attribution.Calls("sendCustomEvent")[0].arguments["name"], "Install");
    MainRunLoop::Shared().Quiesce(10);
  }
  // The cast gives the null pointer the client's type, so the call clears the attribution client
  // in particular.
  platform::vendors::Registry::Get().InstallForTesting(
      static_cast<platform::vendors::AttributionClient*>(nullptr));
}

}  // namespace
}  // namespace accountsdk
