// Application-wide interception against the local server: a request waits for its country,
// blocked ones fail and are never sent, marked ones pass untouched, redirects are decided again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "accountsdk/foundation/exchange/custom_url_protocol.h"
#include "platform/phone/url_session.h"
#include "testing/log_capture/log_capture.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace accountsdk {
namespace {

using platform::phone::UrlRequest;
using platform::phone::UrlResult;
using platform::phone::UrlSession;
using platform::phone::Value;
using ::testing::ElementsAre;

class InterceptionTest : public ::testing::Test {
 protected:
  InterceptionTest() : env_(platform::phone::testing_support::SdkTestSettings()) {
    server_.ApplySettings();
  }
  ~InterceptionTest() override { CustomURLProtocol::UnregisterForTesting(); }

  UrlResult Send(UrlRequest r) {
    UrlResult result;
    std::thread t([&] { result = UrlSession::Shared()->SendSynchronous(std::move(r)); });
    t.join();
    return result;
  }
  UrlRequest To(const std::string& service, const std::string& path) {
    UrlRequest r;
    r.url = server_.BaseUrl(service) + path;
    return r;
  }
  // Every request the server saw, in order, as "service/path".
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    for (const char* s : platform::phone::testing_support::ServiceServer::kServices) {
      for (const auto& r : server_.Requests(s)) out.push_back(r.service + "/" + r.path);
    }
    return out;
  }

  platform::phone::testing_support::PhoneTestEnvironment env_;
  platform::phone::testing_support::ServiceServer server_;
};

TEST_F(InterceptionTest, OffUnlessTheConfigurationTurnsItOn) {
  for (std::optional<std::string> value : {std::optional<std::string>(), {""}, {"0"}}) {
    EXPECT_FALSE(CustomURLProtocol::RegisterIfConfigured(value));
  }
  ASSERT_FALSE(Send(To("misc", "probe")).error);
  EXPECT_THAT(Seen(), ElementsAre("misc/probe"));
  EXPECT_TRUE(CustomURLProtocol::RegisterIfConfigured("1"));
  EXPECT_TRUE(CustomURLProtocol::IsRegistered());
}

TEST_F(InterceptionTest, ARequestWaitsForItsCountryAndIsBlockedOrSentByIt) {
  struct Case {
    const char* name;
    platform::phone::testing_support::Reply country;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"CN", {.json = Value{{"status", "success"}, {"data", "CN"}}}, true},
      {"unKnow", {.json = Value{{"status", "success"}, {"data", "unKnow"}}}, true},
      {"failed lookup", {.json = Value{{"status", "fail"}, {"data", "US"}}}, true},
      {"not json", {.nonJson = true}, true},
      {"lookup error", {.status = 500, .body = ""}, true},
      {"US", {.json = Value{{"status", "success"}, {"data", "US"}}}, false},
  };
  ASSERT_TRUE(CustomURLProtocol::RegisterIfConfigured("1"));
  ::testing_support::LogCapture log("CustomURLProtocol");
  for (const auto& c : cases) {
    server_.On("login", "ip/getIpContry.do", c.country);
    const std::size_t before = server_.AttemptCount("misc", "page");
    const UrlResult r = Send(To("misc", "page?token=SECRET-TOKEN"));
    EXPECT_EQ(server_.AttemptCount("misc", "page") - before, c.sent ? 1u : 0u) << c.name;
    if (c.sent) {
      EXPECT_FALSE(r.error) << c.name;
    } else {
      ASSERT_TRUE(r.error) << c.name;
      EXPECT_EQ(r.error->code, CustomURLProtocol::kBlockedErrorCode) << c.name;
      EXPECT_FALSE(r.data) << c.name;
    }
  }
  // The request was held until its lookup had answered: the lookup arrived first.
  EXPECT_LT(server_.Requests("login", "ip/getIpContry.do").at(0).sequence,
            server_.Requests("misc", "page").at(0).sequence);
  EXPECT_EQ(server_.Requests("login", "ip/getIpContry.do").at(0).fields["ip"], "127.0.0.1");
  EXPECT_EQ(server_.AttemptCount("login", "ip/getIpContry.do"), cases.size());
  EXPECT_EQ(log.Text().find("SECRET-TOKEN"), std::string::npos);
  EXPECT_EQ(log.Text().find("misc.svc.test"), std::string::npos);
}

TEST_F(InterceptionTest, MarkedRequestsAndTheLookupItselfPassUntouched) {
  ASSERT_TRUE(CustomURLProtocol::RegisterIfConfigured("1"));
  UrlRequest marked = To("misc", "probe");
  platform::phone::SetUrlProtocolProperty(marked, CustomURLProtocol::kHandledKey, true);
  ASSERT_FALSE(Send(marked).error);
  ASSERT_FALSE(Send(To("login", "ip/getIpContry.do?ip=127.0.0.1")).error);
  EXPECT_EQ(server_.AttemptCount("login", "ip/getIpContry.do"), 1u) << "no lookup of its own";
  EXPECT_FALSE(CustomURLProtocol::CanInitWithRequest(To("misc", "getIpContry")));
  UrlRequest ftp;
  ftp.url = "ftp://misc.svc.test/file";
  EXPECT_FALSE(CustomURLProtocol::CanInitWithRequest(ftp));
}

TEST_F(InterceptionTest, ARedirectOfALetThroughRequestIsDecidedAgain) {
  ASSERT_TRUE(CustomURLProtocol::RegisterIfConfigured("1"));
  server_.On("misc", "old",
             {.status = 302, .headers = {{"Location", server_.BaseUrl("attrib") + "new"}}});
  server_.On("login", "ip/getIpContry.do", {.json = Value{{"status", "success"}, {"data", "CN"}}});
  server_.On("login", "ip/getIpContry.do", {.json = Value{{"status", "success"}, {"data", "JP"}}});
  const UrlResult r = Send(To("misc", "old"));
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code, CustomURLProtocol::kBlockedErrorCode);
  EXPECT_EQ(server_.AttemptCount("login", "ip/getIpContry.do"), 2u);
  EXPECT_EQ(server_.AttemptCount("misc", "old"), 1u);
  EXPECT_EQ(server_.AttemptCount("attrib", "new"), 0u);
}

TEST(CustomURLProtocolTest, TheHostIsTakenFromTheUrlWithoutItsPort) {
  platform::phone::testing_support::PhoneTestEnvironment env(
      Value{{"network", {{"hosts", {{"a.svc.test", "127.0.0.1"}}}}}});
  EXPECT_EQ(CustomURLProtocol::GetIpFromURL("https://a.svc.test:8443/x?y=1"), "127.0.0.1");
  EXPECT_EQ(CustomURLProtocol::GetIpFromURL("https://a.svc.test"), "127.0.0.1");
  EXPECT_EQ(CustomURLProtocol::GetIpFromURL("no-slashes"), "");
  EXPECT_EQ(CustomURLProtocol::GetIpFromURL("https:///path"), "");
}

}  // namespace
}  // namespace accountsdk
