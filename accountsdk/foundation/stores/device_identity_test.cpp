// MobileUtil's device identifier, CAID records, device-information text, carrier name, the
// facts gated by consent, and the battery observation.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/qv_keychain_item_wrapper.h"
#include "accountsdk/foundation/stores/sdk_consent.h"
#include "accountsdk/foundation/stores/sdk_install_hooks.h"
#include "accountsdk/foundation/stores/sdk_reports.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "platform/phone/device.h"
#include "platform/phone/keychain.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/sdk_fixture/recording_sdk.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::Keychain;
using platform::phone::KeychainOperation;
using platform::phone::MainRunLoop;
using platform::phone::UserDefaults;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

struct Hooks final : SdkInstallHooks {
  Hooks() { Install(this); }
  ~Hooks() override { Install(nullptr); }
  bool IsCHN() override { return true; }
  std::optional<std::string> LaunchCAID() override { return std::nullopt; }
  void RemoveLocalConfigFile() override {}
  std::optional<std::string> RecordBattery() override { return recordBattery; }
  std::optional<std::string> QuorvelGame() override { return "100001"; }
  std::optional<std::string> recordBattery = "1";
};

struct Consent final : SdkConsent {
  Consent() { Install(this); }
  ~Consent() override { Install(nullptr); }
  bool PrivacyAgreed() override { return true; }
};

std::optional<std::string> KeychainUuid() {
  QVKeychainItemWrapper wrapper(MobileUtil::kUuidKey, std::nullopt);
  const auto v = wrapper.ObjectForKey(QVKeychainItemWrapper::kData);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

void StoreUuid(const std::string& text) {
  QVKeychainItemWrapper wrapper(MobileUtil::kUuidKey, std::nullopt);
  wrapper.SetObjectForKey(text, QVKeychainItemWrapper::kData);
}

TEST(DeviceIdentifierTest, IsMadeOnceKeptInTheKeychainAndSurvivesAReinstall) {
  phone_support::PhoneTestEnvironment env;
  accountsdk::testing_support::RecordingSdkReports reports;
  const std::string id = MobileUtil::GetMac();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(KeychainUuid(), id);
  EXPECT_FALSE(UserDefaults::Standard().Get(MobileUtil::kUuidKey));
  EXPECT_EQ(MobileUtil::GetMac(), id);
  EXPECT_EQ(MobileUtil::GetPhoneSerial(),
            std::string(platform::phone::Device::kZeroUuid) + "|" + id);
  EXPECT_TRUE(reports.log.Calls().empty());
}

TEST(DeviceIdentifierTest, ThreeRefusedKeychainWritesKeepItInTheUserDefaultsAndReportIt) {
  phone_support::PhoneTestEnvironment env;
  accountsdk::testing_support::RecordingSdkReports reports;
  int writes = 0;
  Keychain::Shared().SetFaultInjectorForTesting(
      [&](KeychainOperation op) -> std::optional<int32_t> {
        if (op == KeychainOperation::Add || op == KeychainOperation::Update) {
          ++writes;
          return -36;
        }
        return std::nullopt;
      });
  const std::string id = MobileUtil::GetMac();
  Keychain::Shared().SetFaultInjectorForTesting({});
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(UserDefaults::Standard().Get(MobileUtil::kUuidKey), Value(id));
  const auto calls = reports.log.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "error");
  EXPECT_EQ(calls[0].arguments[0], SdkReports::kMacError);
  // The copy answers from now on; the keychain is not written again.
  EXPECT_EQ(MobileUtil::GetMac(), id);
  EXPECT_EQ(KeychainUuid().value_or(""), "");
}

