// Error reporting: the reporter's multipart posts and the exception forwarder, over loopback.

#include "frontend/app/error_reporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/online_service.h"
#include "frontend/app/remote_exception_reporter.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/web/web_request.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::RecordedRequest;
using ::testing_support::ScriptedReply;

// Runs the reporter against a loopback server in a region where it is active. Tests that expect a
// post step frames until it shows up; tests that expect none can only let time pass and then look.
class ErrorReportingTest : public EngineFixture {
 protected:
  void SetUp() override {
    QuorvelSdkBase::Instance().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode1));
    server.SetReply("POST", "/errors/submit", ScriptedReply::Status(200));
    WebRequest::SetPlainHttpAllowed(true);  // the local server speaks plain http
  }
  // Lets every post in flight arrive (a few frames with real time in between); a test that
  // expects a post first waits for it on a real-time deadline.
  void Settle() {
    // Fifty frames with 2 ms between them give the network thread at least 100 ms.
    for (int i = 0; i < 50; ++i) {
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A reporter aimed at the local server, registered when its object becomes active.
  Ref<ErrorReporter> MakeReporter() {
    Ref<GameObject> go = GameObject::Create("reporter");
    // The object is inactive while the component is added, so OnEnable has not yet appended the
    // path when the test sets its own address. Otherwise the assignment would wipe out the
    // completed address.
    go->SetActive(false);
    Ref<ErrorReporter> reporter = go->AddComponent<ErrorReporter>();
    reporter->serviceAddress = server.BaseUrl();
    go->SetActive(true);
    return reporter;
  }
  std::string ReportOf(const RecordedRequest& request) {
    EXPECT_EQ(request.parts.size(), 1u);
    return request.parts.empty() ? std::string() : request.parts[0].content;
  }

  OnlineServiceServer server;
};

TEST_F(ErrorReportingTest, PostsTenLabelledLinesAndTheReportCutAt199800Characters) {
  Ref<ErrorReporter> reporter = MakeReporter();
  // Activation has already run Register, which appended "/errors" and "/submit" to the base
  // address.
  EXPECT_EQ(reporter->serviceAddress, server.BaseUrl() + "/errors/submit");
  const std::string head = "Error: ";
  struct Case {
    std::size_t conditionLength;
    std::size_t sentLength;
  };
  // The report is "Error: " + condition + "\n" + "" (no stack trace): 8 units around it.
  for (const Case& c : {Case{ErrorReporter::kMaxReportUnits - 8, ErrorReporter::kMaxReportUnits},
                        Case{ErrorReporter::kMaxReportUnits - 7, ErrorReporter::kMaxReportUnits}}) {
    // The wait below looks for exactly one request, so the previous case's request has to go
    // first.
    server.ClearRequests();
    const std::string condition(c.conditionLength, 'x');
    reporter->OnLogMessage(condition, "", LogType::Error);
    StepUntil([&] { return server.RequestsTo("/errors/submit").size() == 1; });
    const RecordedRequest request = server.RequestsTo("/errors/submit").at(0);
    EXPECT_EQ(request.Header("Content-Type").find('"'), std::string::npos);
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, ErrorReporter::kFieldName);
    EXPECT_EQ(request.parts[0].fileName, ErrorReporter::kFileName);
    EXPECT_EQ(request.parts[0].contentType, ErrorReporter::kMimeType);
    const std::string text = request.parts[0].content;
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Reads eleven lines, the ten labelled ones and the blank one, and leaves the position at the
    // first character of the report.
    for (int i = 0; i < 11; ++i) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_TRUE(lines[i].starts_with(ErrorReporter::kLabels[i])) << lines[i];
    }
    EXPECT_EQ(lines[0], "Product: deposits");
    EXPECT_EQ(lines[2], "Platform: IPhonePlayer");
    // The user name, the device name and the device id stay on the device.
    EXPECT_EQ(lines[5], "User: (withheld)");
    EXPECT_EQ(lines[6], "Device: (withheld)");
    EXPECT_EQ(lines[9], "Device id: (withheld)");
    EXPECT_EQ(lines[10], "");
    const std::string report = text.substr(at);
    EXPECT_EQ(report.size(), c.sentLength);
    EXPECT_EQ(report.substr(0, head.size()), head);
    // With 199792 characters the report is 7 + 199792 + 1 = 199800 units and keeps its final
    // newline. With 199793 it is one over, so the cut removes the newline and an x comes last.
    EXPECT_EQ(report.back(), c.conditionLength + 8 == c.sentLength ? '\n' : 'x');
  }
}

