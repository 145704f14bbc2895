// The two challenge requests without a generic entry of their own: a page of challenges and a
// level's summary.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using ::testing_support::ScriptedReply;

class ChallengeEndpointsTest : public platform::engine::EngineFixture {
 protected:
  // The server member is already constructed when this body runs, so its address can be read here.
  ChallengeEndpointsTest() {
    HttpClient::SetPlainHttpAllowed(true);
    OnlineService::Instance()->BaseUrl = server.BaseUrl();
  }
  // The switch is static and outlives the fixture, so it is turned off again for the tests that
  // follow.
  ~ChallengeEndpointsTest() override { HttpClient::SetPlainHttpAllowed(false); }

  ::testing_support::OnlineServiceServer server;
};

TEST_F(ChallengeEndpointsTest, APageOfChallengesIsAPostOfItsOffsetAndCount) {
  const std::string path(OnlineServiceProtocol::kChallengePagePath);
  server.SetReply("POST", path, ScriptedReply::Status(200, R"([{"id":11},{"id":10}])"));
  std::vector<OnlineService::Json> page;
  OnlineService::Instance()->PostPair(10, 2).Then(
      [&](const std::vector<OnlineService::Json>& got) { page = got; });
  // An empty page marks "no reply yet", so this wait works only because the scripted reply has at
  // least one challenge.
  StepUntil([&] { return !page.empty(); });
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0]["id"], 11);
  const auto sent = server.RequestsTo(path);
  ASSERT_EQ(sent.size(), 1u);
  // Parsed before comparing, so the order of the members and the spacing of the body do not
  // matter.
  const auto body = nlohmann::json::parse(sent[0].body);
  EXPECT_EQ(body["offset"], 10);
  EXPECT_EQ(body["count"], 2);
}

// PostArray sends a GET despite its name, with the level's number in the path: 3 gives
// /levels/3/summary.
TEST_F(ChallengeEndpointsTest, ALevelsSummaryIsAGetOfItsPath) {
  server.SetReply("GET", "/levels/3/summary", ScriptedReply::Status(200, R"({"profit":12})"));
  OnlineService::Json summary;
  OnlineService::Instance()->PostArray(3).Then(
      [&](const OnlineService::Json& got) { summary = got; });
  // A default-made Json is null, so any other value shows that the reply has arrived.
  StepUntil([&] { return !summary.is_null(); });
  EXPECT_EQ(summary["profit"], 12);
  EXPECT_EQ(server.RequestsTo("/levels/3/summary").at(0).method, "GET");
}

}  // namespace
}  // namespace frontend