TEST(DeviceIdentifierTest, StoredFormsAreCleaned) {
  const std::string id = "0123ABCD-4567-89EF-0123-456789ABCDEF";
  struct Case {
    const char* name;
    std::string stored;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", id, id},
      {"40 characters", id + "WXYZ", id},
      {"property list", "<?xml version=\"1.0\"?><plist><string>" + id + "</string> </plist>", id},
      {"escaped property list", "&lt;?xml ... UUID&lt;/key&gt;&lt;string&gt;" + id + "&lt;/string",
       id},
      {"property list without its string", "<?xml version=\"1.0\"?><plist/>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phone_support::PhoneTestEnvironment env;
    StoreUuid(c.stored);
    EXPECT_EQ(MobileUtil::GetMac(), c.expected);
  }
  // An escaped form without the key is replaced by a new identifier, written back.
  phone_support::PhoneTestEnvironment env;
  StoreUuid("&lt;?xml nothing here");
  const std::string fresh = MobileUtil::GetMac();
  EXPECT_EQ(fresh.size(), 36u);
  EXPECT_EQ(KeychainUuid(), fresh);
}

TEST(CaidValuesTest, TheRecordWithTheGreaterVersionIsTheNewOne) {
  struct Case {
    const char* name;
    std::optional<Value> stored;
    std::vector<std::string> expected;  // new version, new caid, last version, last caid
  };
  const std::vector<Case> cases = {
      {"none", std::nullopt, {"", "", "", ""}},
      {"one", Value::array({{{"version", "3"}, {"caid", "c3"}}}), {"3", "c3", "", ""}},
      {"3 and 12",
       Value::array({{{"version", "3"}, {"caid", "c3"}}, {{"version", "12"}, {"caid", "c12"}}}),
       {"12", "c12", "3", "c3"}},
      {"12 and 3",
       Value::array({{{"version", "12"}, {"caid", "c12"}}, {{"version", "3"}, {"caid", "c3"}}}),
       {"12", "c12", "3", "c3"}},
      {"equal: the second is new",
       Value::array({{{"version", "5"}, {"caid", "a"}}, {{"version", "5"}, {"caid", "b"}}}),
       {"5", "b", "5", "a"}},
      {"three",
       Value::array({Value::object(), Value::object(), Value::object()}),
       {"", "", "", ""}},
      {"not a list", Value{{"version", "3"}}, {"", "", "", ""}},
      {"not records", Value::array({"3", "12"}), {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phone_support::PhoneTestEnvironment env;
    if (c.stored) {
      ASSERT_TRUE(KeychainUtil::Save(MobileUtil::kCaidKey, *c.stored));
    }
    EXPECT_EQ(MobileUtil::CaidValues(), c.expected);
  }
}

struct DeviceInfoTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{phone_support::SdkTestSettings()};
  phone_support::ServiceServer server;
  Hooks hooks;
  void SetUp() override {
    server.ApplySettings();
    KeychainUtil::Save(MobileUtil::kCaidKey, Value::array({{{"version", "3"}, {"caid", "C3"}},
                                                           {{"version", "12"}, {"caid", "C12"}}}));
  }
  void TearDown() override { MainRunLoop::Shared().Quiesce(10); }
  static Value Parse(const std::string& text) { return Value::parse(text); }
};

TEST_F(DeviceInfoTest, ThePlainModeHasEveryFieldInTheClearAndPrettyPrinted) {
  const std::string text = MobileUtil::GetDeviceInfo("");
  EXPECT_NE(text.find("\n  \"imei\""), std::string::npos) << text;
  const Value info = Parse(text);
  EXPECT_EQ(info["imei"], info["idfa"]);
  EXPECT_EQ(info["imei"], platform::phone::Device::kZeroUuid);
  EXPECT_EQ(info["mac"], MobileUtil::GetMac());
  EXPECT_EQ(info["battery"], "80");
  EXPECT_EQ(info["terminInfo"], "iPhone12,1");
  EXPECT_EQ(info["oaid"], "iOS");
  EXPECT_EQ(info["ip"], "203.0.113.7");
  EXPECT_EQ(info["new_version"], "12");
  EXPECT_EQ(info["new_caid"], "C12");
  EXPECT_EQ(info["last_version"], "3");
  EXPECT_EQ(info["last_caid"], "C3");
}

TEST_F(DeviceInfoTest, EncryptedModesEscapeOrLowerAsTheirModeSays) {
  platform::phone::TrackingAuthorization::SetStatusForTesting(
      platform::phone::TrackingAuthorization::kAuthorized);
  Value settings = phone_support::SdkTestSettings();
  settings["device"]["advertising_id"] = "ABCDEF01-2345-6789-ABCD-EF0123456789";
  env.SetSettings(settings);
  server.ApplySettings();
  const std::string id = "ABCDEF01-2345-6789-ABCD-EF0123456789";
  const auto enc = [](const std::string& v) { return AESUtil::AesEncrypt(v).value(); };
  const auto escaped = [&](const std::string& v) {
    std::string out;
    for (char c : enc(v)) out += c == '+' ? std::string("%2B") : std::string(1, c);
    return out;
  };

  const Value one = Parse(MobileUtil::GetDeviceInfo("1"));
  EXPECT_EQ(one["imei"], escaped(id));
  EXPECT_EQ(one["battery"], "80");
  EXPECT_EQ(one["oaid"], escaped("iOS"));
  const Value two = Parse(MobileUtil::GetDeviceInfo("2"));
  EXPECT_EQ(two["imei"], enc(id));
  EXPECT_EQ(two["ip"], enc("203.0.113.7"));
  const Value three = Parse(MobileUtil::GetDeviceInfo("3"));
  EXPECT_EQ(three["imei"], enc("abcdef01-2345-6789-abcd-ef0123456789"));
  EXPECT_EQ(three["new_caid"], enc("c12"));
  EXPECT_EQ(three["ip"], enc("203.0.113.7"));

  const Value five = Parse(MobileUtil::GetDeviceInfo("5"));
  std::vector<std::string> keys;
  for (const auto& [k, v] : five.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"new_version", "new_caid", "last_version", "last_caid",
                                            "encode"}));
  EXPECT_EQ(five["encode"], "1");
  EXPECT_EQ(five["new_caid"], escaped("C12"));
}

