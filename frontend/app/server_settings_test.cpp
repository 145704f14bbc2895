// The online service's server settings from data/: the server per region, and the hosts the
// session token may go to.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/web/web_request.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using P = OnlineServiceProtocol;
using ::testing_support::OnlineServiceServer;

// Seconds since the Unix epoch, the base for the token's time below.
int64_t SettingsUnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs the service against the settings file from the source tree, copied into the fixture's data,
// so a bad edit to that file fails these tests.
class ServerSettingsTest : public platform::engine::EngineFixture {
 protected:
  // The files are written in the constructor because they must exist before a test body first asks
  // for OnlineService::Instance().
  ServerSettingsTest() {
    const std::string relative = std::string(OnlineService::kServerSettingsResource) + ".json";
    std::ifstream in(::testing_support::SourcePath("data/" + relative), std::ios::binary);
    // EXPECT rather than ASSERT: the fatal form returns from the function, which a constructor
    // does not allow. A missing file is reported with its name and the constructor carries on.
    EXPECT_TRUE(in) << relative;
    std::ostringstream text;
    text << in.rdbuf();
    WriteData(relative, text.str());
    WriteData("Build/BuildConfig.asset.json", R"({"BuildNumber": 1, "DataVersion": 1})");
  }
};

// Being https is not enough: each regional address must also pass MayReceiveToken, or a signed-in
// player's requests there would go out without the token.
TEST_F(ServerSettingsTest, TheShippedSettingsGiveEachRegionAnHttpsServerOnTheTokenList) {
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  for (const std::string& url :
       {service->Servers.domestic, service->Servers.overseas, service->Servers.groupB}) {
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_TRUE(service->MayReceiveToken(url)) << url;
  }
  // The region has to be set before the server is selected, since the selection is what fills
  // BaseUrl.
  QuorvelSdkBase::Instance().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
  service->SelectServerForRegion();
  EXPECT_EQ(service->BaseUrl, service->Servers.domestic);
  EXPECT_FALSE(service->MayReceiveToken("https://elsewhere.example.com/api"));
  // The local test server only under the tests' own plain-HTTP setting.
  EXPECT_FALSE(service->MayReceiveToken("https://127.0.0.1:4000"));
}

TEST_F(ServerSettingsTest, TheShippedSecondEndpointFamilyIsTheSameServiceTheTokenMayReach) {
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  EXPECT_TRUE(service->SecondBaseUrl.starts_with("https://")) << service->SecondBaseUrl;
  EXPECT_EQ(service->SecondBaseUrl, service->Servers.second);
  EXPECT_TRUE(service->MayReceiveToken(service->SecondBaseUrl));
}

// The "second" value written to the settings and the SecondBaseUrl expected from it.
struct SecondBaseCase {
  const char* second;
  const char* expected;
};

// The base constructor runs first and writes the shipped settings; this one then writes its own
// under the same name, so the parameter's value is what the service reads.
class SecondBaseTest : public ServerSettingsTest,
                       public ::testing::WithParamInterface<SecondBaseCase> {
 protected:
  SecondBaseTest() {
    WriteData(
        std::string(OnlineService::kServerSettingsResource) + ".json",
        nlohmann::json{{"domestic", "https://play.example.org"}, {"second", GetParam().second}}
            .dump());
  }
};

TEST_P(SecondBaseTest, TheSecondEndpointFamilysBaseComesFromTheSettingsOverHttpsOnly) {
  EXPECT_EQ(OnlineService::Instance()->SecondBaseUrl, GetParam().expected);
}

// A trailing slash is dropped, so ".../b/" becomes ".../b"; a plain http address and a text that
// is no URL both give an empty base.
INSTANTIATE_TEST_SUITE_P(Settings, SecondBaseTest,
                         ::testing::Values(SecondBaseCase{"https://play.example.org/b/",
                                                          "https://play.example.org/b"},
                                           SecondBaseCase{"http://play.example.org/b", ""},
                                           SecondBaseCase{"not a url", ""}));

// Sends the same request twice to one server, before and after its host joins the list, so the
// list is the only difference that can explain the header.
TEST_F(ServerSettingsTest, TheSessionTokenGoesOnlyToAHostOnTheList) {
  OnlineServiceServer secure(OnlineServiceServer::Scheme::Https);
  // The client has to accept the local server's certificate, or no request would arrive to be
  // examined.
  platform::engine::WebRequest::SetTrustedCertificates(secure.CertificatePem());
  secure.SetReply("GET", std::string(P::kRawPath), ::testing_support::ScriptedReply::Status(200));
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  service->BaseUrl = secure.BaseUrl();
  StepFrames(1);
  // An hour ahead of the clock, so the time in the token does not pass while the test runs.
  const std::string token = OnlineServiceServer::MakeToken(SettingsUnixNow() + 3600);

  // Makes one raw request and returns the authorization header the server saw. Clearing the
  // earlier requests first makes index 0 the one just sent, and the frames are stepped until the
  // promise settles.
  const auto sentAuthorization = [&] {
    secure.ClearRequests();
    Promise<HttpResponse> reply = service->GetRaw();
    StepUntil([&] { return reply.Status() != PromiseStatus::Pending; });
    return secure.RequestsTo(P::kRawPath).at(0).Header(P::kAuthorizationHeader);
  };
  // A server chosen outside the list (as a developer may): signed in, but no token goes.
  service->SetToken(token);
  EXPECT_EQ(sentAuthorization(), "");

  // The host alone, without the port the test server listens on.
  service->Servers.tokenHosts.push_back("127.0.0.1");
  service->SetToken(token);
  EXPECT_EQ(sentAuthorization(), std::string(P::kAuthorizationPrefix) + token);
}

}  // namespace
}  // namespace frontend
