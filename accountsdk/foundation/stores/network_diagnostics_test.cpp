// The route trace on a scripted hop network, the gateways of the routing table, the local
// address rules, and the outer-address answers of the network report.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/device_helper.h"
#include "accountsdk/foundation/stores/net_get_address.h"
#include "accountsdk/foundation/stores/net_timer.h"
#include "accountsdk/foundation/stores/net_trace_route.h"
#include "accountsdk/foundation/stores/sdk_consent.h"
#include "platform/phone/fake_hop_network.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/network_interfaces.h"
#include "platform/phone/route_table.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::FakeHopNetwork;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;
using Outcome = FakeHopNetwork::Outcome;

class RecordingDelegate final : public NetTraceRouteDelegate {
 public:
  void AppendRouteLog(const std::string& line) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  void AppendRouteLogName(const std::string& line, const std::string&) override {
    AppendRouteLog(line);
  }
  void TraceRouteDidEnd() override { TraceRouteDidEnd(""); }
  void TraceRouteDidEnd(const std::string& status) override {
    std::lock_guard lock(mutex_);
    ends_.push_back(status);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> Ends() const {
    std::lock_guard lock(mutex_);
    return ends_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> ends_;
};

// The line's pieces between tabs (a line ends with a tab, so the last piece is empty).
std::vector<std::string> Pieces(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// "12.34ms": digits, a point, two digits, "ms".
bool IsRoundTrip(const std::string& piece) {
  const auto point = piece.find('.');
  if (point == std::string::npos || point == 0 || piece.size() != point + 5) return false;
  for (std::size_t i = 0; i < piece.size() - 2; ++i) {
    if (i != point && (piece[i] < '0' || piece[i] > '9')) return false;
  }
  return piece.ends_with("ms");
}

struct TraceTest : ::testing::Test {
  phone_support::PhoneTestEnvironment env{
      Value{{"network", {{"hosts", {{"far.svc.test", "203.0.113.9"}}}}}}};
  FakeHopNetwork net;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

  std::shared_ptr<NetTraceRoute> Tracer(int32_t maxTTL = 20) {
    auto tracer = std::make_shared<NetTraceRoute>(maxTTL, 50000, 3, 30001);
    tracer->SetDelegate(delegate);
    return tracer;
  }
  static std::vector<FakeHopNetwork::Hop> Routers(int n) {
    std::vector<FakeHopNetwork::Hop> hops;
    for (int i = 1; i <= n; ++i) hops.push_back({"10.0.0." + std::to_string(i)});
    return hops;
  }
};

TEST_F(TraceTest, ThreeAnsweringHopsGiveThreeLinesAndTheEnd) {
  net.SetHops({{"10.0.0.1"}, {"172.16.0.1"}, {"203.0.113.9"}});
  EXPECT_FALSE(Tracer()->DoTraceRoute("far.svc.test"));
  const auto lines = delegate->Lines();
  ASSERT_EQ(lines.size(), 3u);
  const char* addresses[] = {"10.0.0.1", "172.16.0.1", "203.0.113.9"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i]);
    const auto p = Pieces(lines[i]);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0], std::to_string(i + 1));
    EXPECT_EQ(p[1], addresses[i]);
    EXPECT_EQ(p[2], "");
    for (std::size_t k = 3; k < 6; ++k) EXPECT_TRUE(IsRoundTrip(p[k]));
    EXPECT_EQ(p[6], "");
  }
  EXPECT_EQ(delegate->Ends(), std::vector<std::string>{"1"});
  EXPECT_EQ(net.ProbesSent(), 9);
  EXPECT_EQ(net.SocketsMade(), 2);
  EXPECT_EQ(net.OpenSockets(), 0);
}

