// The consent records: the mainland's markers and text versions (and the switch file over the
// local server), the overseas per-account consent dates, and the consent outlet.

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sdk_consent.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/services/privacy_consent.h"
#include "base/date_time.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// Returns the stored value with its type, past the yes/no questions, so a comparison with
// Value("1.2") fails if the number 1.2 was stored instead of the text.
std::optional<Value> Stored(const char* key) {
  return UserDefaultManage::ShareInstance().GetValueForKey(key);
}

// The questions have two polarities. The consent and log markers answer "need" while they are
// missing, the show-again markers while they are present, so an empty device gives four times true
// and twice false.
TEST(ChnConsentTest, MarkersAreMissingOnAFreshInstallAndEmptyOnesCountAsMissing) {
  phone_support::PhoneTestEnvironment env;
  EXPECT_TRUE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_TRUE(CHNGDPRManage::NeedShowUserProtocolView());
  EXPECT_TRUE(CHNGDPRManage::NeedPostPrivacyLog());
  EXPECT_TRUE(CHNGDPRManage::NeedPostProtocolLog());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainProtocol());

  // The agreement's marker is the one whose content is checked here as well as its presence. The
  // other markers are seen through their questions alone.
  CHNGDPRManage::AddProtocol();
  EXPECT_EQ(Stored(CHNGDPRManage::kProtocolKey), Value("GDPRKEY"));
  EXPECT_FALSE(CHNGDPRManage::NeedShowUserProtocolView());
  CHNGDPRManage::AddPrivacy();
  CHNGDPRManage::AddPrivacyLog();
  CHNGDPRManage::AddProtocolLog();
  CHNGDPRManage::AddShowAgainPrivacy();
  CHNGDPRManage::AddShowAgainProtocol();
  EXPECT_FALSE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_FALSE(CHNGDPRManage::NeedPostPrivacyLog());
  EXPECT_FALSE(CHNGDPRManage::NeedPostProtocolLog());
  EXPECT_TRUE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_TRUE(CHNGDPRManage::NeedShowAgainProtocol());

  // A reinstall asks for both consents again; the keychain's log markers stay.
  platform::phone::Sandbox::SimulateReinstall();
  // The storage is wiped before the restart, so the checks below see what a first launch after a
  // reinstall would see.
  env.Restart();
  EXPECT_TRUE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_TRUE(CHNGDPRManage::NeedShowUserProtocolView());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_FALSE(CHNGDPRManage::NeedPostPrivacyLog());
  EXPECT_FALSE(CHNGDPRManage::NeedPostProtocolLog());
  // Since a reinstall leaves the log markers in place, the explicit deletes have to be what makes
  // both logs due again.
  CHNGDPRManage::DeletePrivacyLog();
  CHNGDPRManage::DeleteProtocolLog();
  EXPECT_TRUE(CHNGDPRManage::NeedPostPrivacyLog());
  EXPECT_TRUE(CHNGDPRManage::NeedPostProtocolLog());

  // Writes empty texts straight into the stores, which the Add methods give no way to do: four
  // markers into the user defaults, the two log markers into the keychain. The answers must then
  // equal those of the fresh install at the top.
  for (const char* key : {CHNGDPRManage::kPrivacyKey, CHNGDPRManage::kProtocolKey,
                          CHNGDPRManage::kPrivacyShowAgain, CHNGDPRManage::kProtocolShowAgain}) {
    UserDefaultManage::ShareInstance().SetValue("", key);
  }
  SqlUtil::SetSQLValue("", CHNGDPRManage::kPrivacyLog);
  SqlUtil::SetSQLValue("", CHNGDPRManage::kProtocolLog);
  EXPECT_TRUE(CHNGDPRManage::NeedShowPrivacyProtocolView());
  EXPECT_TRUE(CHNGDPRManage::NeedShowUserProtocolView());
  EXPECT_TRUE(CHNGDPRManage::NeedPostPrivacyLog());
  EXPECT_TRUE(CHNGDPRManage::NeedPostProtocolLog());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainProtocol());
}

