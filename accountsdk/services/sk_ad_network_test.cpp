// The SKAdNetwork conversion value: the chooser of the registration and charge paths, the
// window, the switches, and values that only rise.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/services/sk_ad_network_util.h"
#include "platform/phone/ad_services.h"
#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::AdServices;
using platform::phone::MainRunLoop;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;

// A configured value: its number, a registration condition ("是"/"否") and a charge threshold.
SKAdNetworkEvent Event(uint32_t value, std::optional<std::string> registered,
                       std::optional<int> threshold) {
  // An absent argument adds no condition: Event(1, {}, 10) holds a single charge condition "10",
  // while Event(1, "是", 10) holds the registration condition first and the charge condition
  // second.
  SKAdNetworkEvent e;
  e.decimal_str = value;
  if (registered) e.events.push_back({SKAdNetworkUtil::kRegisterEvent, *registered, "reg"});
  if (threshold) {
    e.events.push_back({SKAdNetworkUtil::kRechargeEvent, std::to_string(*threshold), "pay"});
  }
  return e;
}

// Each test, or each case of a table, makes its own phone (Phone below).
struct SkanTest : ::testing::Test {
  // The configuration manager is a singleton that outlives the phone, so it is reset on both
  // sides. The destructor body runs before env is destroyed, which keeps the phone alive during
  // the second reset.
  struct Phone {
    phone_support::PhoneTestEnvironment env;
    Phone() { QVSDKConfigManager::ResetForTesting(); }
    ~Phone() { QVSDKConfigManager::ResetForTesting(); }
  };
  static UserDefaultManage& Defaults() { return UserDefaultManage::ShareInstance(); }
  static void Configure(std::vector<SKAdNetworkEvent> events, uint32_t valuesSwitch = 1,
                        uint32_t windowDays = 7) {
    SKAdNetworkModel model;
    model.converValuesSwitch = valuesSwitch;
    model.converValuesWindowPeriod = windowDays;
    model.eventList = std::move(events);
    QVSDKConfigManager::ShareInstance().SetSdkAdNetworkConfig(model);
  }
  // The attribution registration that many seconds ago.
  static void RegisteredAgo(int64_t seconds) {
    // The time is stored as text in whole seconds, computed from the SDK's own clock reading so
    // that both sides count from the same base.
    const int64_t now = std::stoll(DateUtil::GetNowTimestamp());
    Defaults().SetValue(std::to_string(now - seconds), QVSDKConfigManager::kFirstInstallSkanTime);
  }
  // The total is in hundredths while thresholds are whole units: "1999" is 19.99 and stays below a
  // threshold of 20, and "2000" just reaches it.
  static void Charged(const std::string& hundredths) {
    Defaults().SetValue(hundredths, SKAdNetworkUtil::kChargeTotal);
  }
  static void Update(const char* event) {
    // The choice is only scheduled by this call. Advancing the clock by exactly the delay makes it
    // run before Update returns, so callers can check results at once.
    SKAdNetworkUtil::ShareInstance().UpdateConversionValueForSKAdNetwork(event);
    MainRunLoop::Shared().AdvanceClock(SKAdNetworkUtil::kDelaySeconds);
  }
  static std::optional<Value> Stored(const char* key) { return Defaults().GetValueForKey(key); }
};