TEST_F(DeviceInfoTest, TheOuterAddressFallsBackToTheEchoThenToZeros) {
  EXPECT_EQ(MobileUtil::GetExternalIPAddress(), "203.0.113.7");
  server.On("misc", "cityjson", {.body = "not the answer"});
  EXPECT_EQ(MobileUtil::GetExternalIPAddress(), "203.0.113.8");
  const auto requests = server.Requests("misc");
  ASSERT_FALSE(requests.empty());
  for (const auto& r : requests) EXPECT_TRUE(r.tls) << r.path;
  platform::phone::NetworkConditions::SetOffline();
  EXPECT_EQ(MobileUtil::GetExternalIPAddress(), "0.0.0.0");
  platform::phone::NetworkConditions::ResetForTesting();
}

TEST(DeviceFactsTest, EncryptedValuesEscapeExactlyTheirSpecialCharacters) {
  EXPECT_EQ(StringUtil::EscapeSpecials("#%<>[\\]^`{|}\"+"),
            "%23%25%3C%3E%5B%5C%5D%5E%60%7B%7C%7D%22%2B");
  EXPECT_EQ(StringUtil::EscapeSpecials("aZ09/=&?:@ -_.~"), "aZ09/=&?:@ -_.~");
}

TEST(DeviceFactsTest, CarrierNamesComeFromMainlandNetworkCodes) {
  struct Case {
    const char* mcc;
    const char* mnc;
    const char* name;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"460", "00", "x", "中国移动"}, {"460", "07", "", "中国移动"}, {"460", "06", "", "中国联通"},
      {"460", "11", "", "中国电信"},  {"460", "04", "", "中国卫通"}, {"460", "20", "", "中国铁通"},
      {"460", "15", "x", "unknown"},  {"460", "", "Own", "Own"},     {"310", "260", "T", "T"},
      {"310", "260", "", "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mcc) + "/" + c.mnc);
    EXPECT_EQ(MobileUtil::CarrierName(c.mcc, c.mnc, c.name), c.expected);
  }
  phone_support::PhoneTestEnvironment env;
  EXPECT_EQ(MobileUtil::CarrierInfo(), "中国移动");
}

