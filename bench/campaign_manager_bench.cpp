// The campaign manager's full apply of an online campaign state: the reply's JSON text (about
// 100 kB: 8 members, 200 entry owners, 60 level records held) read into its record, stored, and
// the running campaign rebuilt from it (ApplyLoadedState). The engine reads the source tree's
// data folder; the campaign is the short sample campaign.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/campaign/campaign.h"
#include "testing/source_tree/source_tree.h"

namespace campaign_manager_bench {

namespace {

using J = frontend::OnlineServiceProtocol::CampaignJson;

// Builds the JSON text that the three benchmarks below read. The member count is fixed at 8, so
// only the two arguments change the size. Most of the bulk is the rounds: the numbers 0 to 2299
// with their commas take about 10 kB, and eight members hold such a list.
std::string StateText(std::size_t entryCount, std::size_t roundsPerMember) {
  nlohmann::json state = {{J::kId, 3},
                          {J::kRound, 2},
                          {J::kFinalValue, 20},
                          {J::kPlayerMoney, 5000},
                          {J::kPlayerLoanUnits, 1}};
  // An explicit array, so that it would be written as [] and not null if nothing were pushed; the
  // same holds for the rounds and the entries.
  nlohmann::json members = nlohmann::json::array();
  for (int32_t i = 0; i < 8; ++i) {
    nlohmann::json rounds = nlohmann::json::array();
    for (std::size_t r = 0; r < roundsPerMember; ++r) rounds.push_back(static_cast<int32_t>(r));
    // The user ids are 1, then 101 to 107; the slot positions run from 0 to 7.
    members.push_back({{J::kUserId, i == 0 ? 1 : 100 + i},
                       {J::kSlotPosition, i},
                       {J::kSeated, true},
                       {J::kShare, 5 + i},
                       {J::kName, "member number " + std::to_string(i)},
                       {J::kRounds, rounds}});
  }
  state[J::kMembers] = members;
  nlohmann::json entries = nlohmann::json::array();
  for (std::size_t e = 0; e < entryCount; ++e) {
    // Owner and index repeat together after 24 entries, while the sequence number stays unique.
    // Entry 10 has owner 2, index 4, value 100 and is not released; entry 12 is released, since 12
    // divides by 3.
    entries.push_back({{J::kOwner, static_cast<int32_t>(e % 8)},
                       {J::kEntryIndex, static_cast<int32_t>(e % 6)},
                       {J::kSequence, static_cast<int32_t>(e)},
                       {J::kValue, static_cast<int32_t>(e * 10)},
                       {J::kReleased, e % 3 == 0}});
  }
  state[J::kEntryStates] = entries;
  state[J::kPlayerOwnedIds] = nlohmann::json::array({"drill", "pump"});
  return state.dump();
}

// The engine, the game and the level records are set up once; a timed pass parses the text, stores
// the record and applies it to the running campaign.
void BM_CampaignManagerApplyLoadedState(benchmark::State& state) {
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  platform::engine::Engine engine(config);
  platform::engine::SceneManager::RegisterScene("Title", [](platform::engine::Scene&) {});
  engine.Boot("Title");
  engine.Step(1.0 / 64);
  const auto definition = frontend::GameSession::FindDefinition("Short campaign");
  if (!definition) {
    state.SkipWithError("the short campaign is not in data/campaigns");
    return;
  }
  frontend::GameSession::StartNewGame(definition, 7, "");
  const platform::engine::Ref<frontend::CampaignManager> manager =
      frontend::CampaignManager::Instance();
  manager->SetCurrentSlot(3);
  // Level 10, for example, gets the result {10, 102, 2, 10000, "item10"}. The records are added
  // before the loop, so its passes do not pay for making them.
  for (int32_t k = 1; k <= 60; ++k) {
    frontend::OnlineLevelRecord record;
    record.LevelNumber = k;
    record.Result = {k, 100 + k % 8, k % 8, 1000 * k, "item" + std::to_string(k)};
    manager->MutableLevelRecords().push_back(record);
  }
  const std::string text = StateText(200, 2300);
  for (auto _ : state) {
    // The store comes first, because ApplyLoadedState takes no argument and works from the state
    // the manager holds.
    manager->StoreCampaignState(
        frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text)));
    const frontend::Promise<> applied = manager->ApplyLoadedState();
    // No frame is stepped inside the loop, so the promise must be resolved when the call returns;
    // one still pending ends the run as an error too.
    if (applied.Status() != frontend::PromiseStatus::Resolved) {
      state.SkipWithError("the state was not applied");
      return;
    }
    benchmark::DoNotOptimize(frontend::GameSession::Campaign()->Participants.size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CampaignManagerApplyLoadedState)->Unit(benchmark::kMillisecond);

// The same state's read alone: the JSON text parsed, then read into its record.
void BM_CampaignManagerReadState(benchmark::State& state) {
  // The same arguments as in the full apply, so the difference between the two times is the store
  // and the rebuild.
  const std::string text = StateText(200, 2300);
  for (auto _ : state) {
    benchmark::DoNotOptimize(frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text)));
  }
}
BENCHMARK(BM_CampaignManagerReadState)->Unit(benchmark::kMillisecond);

// The parse without the record, so that the cost of FromJson is the read's time less this one.
void BM_CampaignManagerParseState(benchmark::State& state) {
  const std::string text = StateText(200, 2300);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_CampaignManagerParseState)->Unit(benchmark::kMillisecond);
}  // namespace

}  // namespace campaign_manager_bench
