/*
 * Replays the stored level records and reports where the recomputed profit differs from the stored
 * one. Run downloads the campaign definition first, since each replay needs it, then requests all
 * the records at once. Each reply goes to VerifyRecord and each failed request to a handler of its
 * own; both append to one shared RunState, so the report's lines stand in the order in which the
 * records settle. When all have settled, WriteReport puts the failure rate on top and saves the
 * text.
 */
#include "frontend/menus/replay_verifier.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/online_level_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/developer_tools.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/campaign/campaign_level_entry.h"

namespace frontend {

using namespace platform::engine;

namespace {

// The start of a record's report line: its two list numbers.
std::string Line(int32_t b, int32_t a) {
  // The second list's number comes first: a = 2 with b = 3 gives "3/2: ", the reverse of the order
  // in which the request takes them.
  return std::to_string(b) + "/" + std::to_string(a) + ": ";
}

// The offers and bought items of the record, read against the downloaded definition as the
// record's launch reads them against the running campaign's.
void OffersAndItems(const DownloadedLevelRecord& record, const simulation::CampaignDefinition& def,
                    std::vector<simulation::PricedOffer>& offers,
                    std::vector<simulation::ShopItem>& items) {
  offers = record.PricedOffers();
  for (const std::string& id : record.ItemIds) {
    // An id the definition does not know is skipped without an error. The record is then replayed
    // without that item, which can show as a different profit and not as a failed line.
    if (const simulation::ShopItem* item = def.FindShopItem(id)) items.push_back(*item);
  }
}

}  // namespace

std::filesystem::path ReplayVerifier::ReportPath() {
  return std::filesystem::path(Application::persistentDataPath()) / kReportFile;
}

void ReplayVerifier::VerifyRecord(const nlohmann::json& json, int32_t b, int32_t a,
                                  RunState& state) {
  // Reading the record, its configuration and its log can all throw. Such an exception ends here
  // as one failure with one line; if it went on to the Catch in Run, the record would be counted
  // there a second time.
  try {
    const DownloadedLevelRecord record = DownloadedLevelRecord::FromJson(json);
    std::vector<simulation::PricedOffer> offers;
    std::vector<simulation::ShopItem> items;
    OffersAndItems(record, *state.definition, offers, items);
    const simulation::LevelConfig config = LaunchInputs::WithItemsAndOffers(
        LaunchInputs::ReadConfig(state.definition->LevelConfigJson), offers, items,
        state.definition.get());
    simulation::CampaignLevelEntry entry = record.Entry;
    const simulation::LevelSetup setup = entry.ToLevelSetup(*state.definition);
    // The level number (the second list) is the launch slot a campaign level plays with.
    const int32_t profit = LaunchInputs::ReplayProfit(
        config, setup, LaunchInputs::ReadCommandLog(record.CommandLog), b);
    state.report += Line(b, a) + "profit " + std::to_string(profit) + "\n";
    if (profit == record.Profit) {
      state.report += std::string(kEqualLine) + "\n";
    } else {
      state.report += std::string(kDifferentLine) + "\n";
      state.failures += 1;
    }
    state.report += "  stored profit " + std::to_string(record.Profit) + "\n";
  } catch (const std::exception& e) {
    state.failures += 1;
    state.report += Line(b, a) + "failed (" + e.what() + ")\n";
  }
}

void ReplayVerifier::WriteReport(RunState& state) {
  char first[160];
  // The factor 100.0 makes this a floating-point division: 1 failure of 48 gives 2.083, printed as
  // "2.1%". A total of 0 gives 0.0 and no division by zero.
  const double rate = state.total > 0 ? state.failures * 100.0 / state.total : 0.0;
  std::snprintf(first, sizeof first, "%.1f%% failures: %d of %d\n", rate, state.failures,
                state.total);
  // The rate is known only now, after the last record, so it is put in front of the header with
  // which Run began the text.
  state.report.insert(0, first);
  const std::filesystem::path path = ReportPath();
  // With an error_code the call reports a filesystem failure through it and does not throw. The
  // code is not read, so the write below is attempted in either case.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  base::WriteFileAtomically(path, state.report);
  Debug::Log("ReplayVerifier: the report is in " + path.string());
}

Promise<> ReplayVerifier::Run() {
  if (!DeveloperToolsEnabled()) {
    return Promise<>::Rejected(std::make_exception_ptr(std::logic_error("developer builds only")));
  }
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service)
    return Promise<>::Rejected(std::make_exception_ptr(std::logic_error("no online service")));
  // Run returns before the replies arrive. The callbacks each hold a copy of this pointer, which
  // keeps the state alive until the last of them is done.
  auto state = std::make_shared<RunState>();
  state->report = std::string(kHeader) + "\n";
  // The caller's promise is separate from the request chain below, whose last Catch swallows
  // errors. Each way out of the callbacks therefore has to resolve or reject it, or the caller
  // would wait forever.
  Promise<> finished;
  service->GetC(kDefinitionNumber)
      .Then(
          [state, finished](const nlohmann::json& reply) {
            try {
              // The reply may be the definition itself or a JSON string that contains its text.
              // The string is unwrapped and the object is written back to text, so the reader gets
              // the same form from both.
              state->definition = std::make_shared<const simulation::CampaignDefinition>(
                  simulation::ReadCampaignDefinitionJson(
                      reply.is_string() ? reply.get<std::string>() : reply.dump()));
            } catch (...) {
              finished.Reject(std::current_exception());
              return;
            }
            std::vector<Promise<>> records;
            for (const int32_t a : kFirstList) {
              for (const int32_t b : kSecondList) {
                // The Catch at the end of each chain turns a failed request into a settled one.
                // Without it a single missing record would reject the All below, and no report
                // would be written.
                records.push_back(CampaignManager::RequestWithParams(kDefinitionNumber, a, b)
                                      .Then([state, a, b](const nlohmann::json& record) {
                                        VerifyRecord(record, b, a, *state);
                                      })
                                      .Catch([state, a, b](const std::exception_ptr& error) {
                                        // A record that could not be had is a failure too, with its
                                        // line.
                                        std::string why = "unknown error";
                                        // Rethrowing is the way to get at the text inside an
                                        // exception_ptr. Something not derived from std::exception
                                        // keeps "unknown error", and an empty text becomes "no
                                        // reply".
                                        try {
                                          std::rethrow_exception(error);
                                        } catch (const std::exception& e) {
                                          why = e.what();
                                        } catch (...) {
                                        }
                                        // VerifyRecord counted its own failures; a download failure
                                        // lands here.
                                        if (why.empty()) why = "no reply";
                                        state->report += Line(b, a) + "no record (" + why + ")\n";
                                        state->failures += 1;
                                      }));
              }
            }
            Promise<>::All(std::move(records))
                .Then([state, finished] {
                  // Writing the report can throw as well; the caller then gets a rejection and not
                  // a promise that stays pending.
                  try {
                    WriteReport(*state);
                    finished.Resolve();
                  } catch (...) {
                    finished.Reject(std::current_exception());
                  }
                })
                .Done();
          },
          [finished](const std::exception_ptr& error) { finished.Reject(error); })
      .Catch([](const std::exception_ptr&) {})
      .Done();
  return finished;
}

}  // namespace frontend