TEST(DeviceFactsTest, FactsThatTellDevicesApartNeedConsent) {
  phone_support::PhoneTestEnvironment env;
  env.SetSettings({{"device",
                    {{"name", "Lin's phone"},
                     {"boot_time", 1700000000},
                     {"system_files",
                      {{"/var/mobile/Library/UserConfigurationProfiles/PublicInfo/MCMeta.plist",
                        1600000000.5}}}}}});
  EXPECT_EQ(MobileUtil::DeviceName(), "N/A");
  EXPECT_EQ(MobileUtil::BootTimeInSec(), "N/A");
  EXPECT_EQ(MobileUtil::SysFileTime(), "N/A");
  Consent consent;
  EXPECT_EQ(MobileUtil::DeviceName(), MobileUtil::Md5HexDigest("Lin's phone"));
  EXPECT_EQ(MobileUtil::BootTimeInSec(), "1700000000");
  EXPECT_EQ(MobileUtil::GetBootTime(), "170000");
  EXPECT_EQ(MobileUtil::SysFileTime(), "1600000000.500000");
  env.SetSettings({{"device", {{"name", ""}, {"boot_time", false}}}});
  EXPECT_EQ(MobileUtil::DeviceName(), std::nullopt);
  EXPECT_EQ(MobileUtil::BootTimeInSec(), "0");
  EXPECT_EQ(MobileUtil::GetBootTime(), "");
}

struct BatteryTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env;
  accountsdk::testing_support::RecordingSdkReports reports;
  Hooks hooks;
  void SetUp() override { MobileUtil::ShareInstance().ResetForTesting(); }
  void TearDown() override { MobileUtil::ShareInstance().ResetForTesting(); }
  // Starts the observation at the first level and gives each later level 900 s after the last.
  void Observe(const std::vector<double>& levels) {
    env.SetSettings({{"device", {{"battery_level", levels[0] / 100}}}});
    MobileUtil::ShareInstance().StartRecordBattery();
    for (std::size_t i = 1; i < levels.size(); ++i) {
      env.SetSettings({{"device", {{"battery_level", levels[i] / 100}}}});
      MainRunLoop::Shared().AdvanceClock(MobileUtil::kBatteryIntervalSeconds);
    }
  }
};

TEST_F(BatteryTest, AHardlyDrainingBatteryIsReportedOnceAfterAnHour) {
  Observe({80, 79, 78, 77, 76});
  const auto calls = reports.log.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].operation, "device");
  EXPECT_EQ(calls[0].arguments, (Value{{SdkReports::kBatteryFact, "80,79,78,77,76"}}));
  // The observation is over: no later timer samples.
  MainRunLoop::Shared().AdvanceClock(4 * MobileUtil::kBatteryIntervalSeconds);
  EXPECT_EQ(reports.log.Calls().size(), 1u);
  EXPECT_TRUE(MobileUtil::ShareInstance().BatteryArray().empty());
}

TEST_F(BatteryTest, ADrainingBatteryOrASwitchedOffObservationSendsNothing) {
  Observe({80, 77, 75, 72, 70});
  EXPECT_TRUE(reports.log.Calls().empty());
  MobileUtil::ShareInstance().ResetForTesting();

  for (const std::optional<std::string>& off :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    hooks.recordBattery = off;
    MobileUtil::ShareInstance().StartRecordBattery();
    EXPECT_TRUE(MobileUtil::ShareInstance().BatteryArray().empty());
    MainRunLoop::Shared().AdvanceClock(5 * MobileUtil::kBatteryIntervalSeconds);
    EXPECT_TRUE(reports.log.Calls().empty());
  }
}

TEST_F(BatteryTest, SamplesAreTakenEveryQuarterHour) {
  env.SetSettings({{"device", {{"battery_level", 0.9}}}});
  MobileUtil::ShareInstance().StartRecordBattery();
  EXPECT_EQ(MobileUtil::ShareInstance().BatteryArray(), std::vector<std::string>{"90"});
  MainRunLoop::Shared().AdvanceClock(MobileUtil::kBatteryIntervalSeconds - 1);
  EXPECT_EQ(MobileUtil::ShareInstance().BatteryArray().size(), 1u);
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_EQ(MobileUtil::ShareInstance().BatteryArray().size(), 2u);
  EXPECT_EQ(MobileUtil::ShareInstance().Count(), 1);
}

}  // namespace
}  // namespace accountsdk