TEST(ChnConsentTest, VersionsCompareNumberByNumber) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // In "1.10" against "1.9" the first parts tie and 10 > 9 gives 1, where comparing the texts
  // would give -1. "1.0" equals "1" because the missing part is 0, and "1.2a" equals "1.2", so the
  // digits before a letter still count. The long row of nines does not fit a 64-bit integer and
  // must still come out as the larger one, neither wrapped nor read as 0.
  const std::vector<Case> cases = {
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"1.1", "1.0", 1},
      {"1.0", "1", 0},
      {"2", "1.99", 1},
      {"", "0", 0},
      {"abc", "0", 0},
      {"1.2a", "1.2", 0},
      {"1.0.1", "1", 1},
      {"0.9", "1", -1},
      {"99999999999999999999999", "1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CHNGDPRManage::CompareVersions(c.a, c.b), c.expected);
  }
}

// Each row gives the versions stored before, one reply, and the versions and show-again markers
// expected after it. A prompt needs three things together: a version already stored, a higher one
// in the reply, and this application version in the reply's list.
TEST(ChnConsentTest, TheSwitchFileRaisesVersionsAndAsksAgainOnlyWhenItApplies) {
  struct Case {
    const char* name;
    std::optional<std::string> storedPrivacy;
    std::optional<std::string> storedLicense;
    std::string reply;  // the game's entry, or the whole file when it starts with "!"
    std::optional<std::string> privacy;  // stored afterwards
    std::optional<std::string> license;
    bool privacyAgain;
    bool licenseAgain;
  };
  // Traced for "a newer privacy policy": ",0.9,1.0.0," contains ",1.0.0,", so the entry applies;
  // 1.1 is past 1.0 and is stored with a prompt, while the license's 1.0 equals the stored one and
  // stays quiet. "1.0.0,1.0.4" has no comma before 1.0.0 and does not apply. An entry without a
  // license is ignored as a whole, even its newer privacy version. A first version is stored even
  // when the list names another application version, as with 1.2.
  const std::vector<Case> cases = {
      {"first versions", std::nullopt, std::nullopt,
       R"({"iGameVersion": ",1.0.0,", "privacy": "1.0", "license": "1.0"})", "1.0", "1.0", false,
       false},
      {"a newer privacy policy", "1.0", "1.0",
       R"({"iGameVersion": ",0.9,1.0.0,", "privacy": "1.1", "license": "1.0"})", "1.1", "1.0", true,
       false},
      {"the same reply for another version", "1.0", "1.0",
       R"({"iGameVersion": ",0.9,", "privacy": "1.1", "license": "1.0"})", "1.0", "1.0", false,
       false},
      {"1.10 is past 1.9", "1.0", "1.9",
       R"({"iGameVersion": ",1.0.0,", "privacy": "1.0", "license": "1.10"})", "1.0", "1.10", false,
       true},
      {"an older version is kept", "2.0", "2.0",
       R"({"iGameVersion": ",1.0.0,", "privacy": "1.5", "license": "1.5"})", "2.0", "2.0", false,
       false},
      {"versions without their commas", "1.0", "1.0",
       R"({"iGameVersion": "1.0.0,1.0.4", "privacy": "1.1", "license": "1.1"})", "1.0", "1.0",
       false, false},
      {"no license", "1.0", "1.0", R"({"iGameVersion": ",1.0.0,", "privacy": "1.1"})", "1.0", "1.0",
       false, false},
      {"first versions of another application version", std::nullopt, "1.0",
       R"({"iGameVersion": ",0.9,", "privacy": 1.2, "license": "1.1"})", "1.2", "1.0", false,
       false},
      {"numbers", "1.1", "1.1", R"({"iGameVersion": ",1.0.0,", "privacy": 2, "license": 1.1})", "2",
       "1.1", true, false},
      {"another game only", "1.0", "1.0", R"(!{"999": {"privacy": "9", "license": "9"}})", "1.0",
       "1.0", false, false},
      {"no object", "1.0", "1.0", "![1, 2]", "1.0", "1.0", false, false},
      {"no JSON", "1.0", "1.0", "!{nope", "1.0", "1.0", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new environment for each row, so that versions and show-again markers of one row cannot
    // decide the next.
    phone_support::PhoneTestEnvironment env;
    // An absent value leaves the key unset, which is how a device looks that has not seen a
    // version yet.
    if (c.storedPrivacy) {
      UserDefaultManage::ShareInstance().SetValue(*c.storedPrivacy, CHNGDPRManage::kPrivacyVersion);
    }
    if (c.storedLicense) {
      UserDefaultManage::ShareInstance().SetValue(*c.storedLicense, CHNGDPRManage::kLicenseVersion);
    }
    // A plain reply is wrapped under the game code, giving {"100001": {...}}. A leading "!" is cut
    // off and the rest is used as it stands, so "![1, 2]" becomes the array [1, 2].
    const std::string file =
        c.reply.starts_with("!") ? c.reply.substr(1) : R"({"100001": )" + c.reply + "}";
    CHNGDPRManage::ApplySwitchFile(file, "100001", "1.0.0");
    // Gives nothing both for a missing key and for a value that is not text. The "numbers" row
    // therefore also proves that the reply's 2 is stored as the text "2".
    const auto text = [](const char* key) -> std::optional<std::string> {
      const auto v = Stored(key);
      return v && v->is_string() ? std::optional(v->get<std::string>()) : std::nullopt;
    };
    EXPECT_EQ(text(CHNGDPRManage::kPrivacyVersion), c.privacy);
    EXPECT_EQ(text(CHNGDPRManage::kLicenseVersion), c.license);
    EXPECT_EQ(CHNGDPRManage::NeedShowAgainPrivacy(), c.privacyAgain);
    EXPECT_EQ(CHNGDPRManage::NeedShowAgainProtocol(), c.licenseAgain);
  }
}

// Runs the whole path from the request to the stored version against the local server. The members
// are built in this order and destroyed in reverse, so the environment outlasts the server and the
// SDK set up inside it.
struct SwitchFileTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  testing_support::RecordingSdk sdk;
  // The server's settings and the region are in place before the configuration manager is reset,
  // so what it works out afterwards rests on them. Both versions start at 1.0 because a first
  // version would be stored without a prompt.
  void SetUp() override {
    server.ApplySettings();
    UserDefaults::Standard().Set("QV_ISCHN", true);
    QVSDKConfigManager::ResetForTesting();
    UserDefaultManage::ShareInstance().SetValue("1.0", CHNGDPRManage::kPrivacyVersion);
    UserDefaultManage::ShareInstance().SetValue("1.0", CHNGDPRManage::kLicenseVersion);
  }
  // Lets pending work finish before the configuration is reset and the members go, so no late
  // reply lands in the next test.
  void TearDown() override {
    MainRunLoop::Shared().Quiesce(10);
    QVSDKConfigManager::ResetForTesting();
  }
  std::string Game() const { return QuorvelSDK::GetQuorvelGame().value_or(""); }
  // The update returns at once and its reply is applied on another queue, so the helper runs the
  // main loop until the server has seen a request.
  void Update() {
    CHNGDPRManage::UpdateProtocolVersion();
    MainRunLoop::Shared().RunUntil(
        [&] { return server.AttemptCount("misc", CHNGDPRManage::kSwitchPath) > 0; });
    // A request seen by the server is not yet a reply applied; this wait covers the rest.
    MainRunLoop::Shared().Quiesce(10);
  }
};

