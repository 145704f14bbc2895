// The online challenge screens: one frame of the challenge panel with its countdown running (a
// clock a second further on every frame, within the last hour, so the text changes each frame), and
// filling a ranking page of ten rows (LevelInfoPanel rows made from the menu's row prefab, the old
// ones cleared). Budgets: 0.05 ms a frame, 1 ms a page.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "frontend/app/online_challenge_records.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/menus/challenge_screen.h"
#include "frontend/menus/online_challenge_panel.h"
#include "frontend/menus/ranking_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/source_tree/source_tree.h"

namespace challenge_bench {

namespace {

using namespace platform::engine;

struct BenchEngine {
  explicit BenchEngine(const char* name)
      : user(std::filesystem::temp_directory_path() / name), engine(Config(user)) {
    frontend::RegisterPopupPrefabs();
    SceneManager::RegisterScene("Bench", [](Scene&) {});
    engine.Boot("Bench");
    engine.Step(1.0 / 60);
    frontend::Localization::SetLanguage(
        Resources::Load<frontend::LocalizationLanguage>("localization/en"));
  }
  ~BenchEngine() {
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
  }
  static EngineConfig Config(const std::filesystem::path& userRoot) {
    EngineConfig config;
    config.dataRoot = ::testing_support::SourcePath("data");
    config.userRoot = userRoot;
    return config;
  }
  std::filesystem::path user;
  Engine engine;
};

void BM_OnlineChallengePanelFrame(benchmark::State& state) {
  BenchEngine bench("deposits-challenge-bench");
  const Ref<GameObject> root = frontend::popup_parts::OverlayCanvas("Menu", 0);
  const Ref<GameObject> rankings = frontend::BuildRankingScreen(root);
  const Ref<GameObject> screen = frontend::BuildChallengeScreen(root, rankings);
  const Ref<frontend::OnlineChallengePanel> panel =
      screen->GetComponentInChildren<frontend::OnlineChallengePanel>(true);
  const int64_t start = 1'800'000'000;
  int64_t tick = 0;
  // Within the last hour, so minutes and seconds show and the text changes every frame.
  panel->clock = [&tick, start] { return base::DateTime::FromUnixSeconds(start + tick++ % 3000); };
  screen->SetActive(true);
  bench.engine.Step(1.0 / 60);
  // A loaded challenge that ends within the hour: the countdown runs.
  panel->challengeId = 5;
  panel->endTime = base::DateTime::FromUnixSeconds(start + 3500);
  bench.engine.Step(1.0 / 60);
  for (auto _ : state) bench.engine.Step(1.0 / 60);
  if (!panel->countdownText->gameObject()->activeInHierarchy() ||
      panel->countdownText->text().empty()) {
    state.SkipWithError("the countdown did not run");
  }
}
BENCHMARK(BM_OnlineChallengePanelFrame)->Unit(benchmark::kMicrosecond);

void BM_RankingPageFill(benchmark::State& state) {
  BenchEngine bench("deposits-ranking-bench");
  const Ref<GameObject> root = frontend::popup_parts::OverlayCanvas("Menu", 0);
  const Ref<GameObject> screen = frontend::BuildRankingScreen(root);
  const Ref<frontend::RankingPanel> panel = screen->GetComponent<frontend::RankingPanel>();
  std::vector<frontend::RankingRow> rows;
  for (int32_t i = 0; i < frontend::RankingPanel::PageSize; ++i) {
    rows.push_back({"Player " + std::to_string(i), 100000 - i * 1000, 1000 + i, 1, 1000 + i});
  }
  int32_t pages = 0;
  for (auto _ : state) {
    panel->ShowPlaceholderRows();  // clears the page before (no count known: no placeholders)
    panel->FillRows(rows, true, 0);
    // The cleared rows go at the end of a frame, as in the game.
    if (++pages % 16 == 0) {
      state.PauseTiming();
      bench.engine.Step(1.0 / 60);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RankingPageFill)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace challenge_bench
