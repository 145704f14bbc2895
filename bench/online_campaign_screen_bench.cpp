// A refresh tick's apply on the campaign screen of an online campaign game: the campaign state
// (a reply of about 100 kB: 8 members, 200 entry owners; 60 level records held) stored, the
// other participants updated from it with the screen's 8 member rows filled again, and the
// online controller's majority check. The request is not measured; the reply's read (JSON text
// to record) is measured apart, with the apply, in BM_OnlineCampaignReadAndApply.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/source_tree/source_tree.h"

namespace {

using J = frontend::OnlineServiceProtocol::CampaignJson;
using frontend::SceneLoader;

constexpr int32_t kPlayer = 100;

std::string StateText() {
  nlohmann::json state = {
      {J::kId, 3}, {J::kRound, 2}, {J::kFinalValue, 20}, {J::kPlayerMoney, 5000}};
  nlohmann::json members = nlohmann::json::array();
  for (int32_t i = 0; i < 8; ++i) {
    nlohmann::json rounds = nlohmann::json::array();
    for (int32_t r = 0; r < 2300; ++r) rounds.push_back(r);
    members.push_back({{J::kUserId, kPlayer + i},
                       {J::kSlotPosition, i},
                       {J::kSeated, false},
                       {J::kShare, 5 + i},
                       {J::kName, "member number " + std::to_string(i)},
                       {J::kRounds, rounds}});
  }
  state[J::kMembers] = members;
  nlohmann::json entries = nlohmann::json::array();
  for (int32_t e = 0; e < 200; ++e) {
    entries.push_back({{J::kOwner, e % 8},
                       {J::kEntryIndex, e % 6},
                       {J::kSequence, e},
                       {J::kValue, e * 10},
                       {J::kReleased, e % 3 == 0}});
  }
  state[J::kEntryStates] = entries;
  return state.dump();
}

void Run(benchmark::State& state, bool read) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-online-screen-bench";
  platform::engine::EngineConfig config;
  config.dataRoot = testing_support::SourcePath("data");
  config.userRoot = user;
  platform::engine::Engine engine(config);
  frontend::RegisterPopupPrefabs();
  platform::engine::SceneManager::RegisterScene(SceneLoader::kCampaignScene,
                                                frontend::BuildCampaignScene);
  const auto definition = frontend::GameSession::FindDefinition("Short campaign");
  if (!definition) {
    state.SkipWithError("the short campaign is not in data/campaigns");
    return;
  }
  frontend::GameSession::StartNewGame(definition, 7, "");
  simulation::Campaign& campaign = *frontend::GameSession::Campaign();
  for (auto i = static_cast<int32_t>(campaign.Participants.size()); i < 8; ++i) {
    campaign.Participants.push_back(
        std::make_unique<simulation::Participant>("Rival" + std::to_string(i)));
  }
  frontend::OnlineService::Instance()->User().UserId = kPlayer;
  const platform::engine::Ref<frontend::CampaignManager> manager =
      frontend::CampaignManager::Instance();
  manager->SetCurrentSlot(3);
  for (int32_t i = 0; i < 8; ++i) manager->CacheName(kPlayer + i, "name " + std::to_string(i));
  for (int32_t k = 1; k <= 60; ++k) {
    frontend::OnlineLevelRecord record;
    record.LevelNumber = k;
    record.Result = {k, kPlayer + k % 8, k % 8, 1000 * k, "item" + std::to_string(k)};
    manager->MutableLevelRecords().push_back(record);
  }
  const std::string text = StateText();
  manager->StoreCampaignState(frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text)));
  SceneLoader::State().IsCampaignMode = false;
  SceneLoader::State().IsCampaignGame = true;
  engine.Boot(SceneLoader::kCampaignScene);
  engine.Step(1.0 / 60);
  frontend::CampaignUI* screen = frontend::CampaignUI::Instance();
  if (screen == nullptr || screen->rows.size() != 8 || screen->OnlineController() == nullptr) {
    state.SkipWithError("the online campaign screen has not eight rows");
    return;
  }
  manager->StopCampaignPolling();
  manager->StopLevelStatePolling();
  const frontend::OnlineCampaignState parsed =
      frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text));
  for (auto _ : state) {
    manager->StoreCampaignState(
        read ? frontend::OnlineCampaignState::FromJson(nlohmann::json::parse(text)) : parsed);
    manager->UpdateOtherParticipants(campaign);
    screen->OnlineController()->CheckMajorityWarning();
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
void BM_OnlineCampaignRefreshApply(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_OnlineCampaignRefreshApply)->Unit(benchmark::kMicrosecond);

void BM_OnlineCampaignReadAndApply(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_OnlineCampaignReadAndApply)->Unit(benchmark::kMicrosecond);

}  // namespace