TEST_F(ErrorReportingTest, AReportGoesOverPlainHttpOnlyWhereTheEngineAllowsIt) {
  WebRequest::SetPlainHttpAllowed(false);
  Ref<ErrorReporter> reporter = MakeReporter();
  Debug::LogError("disk full");
  // Nothing signals that a post will not come, so the test waits a fixed while.
  Settle();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ErrorReportingTest, ReportsEachErrorOnceWithinTheRateAndNeverWarnings) {
  Ref<ErrorReporter> reporter = MakeReporter();
  Debug::LogWarning("just a warning");
  Debug::Log("just a line");
  Debug::LogError("disk full");
  Debug::LogError("disk full");  // still in flight: not posted again
  // The text moves to reportedTexts once its post completes, so the third "disk full" below meets
  // the remembered list, whereas the second one met the in-flight set.
  StepUntil([&] { return reporter->reportedTexts.size() == 1; });
  StepUntilWithin([&] { return !server.RequestsTo("/errors/submit").empty(); });
  Settle();
  EXPECT_EQ(server.RequestsTo("/errors/submit").size(), 1u);
  Debug::LogError("disk full");  // reported already
  Settle();
  EXPECT_EQ(server.RequestsTo("/errors/submit").size(), 1u);
  // "disk full" has used one of the ten slots and its repeats none, so "error 0" to "error 8" are
  // posted and the remaining six are dropped.
  for (int i = 0; i < 15; ++i) Debug::LogError("error " + std::to_string(i));
  const auto limit = static_cast<std::size_t>(ErrorReporter::kMaxReportsPerMinute);
  StepUntil([&] { return reporter->reportedTexts.size() == limit; });
  StepUntilWithin([&] { return server.RequestsTo("/errors/submit").size() >= limit; });
  // Gives an eleventh post time to arrive, so that the exact count below would catch it.
  Settle();
  EXPECT_EQ(server.RequestsTo("/errors/submit").size(), limit);
  EXPECT_LE(reporter->reportedTexts.size(), ErrorReporter::kMaxRememberedReports);
}

TEST_F(ErrorReportingTest, OverseasNeitherSubscribesNorCompletesTheAddress) {
  QuorvelSdkBase::Instance().SetRegionCode(std::string(QuorvelSdkRegion::kRegionCode3));
  Ref<ErrorReporter> reporter = MakeReporter();
  // Register returns before it completes the address, so the value is the one the test assigned.
  EXPECT_EQ(reporter->serviceAddress, server.BaseUrl());
  Debug::LogError("overseas error");
  Settle();
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ErrorReportingTest, TheQueryValueIsEscapedIntoTheAddress) {
  Ref<GameObject> go = GameObject::Create("reporter");
  go->SetActive(false);
  Ref<ErrorReporter> reporter = go->AddComponent<ErrorReporter>();
  reporter->serviceAddress = server.BaseUrl();
  // Contains a space, which cannot stand raw in a URL; the server must get the original text back
  // after decoding.
  reporter->queryValue = "build 7";
  go->SetActive(true);
  Debug::LogError("with a query");
  StepUntil([&] { return server.RequestsTo("/errors/submit").size() == 1; });
  EXPECT_EQ(server.RequestsTo("/errors/submit").at(0).Param("q"), "build 7");
}

