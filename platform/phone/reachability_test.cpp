// Reachability from the network conditions, and the telephony facts from the settings.

#include "platform/phone/reachability.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/host_resolver.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/settings.h"
#include "platform/phone/telephony.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

using ::testing::ElementsAre;

std::array<uint8_t, 16> Ipv4(uint8_t a, uint8_t b) {
  return {16, 2, 0, 0, a, b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

TEST(ReachabilityTest, TargetsReadTheirFlagsAndMalformedAddressesGiveNone) {
  testing_support::PhoneTestEnvironment env;
  const auto zero = Ipv4(0, 0);
  const auto linkLocal = Ipv4(169, 254);
  EXPECT_EQ(Reachability::ForAddress(zero)->Flags(), 0x2u);
  EXPECT_EQ(Reachability::ForAddress(linkLocal)->Flags(), 0x20002u);
  EXPECT_EQ(Reachability::ForHost("login.svc.test")->Flags(), 0x2u);
  NetworkConditions::SetOffline();
  EXPECT_EQ(Reachability::ForAddress(zero)->Flags(), 0u);
  EXPECT_EQ(Reachability::ForAddress(linkLocal)->Flags(), 0u);
  const std::array<uint8_t, 4> shortAddress{16, 2, 0, 0};
  auto badFamily = zero;
  badFamily[1] = 7;
  EXPECT_EQ(Reachability::ForAddress(shortAddress), nullptr);
  EXPECT_EQ(Reachability::ForAddress(badFamily), nullptr);
  EXPECT_EQ(Reachability::ForHost(""), nullptr);
}

TEST(ReachabilityTest, TheCallbackRunsOnMainOncePerChangeAndNeverAfterTheMonitorGoes) {
  testing_support::PhoneTestEnvironment env;
  const auto zero = Ipv4(0, 0);
  auto monitor = Reachability::ForAddress(zero);
  std::vector<uint32_t> seen;
  bool onMain = true;
  ASSERT_TRUE(monitor->Schedule([&](uint32_t flags) {
    onMain = onMain && DispatchQueue::IsMainThread();
    seen.push_back(flags);
  }));
  NetworkConditions::SetFlags(0x40002, 0x20002);
  NetworkConditions::SetFlags(0x40002, 0);  // the internet flags stay: no call
  NetworkConditions::SetOffline();
  MainRunLoop::Shared().Quiesce();
  EXPECT_THAT(seen, ElementsAre(0x40002u, 0u));
  EXPECT_TRUE(onMain);
  monitor.reset();
  NetworkConditions::SetFlags(0x2, 0x20002);
  MainRunLoop::Shared().Quiesce();
  EXPECT_EQ(seen.size(), 2u);
}

TEST(ReachabilityTest, TestHostsResolveThroughTheHostMap) {
  testing_support::PhoneTestEnvironment env(
      Value{{"network", {{"hosts", {{"a.svc.test", "127.0.0.1"}}}}}});
  EXPECT_EQ(ResolveIPv4("a.svc.test"), "127.0.0.1");
  EXPECT_EQ(ResolveIPv4(""), std::nullopt);
}

TEST(TelephonyTest, ProvidersFollowTheSettingsAndTheSystemVersion) {
  struct Case {
    const char* version;
    Value providers;
    std::optional<std::size_t> count;
    std::optional<std::string> subscriberIso;
  };
  const Value two = {{"0000000100000001", {{"name", "A"}, {"iso", "cn"}}},
                     {"0000000100000002", {{"name", "B"}, {"iso", "hk"}}}};
  const std::vector<Case> cases = {
      {"15.0", nullptr, 1, "cn"},  // the default SIM
      {"15.0", two, 2, "cn"},
      {"11.4", two, std::nullopt, "cn"},
      {"12.0", Value::object(), 0, std::nullopt},
      {"15.0", {{"x", {{"name", "no code"}}}}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    Value settings = {{"device", {{"system_version", c.version}}}};
    if (!c.providers.is_null()) settings["telephony"] = {{"providers", c.providers}};
    testing_support::PhoneTestEnvironment env(settings);
    const auto providers = Telephony::ServiceProviders();
    ASSERT_EQ(providers.has_value(), c.count.has_value()) << c.version;
    if (providers) {
      EXPECT_EQ(providers->size(), *c.count) << c.version;
    }
    const auto subscriber = Telephony::SubscriberProvider();
    EXPECT_EQ(subscriber ? subscriber->isoCountryCode : std::nullopt, c.subscriberIso)
        << c.version << " " << c.providers.dump();
  }
  testing_support::PhoneTestEnvironment env;
  EXPECT_EQ(Telephony::CurrentRadioTechnology(), "CTRadioAccessTechnologyLTE");
  EXPECT_EQ(Telephony::SubscriberProvider()->carrierName, "中国移动");
}

}  // namespace
}  // namespace platform::phone
