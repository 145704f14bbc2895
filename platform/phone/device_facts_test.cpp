// The device and OS services of the settings: device facts, the tracking and notification
// permissions, ad services, network interfaces, name servers, the routing table's dump and the
// scripted hop network.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "platform/phone/ad_services.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/dns_configuration.h"
#include "platform/phone/fake_hop_network.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_interfaces.h"
#include "platform/phone/route_table.h"
#include "platform/phone/screen.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/user_notification_center.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// The scripted answer alone does not authorise anything: the identifier stays zero until a request
// has been made and answered.
TEST(DeviceTest, TheAdvertisingIdentifierIsZeroUntilTrackingIsAuthorised) {
  testing_support::PhoneTestEnvironment env(
      Value({{"tracking", {{"answer", 3}}}, {"device", {{"advertising_id", "AD-ID"}}}}));
  EXPECT_EQ(Device::AdvertisingIdentifier(), Device::kZeroUuid);
  // Both are atomic because the completion runs on another thread while this one polls `answer`
  // from the run loop.
  std::atomic<int> answer{-1};
  std::atomic<bool> onMain{true};
  TrackingAuthorization::Request([&](int status) {
    // `onMain` is stored before `answer`, since the wait ends as soon as `answer` changes and the
    // check on `onMain` follows.
    onMain = DispatchQueue::IsMainThread();
    answer = status;
  });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return answer.load() >= 0; }));
  EXPECT_EQ(answer.load(), TrackingAuthorization::kAuthorized);
  EXPECT_FALSE(onMain.load());
  EXPECT_EQ(Device::AdvertisingIdentifier(), "AD-ID");
  // A later denial hides the identifier again, so it may not be cached once it has been seen.
  // Setting the status this way does not count as a request, which keeps the count at 1.
  TrackingAuthorization::SetStatusForTesting(TrackingAuthorization::kDenied);
  EXPECT_EQ(Device::AdvertisingIdentifier(), Device::kZeroUuid);
  EXPECT_EQ(TrackingAuthorization::RequestCount(), 1u);
}

// The value false is different from a missing key: false makes a fact unreadable, while a missing
// one takes its default.
TEST(DeviceTest, FactsComeFromTheSettingsAndFalseMeansUnreadable) {
  testing_support::PhoneTestEnvironment env(
      Value({{"device", {{"boot_time", false}, {"home_fs_size", false}, {"hw_model", false}}}}));
  EXPECT_EQ(Device::BootTime(), std::nullopt);
  EXPECT_EQ(Device::HomeFileSystemSize(), std::nullopt);
  EXPECT_EQ(Device::HwModel(), std::nullopt);
  EXPECT_EQ(Device::BatteryLevel(), -1);  // monitoring is off
  Device::SetBatteryMonitoringEnabled(true);
  // The settings give no battery level, so switching monitoring on uncovers the default of 0.8.
  EXPECT_DOUBLE_EQ(Device::BatteryLevel(), 0.8);
  env.SetSettings({{"device", {{"system_files", {{"/a", 12.5}}}}}});
  EXPECT_THAT(Device::SystemFileCreationTime("/a"), Optional(12.5));
  EXPECT_EQ(Device::SystemFileCreationTime("/b"), std::nullopt);
  // The new settings replace the earlier ones rather than merging with them: the false boot time
  // is gone and the default is back.
  EXPECT_EQ(Device::BootTime(), 1700000000);
  EXPECT_EQ(Screen::CurrentModePixels(), (Screen::Size{828, 1792}));
  env.SetSettings({{"screen", {{"current_mode", false}}}});
  EXPECT_EQ(Screen::CurrentModePixels(), std::nullopt);
}

TEST(UserNotificationCenterTest, TheAnswerArrivesOffMainWithItsError) {
  testing_support::PhoneTestEnvironment env(
      Value({{"notifications", {{"error", "denied by policy"}}}}));
  std::atomic<bool> done{false};
  // Starts as true so that the later check proves the callback really wrote false.
  bool granted = true;
  std::optional<std::string> error;
  UserNotificationCenter::Current().RequestAuthorization(7, [&](bool g, const auto& e) {
    granted = g;
    error = e;
    // Set last: `granted` and `error` are plain variables, and the atomic store followed by the
    // load in the wait is what makes them visible to this thread.
    done = true;
  });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return done.load(); }));
  EXPECT_FALSE(granted);
  EXPECT_EQ(error, "denied by policy");
  // The options value of the request is recorded as it was passed.
  EXPECT_THAT(UserNotificationCenter::Current().Requests(), ElementsAre(7u));
}

// The script holds one entry of each form: null gives neither token nor error, an object gives an
// error and a string gives a token. Each call uses up one entry.
TEST(AdServicesTest, TokensFollowTheScriptThenTheDefault) {
  testing_support::PhoneTestEnvironment env(
      Value({{"ad_services", {{"tokens", {nullptr, {{"error", "E2"}}, "T3"}}}}}));
  const auto a = AdServices::AttributionToken();
  EXPECT_FALSE(a.token || a.error);
  EXPECT_EQ(AdServices::AttributionToken().error, "E2");
  EXPECT_EQ(AdServices::AttributionToken().token, "T3");
  // The three scripted entries are spent, so the fourth call gets the default token.
  EXPECT_EQ(AdServices::AttributionToken().token, "adservices-token");
  // Attempts count every call, including the two that brought no token.
  EXPECT_EQ(AdServices::TokenAttempts(), 4u);
  AdServices::UpdateConversionValue(12);
  EXPECT_THAT(AdServices::ConversionValuesForTesting(), ElementsAre(12u));
}

