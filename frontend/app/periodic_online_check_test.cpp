// The periodic build-information check and the log line of failed requests, over loopback.

#include "frontend/app/periodic_online_check.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/build_config.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/request_error_logger.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::LogType;
using platform::engine::Ref;
using P = OnlineServiceProtocol;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;

std::exception_ptr RequestError(int64_t status) {
  return std::make_exception_ptr(HttpRequestException("HTTP/1.1 " + std::to_string(status), true,
                                                      false, status, "{}", "https://svc/x"));
}

class RequestErrorLoggerTest : public platform::engine::EngineFixture {};

// Each case must leave exactly one trace in the log: the 404 as a plain line with kNotFoundText,
// the others, a null error included, as one error or exception entry.
TEST_F(RequestErrorLoggerTest, OnlyAMissingRecordIsPlainInformation) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool information;
  };
  for (const Case& c :
       {Case{"404", RequestError(404), true}, Case{"400", RequestError(400), false},
        Case{"500", RequestError(500), false},
        Case{"not a request", std::make_exception_ptr(std::runtime_error("disk")), false},
        Case{"no error", nullptr, false}}) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, since the counts below would otherwise include the entries of earlier
    // cases.
    logs().Clear();
    RequestErrorLogger::Log(c.error);
    EXPECT_EQ(logs().Contains(LogType::Log, RequestErrorLogger::kNotFoundText), c.information);
    EXPECT_EQ(logs().Count(LogType::Error) + logs().Count(LogType::Exception),
              c.information ? 0u : 1u);
  }
}

class PeriodicOnlineCheckTest : public platform::engine::EngineFixture {
 protected:
  // Prepares the build configuration and the server before any check exists. The configuration is
  // written before BuildTag is read for the path, and the standing reply is set on that same path.
  PeriodicOnlineCheckTest() {
    WriteData("Build/BuildConfig.asset.json",
              R"({"BuildNumber": 7, "SecondNumber": 0, "DataVersion": 1})");
    HttpClient::SetPlainHttpAllowed(true);
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    // Drops whatever was requested during the first frame, so that Asked counts from zero in each
    // test.
    server.ClearRequests();
    path = std::string(P::kBuildInfoPath) + BuildConfig::BuildTag();
    server.SetReply("GET", path, ScriptedReply::Status(200, R"({"number": 3})"));
  }
  std::size_t Asked() const { return server.RequestsTo(path).size(); }

  OnlineServiceServer server;
  Ref<OnlineService> service = OnlineService::Instance();
  std::string path;
};

TEST_F(PeriodicOnlineCheckTest, ItAsksEveryFiveMinutesLogsFailuresAndStopsWhenTold) {
  Ref<PeriodicOnlineCheck> check =
      platform::engine::GameObject::Create("Check")->AddComponent<PeriodicOnlineCheck>();
  int replies = 0;
  check->OnBuildInfo = [&](const nlohmann::json& info) {
    EXPECT_EQ(info.at("number"), 3);
    ++replies;
  };
  StepUntil([&] { return replies == 1; });
  EXPECT_EQ(Asked(), 1u);

  // Queued for one request only: the second request gets this 500, and the third gets the standing
  // 200 again.
  server.QueueReply("GET", path, ScriptedReply::Status(500, "{}"));
  // 298 s after the first reply the second request must not have left; the 3 s that follow carry
  // the clock past 300.
  StepSeconds(PeriodicOnlineCheck::kIntervalSeconds - 2.0);
  EXPECT_EQ(Asked(), 1u);
  StepSeconds(3.0);
  StepUntil([&] { return logs().Count(LogType::Exception) + logs().Count(LogType::Error) > 0; });
  EXPECT_EQ(Asked(), 2u);
  EXPECT_EQ(replies, 1) << "a failure reaches the log, not the handler";

  StepSeconds(PeriodicOnlineCheck::kIntervalSeconds);
  StepUntil([&] { return replies == 2; });
  EXPECT_EQ(Asked(), 3u);

  Promise<bool> closed;
  check->Stop(closed);
  EXPECT_EQ(closed.Status(), PromiseStatus::Resolved);
  // Two whole intervals pass, in which a loop still running would have asked again and raised the
  // count above 3.
  StepSeconds(2 * PeriodicOnlineCheck::kIntervalSeconds);
  EXPECT_EQ(Asked(), 3u);
}

// Destroys the object between the request and the handling of its reply, so the handler's check of
// its Ref is what keeps replies at 0.
TEST_F(PeriodicOnlineCheckTest, AReplyAfterTheCheckIsGoneGoesNowhere) {
  Ref<PeriodicOnlineCheck> check =
      platform::engine::GameObject::Create("Check")->AddComponent<PeriodicOnlineCheck>();
  int replies = 0;
  check->OnBuildInfo = [&](const nlohmann::json&) { ++replies; };
  StepFrames(1);  // the first request leaves
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(check->gameObject()));
  // Shows that the request did reach the server, so that zero replies cannot simply mean that
  // nothing was asked.
  StepUntil([&] { return Asked() == 1u; });
  // Gives the reply time to arrive and be dispatched before the count is checked.
  StepFrames(20);
  EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace frontend