TEST_F(TraceTest, SilentAndFailingHopsHaveTheirOwnLines) {
  net.SetHops({{"10.0.0.1", {Outcome::kSilent}},
               {"10.0.0.2", {Outcome::kAnswer, Outcome::kReceiveError, Outcome::kAnswer}},
               {"203.0.113.9"}});
  EXPECT_TRUE(Tracer()->DoTraceRoute("far.svc.test"));  // the receive error fails the run
  const auto lines = delegate->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1\t********\t");
  const auto p = Pieces(lines[1]);
  ASSERT_EQ(p.size(), 7u) << lines[1];
  EXPECT_EQ(p[1], "10.0.0.2");
  EXPECT_TRUE(IsRoundTrip(p[3]));
  EXPECT_FALSE(p[4].empty());  // the system's error text
  EXPECT_FALSE(IsRoundTrip(p[4]));
  EXPECT_TRUE(IsRoundTrip(p[5]));
  EXPECT_EQ(delegate->Ends(), std::vector<std::string>{"1"});
  EXPECT_EQ(net.OpenSockets(), 0);
}

TEST_F(TraceTest, RunsThatCannotStartOrStopEarlyEndOnceAndCloseTheirSockets) {
  struct Case {
    const char* name;
    std::function<void(FakeHopNetwork&)> script;
    std::string host;
    int32_t maxTTL;
    bool failed;
    std::vector<std::string> lines;  // exact lines, or the count of lines when empty
    std::size_t lineCount;
    std::string end;
  };
  const std::vector<Case> cases = {
      {"unresolved host",
       {},
       "nowhere.svc.test",
       20,
       false,
       {NetTraceRoute::kNoHostAddress},
       1,
       "0"},
      {"no hop limit", {}, "far.svc.test", 0, false, {}, 0, "1"},
      {"no receive socket",
       [](FakeHopNetwork& n) { n.FailSocket(1); },
       "far.svc.test",
       20,
       false,
       {NetTraceRoute::kNoReceiveSocket},
       1,
       "0"},
      {"no send socket",
       [](FakeHopNetwork& n) { n.FailSocket(2); },
       "far.svc.test",
       20,
       false,
       {NetTraceRoute::kNoSendSocket},
       1,
       "0"},
      // A failed switch to non-blocking reads ends the run at once, told as a run not made.
      {"no non-blocking switch",
       [](FakeHopNetwork& n) { n.FailNonBlocking(); },
       "far.svc.test",
       20,
       true,
       {},
       0,
       "0"},
      {"hop limit runs out", {}, "far.svc.test", 4, false, {}, 4, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHopNetwork fresh;
    fresh.SetHops(Routers(8));
    if (c.script) c.script(fresh);
    delegate = std::make_shared<RecordingDelegate>();
    EXPECT_EQ(Tracer(c.maxTTL)->DoTraceRoute(c.host), c.failed);
    if (!c.lines.empty()) {
      EXPECT_EQ(delegate->Lines(), c.lines);
    } else {
      EXPECT_EQ(delegate->Lines().size(), c.lineCount);
    }
    EXPECT_EQ(delegate->Ends(), std::vector<std::string>{c.end});
    EXPECT_EQ(fresh.OpenSockets(), 0);
  }
}

TEST_F(TraceTest, AStopEndsTheTraceAfterTheNextAnsweredProbe) {
  net.SetHops(Routers(12));
  auto tracer = Tracer();
  net.OnSend([&](int hops) {
    if (hops == 5) tracer->StopTrace();
  });
  EXPECT_FALSE(tracer->DoTraceRoute("far.svc.test"));
  const auto lines = delegate->Lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[4].starts_with("5\t10.0.0.5\t\t")) << lines[4];
  EXPECT_EQ(net.ProbesSent(), 4 * 3 + 1);
  EXPECT_EQ(delegate->Ends(), std::vector<std::string>{"1"});
  EXPECT_FALSE(tracer->IsRunning());
}