TEST_F(SkanTest, AChargeTakesTheHighestReachedThresholdAndTheValueOnlyRises) {
  struct Case {
    const char* name;
    std::vector<SKAdNetworkEvent> events;
    std::string charged;
    std::optional<std::string> storedValue;
    std::optional<uint32_t> set;  // the value set, or none
  };
  const std::vector<Case> cases = {
      {"nothing set yet: value 0 is a candidate", {Event(0, {}, 0)}, "0", {}, 0},
      {"1999 hundredths reach 10, not 20",
       {Event(1, {}, 10), Event(2, {}, 20), Event(3, {}, 50)},
       "1999",
       {},
       1},
      {"2000 hundredths reach 20",
       {Event(1, {}, 10), Event(2, {}, 20), Event(3, {}, 50)},
       "2000",
       {},
       2},
      {"ties: the first", {Event(4, {}, 10), Event(7, {}, 10)}, "5000", {}, 4},
      {"stored 5 hides 0 to 5",
       {Event(0, {}, 0), Event(3, {}, 0), Event(5, {}, 0)},
       "9999",
       "5",
       {}},
      {"stored 5, a 6 rises", {Event(5, {}, 0), Event(6, {}, 0)}, "9999", "5", 6},
      {"nothing reached", {Event(1, {}, 10)}, "999", {}, {}},
      {"a registration condition does not match a charge", {Event(1, "是", {})}, "9999", {}, {}},
      // Two charge conditions on one event: the position of the highest lies past the matches.
      {"positions that do not line up",
       {[] {
         auto e = Event(1, {}, 0);
         e.events.push_back({SKAdNetworkUtil::kRechargeEvent, "50", "pay"});
         return e;
       }()},
       "100",
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Phone phone;
    Configure(c.events);
    RegisteredAgo(60);
    Charged(c.charged);
    // The stored value is the floor for the choice: with "5" stored, the values 0, 3 and 5 are no
    // candidates, and 6 is.
    if (c.storedValue) Defaults().SetValue(*c.storedValue, SKAdNetworkUtil::kValueKey);
    Update(SKAdNetworkUtil::kRechargeEvent);
    if (c.set) {
      // Comparing the whole list also proves that the value was set once and not repeated.
      EXPECT_EQ(AdServices::ConversionValuesForTesting(), std::vector<uint32_t>{*c.set});
      EXPECT_EQ(Stored(SKAdNetworkUtil::kValueKey), Value(std::to_string(*c.set)));
    } else {
      EXPECT_TRUE(AdServices::ConversionValuesForTesting().empty());
      // When nothing is chosen the stored value must stay as it was: "5" where the case planted
      // it, absent otherwise.
      EXPECT_EQ(Stored(SKAdNetworkUtil::kValueKey),
                c.storedValue ? std::optional<Value>(*c.storedValue) : std::nullopt);
    }
  }
}

TEST_F(SkanTest, AChargeAtTheStoredModelsThresholdChangesNothing) {
  Phone phone;
  Configure({Event(1, {}, 10), Event(2, {}, 20)});
  RegisteredAgo(60);
  // 15.00 reaches 10 but not 20, so value 1 is set and its event is kept as the model that later
  // charges are measured against.
  Charged("1500");
  Update(SKAdNetworkUtil::kRechargeEvent);
  EXPECT_EQ(Stored(SKAdNetworkUtil::kModelKey), Event(1, {}, 10).ToJson());
  // The same threshold again (a value above it is still a candidate but is not reached).
  Configure({Event(1, {}, 10), Event(2, {}, 20), Event(3, {}, 10)});
  // The total is still 15.00, so the highest threshold reached is again 10, the same as the stored
  // model's. Value 3 is therefore not taken even though it is greater than 1.
  Update(SKAdNetworkUtil::kRechargeEvent);
  EXPECT_EQ(AdServices::ConversionValuesForTesting(), std::vector<uint32_t>{1});
  Charged("2500");
  Update(SKAdNetworkUtil::kRechargeEvent);
  // 25.00 now reaches 20, above the model's 10, so value 2 is set and replaces the model. The list
  // holds both values because it gathers all settings made on this phone.
  EXPECT_EQ(AdServices::ConversionValuesForTesting(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Stored(SKAdNetworkUtil::kModelKey), Event(2, {}, 20).ToJson());
}

TEST_F(SkanTest, ARegistrationTakesTheValueOfTheStoredModelsThreshold) {
  struct Case {
    const char* name;
    std::optional<int> modelThreshold;
    int isRegister;
    std::optional<uint32_t> set;
  };
  // With no model, or with a threshold that no configured value has, the first event whose
  // registration condition fits wins. A model at 20 picks value 2, and an unregistered user
  // matches only the "否" condition of value 9.
  const std::vector<Case> cases = {
      {"no model: the first match", {}, 1, 1},
      {"model at 20", 20, 1, 2},
      {"model at 30: no such value, the first match", 30, 1, 1},
      {"not registered", {}, 0, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Phone phone;
    Configure({Event(1, "是", 10), Event(2, "是", 20), Event(9, "否", 0)});
    RegisteredAgo(60);
    Defaults().SetValue(c.isRegister, SKAdNetworkUtil::kIsRegisterKey);
    if (c.modelThreshold) {
      // The model's own number, 5, is not among the configured values: only its threshold steers
      // the choice.
      Defaults().SetValue(Event(5, {}, *c.modelThreshold).ToJson(), SKAdNetworkUtil::kModelKey);
    }
    Update(SKAdNetworkUtil::kRegisterEvent);
    EXPECT_EQ(AdServices::ConversionValuesForTesting(), std::vector<uint32_t>{*c.set});
    // The mark is written in each case, whichever value was picked.
    EXPECT_EQ(Stored(SKAdNetworkUtil::kFirstRegisterKey), Value(1));
  }
}

// The value and the model are checked apart because they can differ: with switch 0 the chosen
// model is stored although no value is set.
TEST_F(SkanTest, TheWindowAndTheSwitchesDecideWhetherAValueIsSet) {
  struct Case {
    const char* name;
    int64_t registeredAgo;
    uint32_t valuesSwitch;
    std::optional<std::string> closed;
    bool set;
    bool modelStored;
  };
  const std::vector<Case> cases = {
      {"30 hours after a one-day window", 30 * 3600, 1, {}, false, false},
      {"24 hours 59 minutes is still inside", 24 * 3600 + 59 * 60, 1, {}, true, true},
      // The choice runs a second after the update: these are 25 hours less a second, and 25
      // hours, at the choice.
      {"a second before 25 hours is inside", 25 * 3600 - 2, 1, {}, true, true},
      {"25 hours is outside", 25 * 3600 - 1, 1, {}, false, false},
      {"switch 0: chosen and kept, not set", 60, 0, {}, false, true},
      {"closed by the online configuration", 60, 1, "1", false, false},
      {"open by the online configuration", 60, 1, "0", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Phone phone;
    // The window is one day here, yet the cases place its end at 25 hours. The second that Update
    // adds counts too: 89998 seconds become 89999, still inside, and 89999 become 90000, outside.
    Configure({Event(3, {}, 0)}, c.valuesSwitch, 1);
    if (c.closed) {
      QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
          [&](QVSDKConfigModel& m) { m.isCloseSKAdNetwork = c.closed; });
    }
    RegisteredAgo(c.registeredAgo);
    Charged("100");
    Update(SKAdNetworkUtil::kRechargeEvent);
    EXPECT_EQ(!AdServices::ConversionValuesForTesting().empty(), c.set);
    EXPECT_EQ(Stored(SKAdNetworkUtil::kValueKey).has_value(), c.set);
    EXPECT_EQ(Stored(SKAdNetworkUtil::kModelKey).has_value(), c.modelStored);
  }

  // With switch 0 the registration path still ends the registration choice.
  Phone phone;
  // This fresh phone has no registration flag stored, so the event carries the "否" condition.
  Configure({Event(3, "否", 0)}, 0, 1);
  RegisteredAgo(60);
  Update(SKAdNetworkUtil::kRegisterEvent);
  EXPECT_EQ(Stored(SKAdNetworkUtil::kFirstRegisterKey), Value(1));
  EXPECT_FALSE(Stored(SKAdNetworkUtil::kValueKey));
}

TEST_F(SkanTest, TheChoiceWaitsASecondOnTheMainQueue) {
  Phone phone;
  Configure({Event(3, {}, 0)});
  RegisteredAgo(60);
  // Called directly because the Update helper would advance the clock through the whole delay and
  // hide the moment before it ends.
  SKAdNetworkUtil::ShareInstance().UpdateConversionValueForSKAdNetwork(
      SKAdNetworkUtil::kRechargeEvent);
  MainRunLoop::Shared().AdvanceClock(0.9);
  EXPECT_TRUE(AdServices::ConversionValuesForTesting().empty());
  // 0.9 and 0.1 add up to the one-second delay, so the choice runs at its end and not before.
  MainRunLoop::Shared().AdvanceClock(0.1);
  EXPECT_EQ(AdServices::ConversionValuesForTesting(), std::vector<uint32_t>{3});
}

TEST(SkanSignatureTest, IsLowerCaseHmacSha1) {
  // The message comes first and the key second; swapping them would give another digest. The
  // 20-byte result is written as 40 lower-case hex digits.
  EXPECT_EQ(SKAdNetworkUtil::Hmacsha1("Hi There", std::string(20, '\x0b')),
            "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(SKAdNetworkUtil::Hmacsha1("what do ya want for nothing?", "Jefe"),
            "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

}  // namespace
}  // namespace accountsdk