// Needs no engine fixture, since ScrubSecrets is static and works only on its argument.
TEST(ErrorReporterScrubTest, MasksSecretsButKeepsTheRest) {
  struct Case {
    std::string text;
    std::string scrubbed;
  };
  // Besides the masking, the cases pin where it stops: "sign" is no secret name and stays, an
  // ampersand or a quote ends a value, and spaces around the equals sign survive. After
  // Authorization the word Bearer disappears with the credential, but on its own it is kept.
  const std::vector<Case> cases = {
      {"plain failure at line 3", "plain failure at line 3"},
      {R"(body {"password":"hunter2","name":"ann"})", R"(body {"password":"***","name":"ann"})"},
      {"url ?sign=1&sessionToken=abc&page=2", "url ?sign=1&sessionToken=***&page=2"},
      {"Authorization: Bearer abc.def-1", "Authorization: ***"},
      {"header Bearer abc.def-1 sent", "header Bearer *** sent"},
      {"token eyJhbGciOi.eyJleHAiOjF9.c2ln expired", "token *** expired"},
      {"PASSWORD = x1 digest:ff", "PASSWORD = *** digest:***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorReporter::ScrubSecrets(c.text), c.scrubbed) << c.text;
  }
}

// Uses two servers: the inherited plain one hands out the configuration, and an https one receives
// the forwarded exceptions.
class ExceptionForwarderTest : public ErrorReportingTest {
 protected:
  void SetUp() override {
    ErrorReportingTest::SetUp();
    service = OnlineService::Instance();  // counts the forwarded reports
    // The https server presents its own certificate, which the engine must be told to trust before
    // a report can reach it.
    WebRequest::SetTrustedCertificates(target.CertificatePem());
    target.SetReply("POST", "/exceptions", ScriptedReply::Status(200));
  }
  // Has to be called before Load, which fetches this reply.
  void Config(const std::string& url) {
    server.SetReply(
        "GET", "/config",
        ScriptedReply::Status(200, nlohmann::json{{"enabled", true}, {"url", url}}.dump()));
  }
  Ref<RemoteExceptionReporter> Load(const std::string& configUrl) {
    Ref<RemoteExceptionReporter> r =
        GameObject::Create("forwarder")->AddComponent<RemoteExceptionReporter>();
    // The list is in place before the fetch starts, so the target named in the reply is checked
    // against it.
    r->allowedHosts = {"127.0.0.1"};
    r->StartCoroutine(r->LoadConfig(configUrl));
    // The refused fetch in the last test passes through here too, so config() is expected to hold
    // a value after a failure as well.
    StepUntil([&] { return r->config().has_value(); });
    return r;
  }

  OnlineServiceServer target{OnlineServiceServer::Scheme::Https};
  Ref<OnlineService> service;
};

TEST_F(ExceptionForwarderTest, ForwardsExceptionsOnlyToAnAllowedHttpsTarget) {
  Config(target.BaseUrl() + "/exceptions");
  Ref<RemoteExceptionReporter> forwarder = Load(server.BaseUrl() + "/config");
  ASSERT_TRUE(forwarder->IsEnabled());
  EXPECT_EQ(forwarder->Url(), target.BaseUrl() + "/exceptions");
  // Both counts are taken after the configuration has loaded, so the comparison below covers only
  // the four log calls.
  const int32_t running = service->RequestCount();
  const int32_t blocking = service->BlockingRequestCount();
  Debug::LogWarning("a warning");
  Debug::LogError("an error");
  // An exception whose text carries this marker is not forwarded, which keeps a failed report from
  // causing another; the count rises by one for the next line alone.
  Debug::LogException(std::runtime_error("Failed [REMOTE-REPORT] itself"));
  Debug::LogException(std::runtime_error("boom token=abc"));
  EXPECT_EQ(service->RequestCount(), running + 1);       // one report, counted
  EXPECT_EQ(service->BlockingRequestCount(), blocking);  // that never blocks input
  StepUntil([&] { return target.RequestsTo("/exceptions").size() == 1; });
  StepUntilWithin([&] { return !target.RequestsTo("/exceptions").empty(); });
  Settle();
  ASSERT_EQ(target.RequestsTo("/exceptions").size(), 1u);
  // The token is already masked in the received body, so the forwarder scrubs its text as well.
  const std::string body = target.RequestsTo("/exceptions").at(0).body;
  EXPECT_TRUE(
      body.starts_with("boom token=***" + std::string(RemoteExceptionReporter::kBodySeparator)))
      << body;

  // A second reporter destroys its own object; the first keeps working.
  Ref<RemoteExceptionReporter> second =
      GameObject::Create("second")->AddComponent<RemoteExceptionReporter>();
  StepFrames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(RemoteExceptionReporter::Instance(), forwarder);
  Debug::LogException(std::runtime_error("again"));
  // A second arrival shows that the first reporter kept its subscription after the duplicate went
  // away.
  StepUntil([&] { return target.RequestsTo("/exceptions").size() == 2; });
}

TEST_F(ExceptionForwarderTest, StaysOffWhenTheTargetIsNotAllowedOrTheFetchFails) {
  struct Case {
    std::string name;
    std::string configUrl;
    std::string target;
  };
  // The first target is refused for its scheme and the second for its host. In the third the
  // target itself would do, but nothing answers at the configuration address.
  const std::vector<Case> cases = {
      {"plain http target", server.BaseUrl() + "/config", server.BaseUrl() + "/exceptions"},
      {"host off the list", server.BaseUrl() + "/config", "https://reports.example.net/x"},
      {"fetch refused", OnlineServiceServer::UnusedUrl() + "/config", target.BaseUrl() + "/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a restarted engine, so no forwarder from the previous case can answer
    // for this one. The web settings are then applied before the configuration is fetched over
    // plain http.
    RestartEngine();
    WebRequest::SetPlainHttpAllowed(true);
    WebRequest::SetTrustedCertificates(target.CertificatePem());
    Config(c.target);
    Ref<RemoteExceptionReporter> forwarder = Load(c.configUrl);
    EXPECT_FALSE(forwarder->IsEnabled());
    Debug::LogException(std::runtime_error("boom"));
    Settle();
    EXPECT_TRUE(target.RequestsTo("/exceptions").empty());
    // The plain http target is this very server, so looking at the https one alone would miss a
    // report sent there.
    EXPECT_TRUE(server.RequestsTo("/exceptions").empty());
  }
}

}  // namespace
}  // namespace frontend
