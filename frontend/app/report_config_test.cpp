// The event-report configuration shipped in data/: the online service reads it at start.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frontend/app/online_service.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

class ReportConfigTest : public platform::engine::EngineFixture {};

TEST_F(ReportConfigTest, TheShippedConfigurationReadsAtStartWithAnHttpsAddressPerAccountType) {
  const std::string relative = std::string(OnlineService::kReportConfigResource) + ".json";
  // Reads the real file from the source tree, so a bad edit to the shipped data fails here.
  std::ifstream in(::testing_support::SourcePath("data/" + relative), std::ios::binary);
  ASSERT_TRUE(in) << relative;
  std::ostringstream text;
  text << in.rdbuf();
  // The copy must be in the fixture's data before the service is created, because its Start reads
  // it on the next frame.
  WriteData(relative, text.str());

  ::testing_support::LogCapture log("OnlineService");
  platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  StepFrames(1);  // Start reads the configuration
  ASSERT_TRUE(service->ReportConfig.has_value());
  // Without this check an empty list would let the loop below pass without testing an address.
  EXPECT_FALSE(service->ReportConfig->urls.empty());
  for (const auto& [type, url] : service->ReportConfig->urls) {
    EXPECT_TRUE(url.starts_with("https://")) << type;
  }
  // The captured log is attached to the failure message to show what the service reported.
  EXPECT_EQ(log.Text().find("configuration is missing"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace frontend
