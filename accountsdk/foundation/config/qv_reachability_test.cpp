// Reachability status from the flags and the SIM checks, as tables; the change notification.

#include "accountsdk/foundation/config/qv_reachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/notification_center.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::NetworkConditions;
using platform::phone::Value;
using R = QVReachability;

// Feeds each flag word to both static rules, so no simulated device is needed.
TEST(QVReachabilityTest, StatusFollowsTheFlags) {
  // The expected values are Status numbers: 0 not reachable, 1 Wi-Fi, 2 cellular.
  struct Case {
    uint32_t flags;
    int network;
    int localWiFi;
  };
  // Neighbouring rows differ by few bits to pin one rule each. A required connection alone gives
  // 0, adding on-demand or on-traffic gives 1, and adding intervention to on-demand gives 0 again.
  // The last row shows that the cellular bit means nothing without kReachable.
  const std::vector<Case> cases = {
      {0, 0, 0},
      {R::kReachable, 1, 0},
      {R::kReachable | R::kIsDirect, 1, 1},
      {R::kReachable | R::kIsWWAN, 2, 0},
      {R::kReachable | R::kIsWWAN | R::kConnectionRequired | R::kInterventionRequired, 2, 0},
      {R::kReachable | R::kConnectionRequired, 0, 0},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnDemand, 1, 0},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnTraffic, 1, 0},
      {R::kReachable | R::kConnectionRequired | R::kConnectionOnDemand | R::kInterventionRequired,
       0, 0},
      {R::kIsWWAN, 0, 0},
  };
  for (const auto& c : cases) {
    // The flag word is printed in hexadecimal so a failing row can be matched with the header's
    // constants.
    EXPECT_EQ(R::NetworkStatusForFlags(c.flags), c.network) << std::hex << c.flags;
    EXPECT_EQ(R::LocalWiFiStatusForFlags(c.flags), c.localWiFi) << std::hex << c.flags;
  }
}

TEST(QVReachabilityTest, MonitorsReadTheNetworkAndAnnounceChangesOnMain) {
  platform::phone::testing_support::PhoneTestEnvironment env;
  auto internet = R::ReachabilityForInternetConnection();
  auto wifi = R::ReachabilityForLocalWiFi();
  ASSERT_TRUE(internet && wifi);
  EXPECT_TRUE(wifi->AlwaysReturnLocalWiFiStatus());
  EXPECT_EQ(internet->CurrentReachabilityStatus(), R::kReachableViaWiFi);
  // Needs kIsDirect in the environment's starting flags, since the local rule gives 0 without it.
  EXPECT_EQ(wifi->CurrentReachabilityStatus(), R::kReachableViaWiFi);
  EXPECT_FALSE(internet->ConnectionRequired());
  EXPECT_EQ(R::ReachabilityWithHostName(""), nullptr);

  // Collects the posting monitor's address, so the test can tell which monitor spoke and how
  // often.
  std::vector<const void*> posted;
  auto token = platform::phone::NotificationCenter::Default().AddObserver(
      R::kChangedNotification, nullptr, [&](const platform::phone::Notification& n) {
        EXPECT_TRUE(platform::phone::MainRunLoop::Shared().IsMainThread());
        posted.push_back(n.object);
      });
  // Only the internet monitor is started; the Wi-Fi one must stay silent though it sees the same
  // changes.
  ASSERT_TRUE(internet->StartNotifier());
  NetworkConditions::SetFlags(R::kReachable | R::kIsWWAN, 0);
  // The notification is delivered on the main thread, so the loop has to settle before the results
  // are checked.
  platform::phone::MainRunLoop::Shared().Quiesce();
  EXPECT_EQ(internet->CurrentReachabilityStatus(), R::kReachableViaWWAN);
  // The new flags lack kIsDirect, so the same network reads as cellular to one monitor and as
  // unreachable to the other.
  EXPECT_EQ(wifi->CurrentReachabilityStatus(), R::kNotReachable);
  NetworkConditions::SetOffline();
  platform::phone::MainRunLoop::Shared().Quiesce();
  // One entry for the switch to cellular and one for going offline, in that order.
  EXPECT_EQ(posted, (std::vector<const void*>{internet.get(), internet.get()}));
  internet->StopNotifier();
  NetworkConditions::SetFlags(R::kReachable, 0);
  platform::phone::MainRunLoop::Shared().Quiesce();
  // A third change after StopNotifier must leave the count at two.
  EXPECT_EQ(posted.size(), 2u);
}

// Runs both SIM checks on every row, because they answer separately: without a provider there is
// no SIM, yet the country check says mainland.
TEST(QVCheckSIMUtilTest, SimPresenceAndCountryFollowTheProviders) {
  struct Case {
    const char* name;
    const char* system;
    Value providers;
    bool hasSim;
    bool china;
  };
  // A null argument leaves the "iso" key out, while an empty text keeps it. The lone-SIM rows
  // depend on that difference: the absent code gives no SIM, the empty one gives a SIM.
  const auto p = [](Value iso) {
    Value v = {{"name", "carrier"}, {"mcc", "460"}, {"mnc", "00"}};
    if (!iso.is_null()) v["iso"] = iso;
    return v;
  };
  // The two-SIM rows show that one foreign code outweighs "cn", and that two SIMs without a usable
  // code count as none.
  const std::vector<Case> cases = {
      {"no provider", "15.0", Value::object(), false, true},
      {"one, CN", "15.0", {{"a", p("CN")}}, true, true},
      {"one, no code", "15.0", {{"a", p(nullptr)}}, false, true},
      {"one, empty code", "15.0", {{"a", p("")}}, true, true},
      {"one, us", "15.0", {{"a", p("us")}}, true, false},
      {"cn and hk", "15.0", {{"a", p("cn")}, {"b", p("hk")}}, true, false},
      {"cn and us", "15.0", {{"a", p("cn")}, {"b", p("us")}}, true, false},
      {"two without codes", "15.0", {{"a", p("")}, {"b", p(nullptr)}}, false, true},
      {"three: the middle one is not asked",
       "15.0",
       {{"a", p("cn")}, {"b", p("us")}, {"c", p("cn")}},
       true,
       true},
      {"system 11, cn", "11.4", {{"a", p("cn")}}, true, true},
      {"system 11, jp first", "11.4", {{"a", p("jp")}, {"b", p("cn")}}, true, false},
      {"system 11, no SIM", "11.4", Value::object(), false, true},
  };
  for (const auto& c : cases) {
    // Each row builds its own environment, so its system version and providers are in place before
    // the checks ask for them.
    platform::phone::testing_support::PhoneTestEnvironment env(Value{
        {"device", {{"system_version", c.system}}}, {"telephony", {{"providers", c.providers}}}});
    EXPECT_EQ(QVCheckSIMUtil::IsHasSimCard(), c.hasSim) << c.name;
    EXPECT_EQ(QVCheckSIMUtil::IsChinaWithHasSimCard(), c.china) << c.name;
  }
}

}  // namespace
}  // namespace accountsdk
