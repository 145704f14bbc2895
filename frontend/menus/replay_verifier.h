#pragma once

// ReplayVerifier: the developer check of the level records the online service stores. It
// downloads campaign definition 1, requests the stored record of every pair of the two fixed
// lists (4 x 12 records), replays each record's command log headlessly with the configuration a
// launch of the record would play with (LaunchInputs::WithItemsAndOffers), compares the
// recomputed profit with the stored one and writes replay_verification.txt to the application's
// data folder, the failure rate on its first line. Every record is settled before the report is
// written: a failed download or replay is a failure with its own line. A failed download of the
// definition ends the run without a report.
//
//   ReplayVerifier::Run().Done();     // from a developer command
//
// Developer builds only. Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/util/promise.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

class ReplayVerifier {
 public:
  static constexpr std::array<int32_t, 4> kFirstList = {1, 2, 3, 4};
  static constexpr std::array<int32_t, 12> kSecondList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  static constexpr int32_t kDefinitionNumber = 1;
  static constexpr const char* kReportFile = "replay_verification.txt";
  static constexpr const char* kHeader = "Replay verification";
  static constexpr const char* kEqualLine = "  profit matches";
  static constexpr const char* kDifferentLine = "  PROFIT DIFFERS";

  struct RunState {
    std::shared_ptr<const simulation::CampaignDefinition> definition;
    std::string report;
    int32_t failures = 0;
    int32_t total = static_cast<int32_t>(kFirstList.size() * kSecondList.size());
  };

  static std::filesystem::path ReportPath();
  // Settles once the report is written; rejects when the definition cannot be had.
  static Promise<> Run();
  // One record: its line and, when it differs or throws, a failure.
  static void VerifyRecord(const nlohmann::json& record, int32_t b, int32_t a, RunState& state);
  static void WriteReport(RunState& state);
};

}  // namespace frontend
