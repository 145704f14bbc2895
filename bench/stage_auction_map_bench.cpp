// One frame of the stage auction map's own work with 8 tokens and 60 slot markers: the tokens'
// drawing order by height and the marker nearest to the pointer with its tooltip (the rest of
// the frame is the engine's). The tokens stand at different heights, as they do once claimed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/campaign/stage_auction_screen.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/canvas.h"
#include "testing/simulation/sample_campaigns.h"
#include "testing/source_tree/source_tree.h"

namespace stage_auction_map_bench {

namespace {

using namespace platform::engine;

// Times one Tick and one PointAt on a stage auction screen that a real engine has booted. The
// benchmark pads a new campaign up to the token and marker counts, and a registered scene builder
// instantiates the screen's prefab and hands it back through a shared reference. The padding comes
// before the boot, because the screen's lists are checked right after the first step.
constexpr int32_t kTokens = 8;
constexpr int32_t kMarkers = 60;

// The scene builder returns nothing, so it leaves the screen here for the benchmark to pick up
// after the boot.
Ref<frontend::StageAuctionScreen> benchScreen;

void BuildStageBenchScene(Scene&) {
  const Ref<GameObject> root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>()->FollowScreen();
  frontend::RegisterStageAuctionPrefabs();
  const auto prefab = Resources::Load<Prefab>(frontend::StageAuctionScreen::kPrefabPath);
  benchScreen = Object::Instantiate(prefab->As<frontend::StageAuctionScreen>(), root->transform());
}

void BM_StageAuctionMapFrame(benchmark::State& state) {
  const auto user = std::filesystem::temp_directory_path() / "deposits-stage-auction-bench";
  EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = user;
  Engine engine(config);
  frontend::GameSession::StartNewGame(simulation::testing_support::LoadCampaign("short"), 7,
                                      std::string());
  simulation::Campaign& campaign = *frontend::GameSession::Campaign();
  for (int32_t i = static_cast<int32_t>(campaign.Participants.size()); i < kTokens; ++i) {
    auto participant = std::make_unique<simulation::Participant>("Rival" + std::to_string(i));
    participant->SetMoney(6000 + 100 * i);
    campaign.Participants.push_back(std::move(participant));
  }
  // A copy, not a reference: the push_back calls below may move the levels while the model is
  // still being read. The campaign needs at least one level of its own.
  const simulation::CampaignLevel model = campaign.Levels.front();
  for (int32_t i = static_cast<int32_t>(campaign.Levels.size()); i < kMarkers; ++i) {
    simulation::CampaignLevel level = model;
    level.Number = i;
    // Spreads the markers: level 10 lands at (370 % 280, 230 % 90) = (90, 50). 37 and 280 share no
    // factor, so no two added levels have the same x.
    level.Position = simulation::FixedVector2(simulation::FixedQ16::FromInt((i * 37) % 280),
                                              simulation::FixedQ16::FromInt((i * 23) % 90));
    campaign.Levels.push_back(level);
  }
  SceneManager::RegisterScene("StageAuctionBench", BuildStageBenchScene);
  engine.Boot("StageAuctionBench");
  engine.Step(1.0 / 60);
  frontend::StageAuctionScreen* screen = benchScreen.get();
  if (screen == nullptr || screen->tokenList.size() != kTokens ||
      screen->markerList.size() != kMarkers) {
    state.SkipWithError("the map has not 8 tokens and 60 markers");
    return;
  }
  for (int32_t i = 0; i < kTokens; ++i) {
    if (auto* rect = dynamic_cast<RectTransform*>(screen->tokenList[i]->transform().get())) {
      // Heights cycle through 0, 40 and 80, so the ordering meets ties too: tokens 0, 3 and 6 all
      // stand at 0.
      rect->SetAnchoredPosition({10.0f * static_cast<float>(i), 40.0f * static_cast<float>(i % 3)});
    }
  }
  const Vector3 marker = screen->markerList[kMarkers / 2]->transform()->position();
  // Ten units off marker 30 on both axes, so the nearest marker has to be found from a pointer
  // that is not exactly on it.
  const Vector2 pointer{marker.x + 10.0f, marker.y + 10.0f};
  for (auto _ : state) {
    // The engine is not stepped in here, which keeps its frame out of the time.
    screen->Tick();
    screen->PointAt(pointer);
    benchmark::ClobberMemory();
  }
  // Cleared while the engine still lives; this global would otherwise go on referring to the
  // screen after the local engine is gone.
  benchScreen = nullptr;
  std::error_code ec;
  // With the error code, a folder that cannot be removed does not throw out of the benchmark.
  std::filesystem::remove_all(user, ec);
}
BENCHMARK(BM_StageAuctionMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace stage_auction_map_bench