TEST(NetworkFactsTest, InterfacesAndNameServersListOrFail) {
  testing_support::PhoneTestEnvironment env;
  const auto list = NetworkInterfaces::List();
  ASSERT_TRUE(list);
  // Without settings the phone has four interfaces in a fixed order, and the checks below rely on
  // the positions: index 2 is the IPv4 entry of en0, index 1 has a 16-byte address.
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[2].name, "en0");
  EXPECT_EQ((*list)[2].family, kFamilyIPv4);
  EXPECT_EQ((*list)[2].address, (Bytes{192, 168, 1, 23}));
  EXPECT_EQ((*list)[2].netmask, (Bytes{255, 255, 255, 0}));
  EXPECT_EQ((*list)[1].address.size(), 16u);
  const auto servers = DnsConfiguration::Servers();
  ASSERT_TRUE(servers);
  EXPECT_EQ((*servers)[0].address, (Bytes{192, 168, 1, 1}));
  // False makes each list unreadable, which is reported as nothing rather than as an empty list.
  env.SetSettings({{"network", {{"interfaces", false}, {"dns_servers", false}}}});
  EXPECT_EQ(NetworkInterfaces::List(), std::nullopt);
  EXPECT_EQ(DnsConfiguration::Servers(), std::nullopt);
}

TEST(RouteTableTest, TheDumpCarriesEachRouteAtTheDiagnosticsOffsets) {
  testing_support::PhoneTestEnvironment env;
  const auto dump = RouteTable::Dump(kFamilyIPv4);
  ASSERT_TRUE(dump);
  // Two messages: 92 + 16 + 16 + 16 (a netmask), then 92 + 16 + 16 + 8 (an empty netmask).
  ASSERT_EQ(dump->size(), 140u + 132u);
  uint16_t length = 0;
  // The second message starts right after the 140 bytes of the first, and its own length is in its
  // first two bytes. The fields are copied out with memcpy because a byte buffer promises no
  // alignment for wider types.
  std::memcpy(&length, dump->data() + 140, 2);
  EXPECT_EQ(length, 132u);
  uint32_t mask = 0;
  std::memcpy(&mask, dump->data() + 140 + RouteTable::kAddressMaskOffset, 4);
  // The three lowest bits are set, one for each address that follows the header: destination,
  // gateway and netmask.
  EXPECT_EQ(mask, 0x7u);
  // Points at the destination address just behind the header; the gateway starts 16 bytes later.
  // In both, the four IPv4 bytes are at offset 4, after the length, the family and the port.
  const uint8_t* second = dump->data() + 140 + RouteTable::kHeaderBytes;
  EXPECT_EQ(second[0], 16);                                                     // the length
  EXPECT_EQ(second[1], kFamilyIPv4);                                            // the family
  EXPECT_EQ(Bytes(second + 4, second + 8), (Bytes{0, 0, 0, 0}));                // the default
  EXPECT_EQ(Bytes(second + 16 + 4, second + 16 + 8), (Bytes{192, 168, 1, 1}));  // its gateway
  // A family without routes gives an empty dump, which callers must tell apart from the failed
  // read below.
  EXPECT_THAT(RouteTable::Dump(kFamilyIPv6), Optional(Bytes{}));
  env.SetSettings({{"network", {{"route_table_fails", true}}}});
  EXPECT_EQ(RouteTable::Dump(kFamilyIPv4), std::nullopt);
}

// Walks two scripted hops the way a route trace does: set the hop limit, send a probe, wait, then
// receive.
TEST(FakeHopNetworkTest, HopsAnswerAsScriptedAndSocketsAreCounted) {
  FakeHopNetwork net;
  // Constructing the fake is enough to make it the current network.
  EXPECT_EQ(&HopNetwork::Current(), &net);
  // The outcomes are used in order per hop: hop 1 ignores its first probe and answers the second,
  // while hop 2 fails at the receive.
  net.SetHops({{"10.0.0.1", {FakeHopNetwork::Outcome::kSilent, FakeHopNetwork::Outcome::kAnswer}},
               {"10.0.0.2", {FakeHopNetwork::Outcome::kReceiveError}}});
  const int s = net.Socket(kFamilyIPv4, HopNetwork::kDatagram, HopNetwork::kProtocolIcmp);
  ASSERT_GE(s, 0);
  const uint8_t probe[8] = {};
  const uint8_t to[16] = {16, kFamilyIPv4};
  uint8_t buffer[100];
  Bytes from;
  ASSERT_EQ(net.SetHopLimit(s, kFamilyIPv4, 1), 0);
  EXPECT_EQ(net.SendTo(s, probe, to), 8);
  // The long timeout costs no time, because the fake decides at once and never sleeps.
  EXPECT_EQ(net.WaitReadable(s, 99999), 0);  // the first probe is not answered
  EXPECT_EQ(net.SendTo(s, probe, to), 8);
  EXPECT_EQ(net.WaitReadable(s, 99999), 1);
  EXPECT_GT(net.ReceiveFrom(s, buffer, from), 0);
  EXPECT_EQ(Bytes(from.begin() + 4, from.begin() + 8), (Bytes{10, 0, 0, 1}));
  ASSERT_EQ(net.SetHopLimit(s, kFamilyIPv4, 2), 0);
  net.SendTo(s, probe, to);
  // A receive error also makes the socket readable; it only shows when the receive is tried.
  EXPECT_EQ(net.WaitReadable(s, 99999), 1);
  EXPECT_EQ(net.ReceiveFrom(s, buffer, from), -1);
  EXPECT_FALSE(net.ErrorText(net.LastError()).empty());
  EXPECT_EQ(net.OpenSockets(), 1);
  EXPECT_EQ(net.Close(s), 0);
  EXPECT_EQ(net.OpenSockets(), 0);
}

}  // namespace
}  // namespace platform::phone