TEST_F(SwitchFileTest, TheReplyOfTheStaticHostDecidesAndAFailureChangesNothing) {
  const Value entry = {{"iGameVersion", ",1.0.0,"}, {"privacy", "1.2"}, {"license", "1.0"}};
  // The failing reply carries the same valid entry as the good one below, so the status alone can
  // be the reason that nothing changes.
  server.On("misc", CHNGDPRManage::kSwitchPath, {.status = 500, .json = Value{{Game(), entry}}});
  Update();
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_EQ(Stored(CHNGDPRManage::kPrivacyVersion), Value("1.0"));

  server.On("misc", CHNGDPRManage::kSwitchPath, {.json = Value{{Game(), entry}}});
  Update();
  // 1.2 is past the stored 1.0 and asks again; the license's 1.0 equals the stored one and does
  // not.
  EXPECT_TRUE(CHNGDPRManage::NeedShowAgainPrivacy());
  EXPECT_FALSE(CHNGDPRManage::NeedShowAgainProtocol());
  EXPECT_EQ(Stored(CHNGDPRManage::kPrivacyVersion), Value("1.2"));
  const auto requests = server.Requests("misc");
  // Two updates make exactly two requests, so the failed one was not repeated. The assertion stops
  // the test here because requests[1] is read next.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_TRUE(requests[1].tls);
}

