// One frame of the campaign screen over a campaign of eight participants: the eight rows, the
// hub, bank and shop panels, the hint queue with the round intro's hints, and the round summary
// once the intro is answered. The per-frame cost is the engine's whole step of that scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/simulation/sample_campaigns.h"
#include "testing/source_tree/source_tree.h"

namespace campaign_screen_bench {

namespace {

using namespace platform::engine;
using frontend::SceneLoader;

void BM_CampaignScreenFrame(benchmark::State& state) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-campaign-screen-bench";
  EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = user;
  Engine engine(config);
  frontend::RegisterPopupPrefabs();
  SceneManager::RegisterScene(SceneLoader::kCampaignScene, frontend::BuildCampaignScene);
  frontend::GameSession::StartNewGame(simulation::testing_support::LoadCampaign("short"), 7,
                                      std::string());
  simulation::Campaign& campaign = *frontend::GameSession::Campaign();
  for (int32_t i = static_cast<int32_t>(campaign.Participants.size()); i < 8; ++i) {
    auto participant = std::make_unique<simulation::Participant>("Rival" + std::to_string(i));
    participant->SetMoney(6000 + 100 * i);
    participant->Share = i;
    campaign.Participants.push_back(std::move(participant));
  }
  engine.Boot(SceneLoader::kCampaignScene);
  engine.Step(1.0 / 60);
  frontend::CampaignUI* screen = frontend::CampaignUI::Instance();
  if (screen == nullptr || screen->rows.size() != 8) {
    state.SkipWithError("the campaign screen has not eight rows");
    return;
  }
  for (int i = 0; i < 600 && screen->CurrentRound() < 1; ++i) {
    if (screen->hintQueue->IsShown()) screen->hintQueue->Dismiss();
    engine.Step(1.0 / 60);
  }
  for (auto _ : state) engine.Step(1.0 / 60);
  std::error_code ec;
  std::filesystem::remove_all(user, ec);
}
BENCHMARK(BM_CampaignScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace campaign_screen_bench