TEST_F(TraceTest, HopLimitAndSendFailuresMarkTheRunFailedButGoOn) {
  net.SetHops({{"10.0.0.1"}, {"203.0.113.9"}});
  net.FailHopLimit(1);
  net.ShortSendAt(2);
  EXPECT_TRUE(Tracer()->DoTraceRoute("far.svc.test"));
  const auto lines = delegate->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], NetTraceRoute::kHopLimitFailed);
  EXPECT_TRUE(lines[2].starts_with("2\t*\t")) << lines[2];
  EXPECT_EQ(delegate->Ends(), std::vector<std::string>{"1"});
}

TEST(NetTimerTest, DurationsNeverRunBackwards) {
  EXPECT_EQ(NetTimer::DurationBetween(5, 3), 0);
  EXPECT_EQ(NetTimer::DurationBetween(999'000, 2'001'000), 1'002'000);
  const int64_t start = NetTimer::GetMicroSeconds();
  EXPECT_GE(NetTimer::ComputeDurationSince(start), 0);
}

TEST(GatewayTest, TheDefaultRouteGivesTheGatewayAndAFailedReadTheFallback) {
  phone_support::PhoneTestEnvironment env;
  EXPECT_EQ(NetGetAddress::GetGatewayIPV4Address(), "192.168.1.1");
  EXPECT_EQ(DeviceHelper::GetGatewayIPAddress(), "192.168.1.1");

  env.SetSettings({{"network",
                    {{"routes",
                      {{{"family", 2}, {"destination", "10.8.0.0"}, {"gateway", "10.8.0.1"}},
                       {{"family", 30}, {"destination", "::"}, {"gateway", "fe80::1"}}}}}}});
  EXPECT_EQ(NetGetAddress::GetGatewayIPV4Address(), std::nullopt);
  EXPECT_EQ(NetGetAddress::GetGatewayIPV6Address(), "fe80::1");
  EXPECT_EQ(NetGetAddress::GetGatewayIPAddress(), "fe80::1");
  EXPECT_EQ(DeviceHelper::GetGatewayIPAddress(), "fe80::1");

  env.SetSettings({{"network", {{"route_table_fails", true}}}});
  EXPECT_EQ(NetGetAddress::GetGatewayIPV4Address(), NetGetAddress::kGatewayFallback);
  EXPECT_EQ(NetGetAddress::GetGatewayIPV6Address(), NetGetAddress::kGatewayFallback);
}

TEST(GatewayTest, ADamagedDumpIsReadOnlyInsideItsBytes) {
  phone_support::PhoneTestEnvironment env;
  const auto dump = platform::phone::RouteTable::Dump(platform::phone::kFamilyIPv4);
  ASSERT_TRUE(dump);
  for (std::size_t cut = 0; cut < dump->size(); ++cut) {
    const std::span<const uint8_t> part(dump->data(), cut);
    const auto gateway = NetGetAddress::GatewayFromRouteDump(part, platform::phone::kFamilyIPv4);
    if (gateway) {
      EXPECT_EQ(*gateway, "192.168.1.1");
    }
  }
  platform::phone::Bytes zeroLength(200, 0);
  EXPECT_EQ(NetGetAddress::GatewayFromRouteDump(zeroLength, platform::phone::kFamilyIPv4),
            std::nullopt);
}

TEST(LocalAddressTest, AGlobalIPv6WinsElseTheLastAddressUnlessLinkLocal) {
  struct Case {
    const char* name;
    Value interfaces;
    const char* expected;
  };
  const Value v4 = {{"name", "en0"}, {"family", 2}, {"address", "192.168.1.23"}};
  const Value linkLocal = {{"name", "en0"}, {"family", 30}, {"address", "fe80::1c2b"}};
  const Value global = {{"name", "pdp_ip0"}, {"family", 30}, {"address", "2001:db8::5"}};
  const Value other = {{"name", "utun0"}, {"family", 2}, {"address", "10.9.9.9"}};
  const std::vector<Case> cases = {
      {"IPv4 only", Value::array({v4}), "192.168.1.23"},
      {"link-local then IPv4", Value::array({linkLocal, v4}), "192.168.1.23"},
      {"IPv4 then link-local", Value::array({v4, linkLocal}), "127.0.0.1"},
      {"global IPv6 first", Value::array({global, v4}), "2001:db8::5"},
      {"other interfaces only", Value::array({other}), "127.0.0.1"},
      {"listing fails", false, "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    phone_support::PhoneTestEnvironment env(Value{{"network", {{"interfaces", c.interfaces}}}});
    EXPECT_EQ(NetGetAddress::DeviceIPAdress(), c.expected);
    EXPECT_EQ(DeviceHelper::DeviceIPAdress(), c.expected);
  }
}

TEST(OuterAddressTest, AnswersAndLookupPagesAreReadAsTheServicesWriteThem) {
  const auto answer = DeviceHelper::ParseCityAnswer(
      "var returnCitySN = {\"cip\": \"203.0.113.7\", \"cname\": \"北京市\"};");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->cip, "203.0.113.7");
  EXPECT_EQ(answer->cname, "北京市");
  for (const char* bad : {"", "var returnCitySN = ", "var returnCitySN = {\"cip\": \"\"};",
                          "{\"cip\": \"1.2.3.4\"}", "var returnCitySN = [1];",
                          "var returnCitySN = {\"cip\": 5};", "var returnCitySN = {nope};"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DeviceHelper::ParseCityAnswer(bad));
  }

  using Place = std::vector<std::string>;
  EXPECT_EQ(DeviceHelper::PlaceFromLookupPage("<ul><li>a</ul>", "1.2.3.4", "北京市"),
            (Place{"1.2.3.4", "北京市"}));
  EXPECT_EQ(DeviceHelper::PlaceFromLookupPage(
                "<ul><li>本站数据：北京市 海淀区 电信</li><li>b<li>c</ul>", "1.2.3.4", "x"),
            (Place{"1.2.3.4", "北京市 电信"}));
  EXPECT_EQ(DeviceHelper::PlaceFromLookupPage("<li>no colon<li>b<li>c<li>", "1.2.3.4", "x"),
            Place{});
  EXPECT_EQ(DeviceHelper::PlaceFromLookupPage("<li>a：b：c<li>b<li>c<li>", "1.2.3.4", "x"),
            Place{});
}

TEST(DeviceHelperTest, NetworkFactsFollowTheDevice) {
  phone_support::PhoneTestEnvironment env;
  EXPECT_EQ(DeviceHelper::GetNetType(), "4G");
  EXPECT_EQ(DeviceHelper::GetCarrierInfo(),
            (std::vector<std::string>{"中国移动", "cn", "460", "00"}));
  EXPECT_EQ(DeviceHelper::GetWifiSSID(), std::nullopt);
  env.SetSettings({{"telephony",
                    {{"radio", "CTRadioAccessTechnologyeHRPD"},
                     {"wifi", {{"ssid", "home"}, {"bssid", "aa:bb"}}},
                     {"providers", Value::object()}}}});
  EXPECT_EQ(DeviceHelper::GetNetType(), "HRPD");
  EXPECT_TRUE(DeviceHelper::GetCarrierInfo().empty());
  // The Wi-Fi network is read only with the player's consent.
  EXPECT_EQ(DeviceHelper::GetWifiSSID(), std::nullopt);
  struct Consent final : SdkConsent {
    Consent() { Install(this); }
    ~Consent() override { Install(nullptr); }
    bool PrivacyAgreed() override { return true; }
  } consent;
  EXPECT_EQ(DeviceHelper::GetWifiSSID(), "home");
  EXPECT_EQ(DeviceHelper::GetWifiBSSID(), "aa:bb");
  env.SetSettings({{"telephony", {{"radio", "CTRadioAccessTechnologyNR"}}}});
  EXPECT_EQ(DeviceHelper::GetNetType(), std::nullopt);
}

}  // namespace
}  // namespace accountsdk