// A date text `days` days before today (the publisher's calendar).
std::string DaysAgo(int64_t days) {
  // Starts from the same date source as the code under test, so both agree on what today is. Going
  // through day numbers handles month ends and leap years: one day before "20250301" is
  // "20250228".
  const std::string today = DateUtil::GetyyyyMMddDate();
  const int64_t now = base::DaysFromCivil(
      std::stoll(today.substr(0, 4)), std::stoi(today.substr(4, 2)), std::stoi(today.substr(6)));
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  base::CivilFromDays(now - days, year, month, day);
  char text[16];
  // The zero padding keeps the text at eight digits, without which the date would count as
  // unreadable.
  std::snprintf(text, sizeof text, "%04lld%02d%02d", static_cast<long long>(year), month, day);
  return text;
}

// Sets the region to overseas and collects the consent logs in a list instead of sending them.
struct OverseasConsentTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env;
  std::vector<std::pair<int32_t, std::string>> logs;
  std::mutex mutex;
  void SetUp() override {
    UserDefaults::Standard().Set("QV_ISCHN", false);
    // The sender is kept globally and captures this fixture, so it must be removed in TearDown
    // before the fixture is destroyed.
    GDPRManage::SetConsentLogSender([this](int32_t kind, const std::string& node) {
      std::lock_guard lock(mutex);
      logs.emplace_back(kind, node);
    });
  }
  void TearDown() override { GDPRManage::SetConsentLogSender({}); }
  static void SignIn(const std::string& userid) {
    LoginBean bean;
    bean.username = "player";
    bean.userid = userid;
    ASSERT_TRUE(SqlUtil::SaveForeignLoginData(bean));
  }
  // Stores a date of the test's choice, which AddCurrentGDPR cannot do because it writes today's.
  // The stored object is loaded and extended, so records of other accounts stay.
  static void Record(const std::string& userid, const std::string& date) {
    Value records = Value::object();
    if (const auto stored = SqlUtil::GetSQLValueForKey(GDPRManage::kGdprKey)) records = *stored;
    records[userid] = {{GDPRManage::kGdprTime, date}};
    SqlUtil::SetSQLValue(records, GDPRManage::kGdprKey);
  }
};

