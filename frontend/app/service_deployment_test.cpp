// The deployment's service setting: the file's checks, where it is found, and the online
// service taking its addresses from it in place of the shipped ones.

#include "frontend/app/service_deployment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/online_service.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

// Parse works on the text alone; the path is needed only to resolve ca_file, so nothing has to
// exist under /srv/deposits.
TEST(ServiceDeploymentTest, ReadsTheAddressAndResolvesTheCertificateBesideTheFile) {
  const std::filesystem::path file = "/srv/deposits/services.json";
  const ServiceDeployment relative = ServiceDeployment::Parse(
      R"({"online": "https://localhost:47615/", "ca_file": "ca.pem", "sdk": {"x": 1}})", file);
  EXPECT_EQ(relative.online, "https://localhost:47615");
  EXPECT_EQ(relative.caFile, std::filesystem::path("/srv/deposits/ca.pem"));
  EXPECT_EQ(relative.ReportBase(), "https://localhost:47615/events");
  const ServerSettings servers = relative.Servers();
  EXPECT_EQ(servers.domestic, "https://localhost:47615");
  EXPECT_EQ(servers.overseas, servers.domestic);
  EXPECT_EQ(servers.groupB, servers.domestic);
  EXPECT_EQ(servers.second, servers.domestic);
  EXPECT_EQ(servers.tokenHosts, std::vector<std::string>{"localhost"});

  // An absolute ca_file stays as written instead of going below the file's folder. The token host
  // is the bare host name: port 8443 and the path /api are no part of it.
  const ServiceDeployment absolute = ServiceDeployment::Parse(
      R"({"online": "https://play.example.org:8443/api", "ca_file": "/etc/ca.pem"})", file);
  EXPECT_EQ(absolute.caFile, std::filesystem::path("/etc/ca.pem"));
  EXPECT_EQ(absolute.Servers().tokenHosts, std::vector<std::string>{"play.example.org"});
  // Without a ca_file the certificate text is empty, which is a valid answer and no error.
  EXPECT_TRUE(ServiceDeployment::Parse(R"({"online": "https://a.example.org"})", file)
                  .TrustedCertificates()
                  .empty());
}

TEST(ServiceDeploymentTest, RefusesAFileThatNamesNoSafeAddress) {
  // Each fault is a fragment that the message must contain, so a text refused for another reason
  // still fails its case. An http address is a URL of the wrong scheme ("not https"), while ftp,
  // like a missing scheme, counts as "no URL".
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"ca_file": "ca.pem"})", "no \"online\""},
      {R"({"online": 7})", "no \"online\""},
      {R"({"online": "localhost:47615"})", "no URL"},
      {R"({"online": "http://127.0.0.1:47615"})", "not https"},
      {R"({"online": "ftp://127.0.0.1"})", "no URL"},
      {R"({"online": "https://localhost", "ca_file": 3})", "\"ca_file\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A plain EXPECT_THROW would not show the message, so the exception is caught to check that it
    // names both the fault and the file. ADD_FAILURE does not end the loop, and the remaining
    // cases still run.
    try {
      ServiceDeployment::Parse(c.text, "services.json");
      ADD_FAILURE() << "accepted";
    } catch (const ServiceDeploymentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("services.json"), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened gives the same exception type as a bad text, so callers need one
  // handler only.
  EXPECT_THROW(ServiceDeployment::Read("/nonexistent/services.json"), ServiceDeploymentError);
  // The expectation covers the whole chain: a throw from Parse or from TrustedCertificates meets
  // it.
  EXPECT_THROW(ServiceDeployment::Parse(R"({"online": "https://localhost", "ca_file": "/no/ca"})",
                                        "services.json")
                   .TrustedCertificates(),
               ServiceDeploymentError);
}

// Environment variables belong to the whole process, so the fixture saves the two that Locate
// depends on, points XDG_DATA_HOME at a folder of its own and puts the old values back afterwards.
class ServiceDeploymentEnvironmentTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run at the same time apart.
  ServiceDeploymentEnvironmentTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("service-deployment-" + std::to_string(::getpid()))) {
    // Only the folder is made, not the file in it, so a test starts in the state before the local
    // services wrote their settings.
    std::filesystem::create_directories(folder_ / ServiceDeployment::kLocalServicesFolder);
    for (const char* name : {ServiceDeployment::kEnvironment, "XDG_DATA_HOME"}) {
      // The value is copied into a string before the variable changes, since the pointer from
      // getenv need not outlive that. A variable that was not set gets no entry.
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    ::unsetenv(ServiceDeployment::kEnvironment);
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  ~ServiceDeploymentEnvironmentTest() override {
    ::unsetenv(ServiceDeployment::kEnvironment);
    ::unsetenv("XDG_DATA_HOME");
    // Both variables are unset by now, so one that was missing before the test is missing again
    // and only the saved ones return.
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ServiceDeploymentEnvironmentTest, TheVariableWinsAndTheLocalFileServesOnlyWhereAllowed) {
  const std::filesystem::path local =
      folder_ / ServiceDeployment::kLocalServicesFolder / ServiceDeployment::kFileName;
  EXPECT_EQ(ServiceDeployment::Locate(true), std::nullopt);  // nothing written yet
  // The temporary stream closes at the end of the statement, so the file is complete before Locate
  // looks for it.
  std::ofstream(local) << R"({"online": "https://localhost:47615"})";
  EXPECT_EQ(ServiceDeployment::Locate(true), local);
  EXPECT_EQ(ServiceDeployment::Locate(false), std::nullopt);
  ::setenv(ServiceDeployment::kEnvironment, "/elsewhere/services.json", 1);
  // The variable's path comes back although the test puts no file there, and it counts even where
  // the local default is not allowed.
  EXPECT_EQ(ServiceDeployment::Locate(false), std::filesystem::path("/elsewhere/services.json"));
  ::setenv(ServiceDeployment::kEnvironment, "", 1);
  // Set but empty differs from unset: the local file still exists and the default is allowed, yet
  // nothing is found.
  EXPECT_EQ(ServiceDeployment::Locate(true), std::nullopt);
}

// The deployment is set through a static function and would reach later tests, so the destructor
// clears it, before the engine fixture's own destructor runs.
class DeployedOnlineServiceTest : public platform::engine::EngineFixture {
 protected:
  ~DeployedOnlineServiceTest() override { OnlineService::UseDeployment(std::nullopt); }
};

TEST_F(DeployedOnlineServiceTest, TheServiceTakesTheDeployedServersAndReportAddress) {
  // The shipped resources name other hosts than the deployment, so an address taken from the wrong
  // source shows in the checks below.
  WriteData(
      std::string(OnlineService::kServerSettingsResource) + ".json",
      R"({"domestic": "https://shipped.example.org", "tokenHosts": ["shipped.example.org"]})");
  WriteData(
      std::string(OnlineService::kReportConfigResource) + ".json",
      R"({"urls": {"qv": "https://shipped.example.org/e", "guest": "https://x.example.org"}})");
  // The deployment is set before the service is first asked for in this test.
  OnlineService::UseDeployment(
      ServiceDeployment::Parse(R"({"online": "https://localhost:5000"})", "services.json")
          .ForOnlineService());
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  StepFrames(1);
  EXPECT_EQ(service->Servers.domestic, "https://localhost:5000");
  EXPECT_TRUE(service->MayReceiveToken("https://localhost:5000/session"));
  // The shipped tokenHosts entry is replaced, not added to: its host may no longer receive the
  // token.
  EXPECT_FALSE(service->MayReceiveToken("https://shipped.example.org"));
  ASSERT_TRUE(service->ReportConfig.has_value());
  // The account types still come from the shipped report settings; only their addresses change,
  // all to the one "/events" address.
  EXPECT_EQ(service->ReportConfig->urls,
            (std::map<std::string, std::string>{{"guest", "https://localhost:5000/events"},
                                                {"qv", "https://localhost:5000/events"}}));
}

}  // namespace
}  // namespace frontend
