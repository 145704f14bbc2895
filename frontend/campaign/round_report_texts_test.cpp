// Every shipped language has a text for every key the round report and the end of a campaign
// look up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/round_report_data.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

// Uses the constants the screens themselves look up, so a changed key string is tested as changed.
// A key newly added to those headers is tested only once it is listed here.
std::vector<std::string> ReportKeys() {
  std::vector<std::string> keys = {end_ceremony::kWinnerKey};
  for (const char* statistic :
       {end_ceremony::kMoneyKey, end_ceremony::kShareKey, end_ceremony::kItemsKey}) {
    // A statistic is looked up under two prefixes, so the three give six keys; with the winner key
    // and the eight below the list holds 15.
    keys.push_back(std::string(end_ceremony::kCaptionPrefix) + statistic);
    keys.push_back(std::string(end_ceremony::kFormatPrefix) + statistic);
  }
  for (const char* key :
       {report_text::kTitleKey, report_text::kHistoryTabKey, report_text::kMoneyTabKey,
        report_text::kShareTabKey, report_text::kPurchaseTabKey, report_text::kCloseKey,
        report_text::kHistoryRowLabelKey, report::kThousandsSuffixKey}) {
    keys.push_back(key);
  }
  return keys;
}

class RoundReportTextsTest : public platform::engine::EngineFixture {
 protected:
  RoundReportTextsTest() {
    // Set before the restart, so that the engine comes up on the source tree's data.
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(RoundReportTextsTest, EveryLanguageHasATextForEveryKeyOfTheReport) {
  const auto languages = platform::engine::Resources::LoadAll<LocalizationLanguage>("localization");
  // Without languages the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(languages.empty());
  for (const auto& language : languages) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    // EXPECT keeps going after a miss, so one run reports every missing key.
    for (const std::string& key : ReportKeys()) EXPECT_TRUE(Localization::HasKey(key)) << key;
  }
}

}  // namespace
}  // namespace frontend