TEST_F(OverseasConsentTest, AConsentHoldsFor730Days) {
  struct Case {
    const char* name;
    Value record;
    bool over;
  };
  // The limit itself is still valid: 730 > 730 is false, 731 > 730 is true. "2024-01-01" has ten
  // characters instead of eight, February 2025 has no 30th, and a number is not text, so these
  // records count as expired.
  const std::vector<Case> cases = {
      {"today", {{"GDPRTime", DaysAgo(0)}}, false},
      {"a year ago", {{"GDPRTime", DaysAgo(365)}}, false},
      {"730 days ago", {{"GDPRTime", DaysAgo(730)}}, false},
      {"731 days ago", {{"GDPRTime", DaysAgo(731)}}, true},
      {"no date", Value::object(), true},
      {"a date of another form", {{"GDPRTime", "2024-01-01"}}, true},
      {"no such day", {{"GDPRTime", "20250230"}}, true},
      {"a number", {{"GDPRTime", 20250101}}, true},
  };
  SignIn("77");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GDPRManage::IsOverTwoYears(c.record), c.over);
    // Checks the same record again through the store and the signed-in account. The whole item is
    // replaced, so nothing of the previous row remains.
    SqlUtil::SetSQLValue(Value{{"77", c.record}}, GDPRManage::kGdprKey);
    EXPECT_EQ(GDPRManage::NeedShowPrivacyProtocolView(), c.over);
  }
}

TEST_F(OverseasConsentTest, AcceptingRecordsTodayOnlyWhenDueAndSendsTheLogThen) {
  // Without an overseas account nothing is kept or sent.
  GDPRManage::AddCurrentGDPR("1");
  EXPECT_FALSE(SqlUtil::GetSQLValueForKey(GDPRManage::kGdprKey));
  EXPECT_TRUE(logs.empty());
  EXPECT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());

  SignIn("77");
  GDPRManage::AddCurrentGDPR("2");
  EXPECT_EQ(GDPRManage::GetCurrentGDPR(), (Value{{"GDPRTime", DaysAgo(0)}}));
  EXPECT_FALSE(GDPRManage::NeedShowPrivacyProtocolView());
  // The kind is fixed at 1; the "2" is the node passed in.
  EXPECT_EQ(logs, (std::vector<std::pair<int32_t, std::string>>{{1, "2"}}));

  // A year-old consent keeps its date; an expired one is renewed.
  Record("77", DaysAgo(365));
  // 365 days are within the limit, so the call returns before it writes or sends, and the log
  // count stays at 1.
  GDPRManage::AddCurrentGDPR("1");
  EXPECT_EQ(GDPRManage::GetCurrentGDPR(), (Value{{"GDPRTime", DaysAgo(365)}}));
  EXPECT_EQ(logs.size(), 1u);
  Record("77", DaysAgo(800));
  // A second account's record, there to show that renewing and refusing for 77 leave it alone.
  Record("88", DaysAgo(10));
  GDPRManage::AddCurrentGDPR("1");
  EXPECT_EQ(GDPRManage::GetCurrentGDPR(), (Value{{"GDPRTime", DaysAgo(0)}}));
  EXPECT_EQ(logs.size(), 2u);

  // Refusing removes only this account's record.
  GDPRManage::DeleteCurrentGDPR();
  EXPECT_FALSE(GDPRManage::GetCurrentGDPR());
  EXPECT_EQ(SqlUtil::GetSQLValueForKey(GDPRManage::kGdprKey),
            (Value{{"88", {{"GDPRTime", DaysAgo(10)}}}}));
  EXPECT_TRUE(GDPRManage::NeedShowPrivacyProtocolView());
}

TEST_F(OverseasConsentTest, TheMainlandNeverAsksAndTheOutletFollowsTheRegion) {
  PrivacyConsent consent;
  SignIn("77");
  EXPECT_FALSE(SdkConsent::Agreed());
  GDPRManage::AddCurrentGDPR("1");
  EXPECT_TRUE(SdkConsent::Agreed());

  UserDefaults::Standard().Set("QV_ISCHN", true);
  // Deleting does not look at the region. Without it, the valid record of 77 would also explain
  // the false on the next line.
  GDPRManage::DeleteCurrentGDPR();
  EXPECT_FALSE(GDPRManage::NeedShowPrivacyProtocolView());
  // Not having to ask is not the same as having consent: the mainland's own marker is still
  // missing here.
  EXPECT_FALSE(SdkConsent::Agreed());
  CHNGDPRManage::AddPrivacy();
  EXPECT_TRUE(SdkConsent::Agreed());
}

}  // namespace
}  // namespace accountsdk
