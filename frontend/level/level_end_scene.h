#pragma once

// The level-end scene's builder: the results panel (LevelResultsPanel) on its own canvas, with
// the five tab buttons, one page per tab (the summary rows; the sales table; the spending ring;
// the chart; the level's picture with the spending line), and the buttons to go on and to play
// the same level again. The game registers it under SceneLoader::kLevelEndScene;
// the panel fills itself from the launch state when the scene starts.
//
//   SceneManager::RegisterScene(SceneLoader::kLevelEndScene, BuildLevelEndScene);
//
// The objects a player presses, by path: kContinuePath, kPlayAgainPath, kTabPathPrefix + 1..5.
// The same panel is the prefab kResultsPrefab: instantiated over the campaign screen it shows
// the campaign's or the last level's figures, and Continue closes it (Play again is not offered).

#include <array>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

namespace level_end_scene {
inline constexpr const char* kRootName = "LevelResults";
inline constexpr const char* kContinuePath = "LevelResults/Window/Buttons/Continue";
inline constexpr const char* kPlayAgainPath = "LevelResults/Window/Buttons/PlayAgain";
inline constexpr const char* kTabPathPrefix = "LevelResults/Window/Tabs/Tab";
// The buttons' labels (localisation keys).
inline constexpr const char* kContinueKey = "level.results.continue";
inline constexpr const char* kPlayAgainKey = "level.results.play_again";
// The prefabs of the summary rows (registered by RegisterLevelEndPrefabs).
inline constexpr const char* kRowLabelPrefab = "LevelEnd/RowLabel";
inline constexpr const char* kRowValuePrefab = "LevelEnd/RowValue";
inline constexpr const char* kSpacerPrefab = "LevelEnd/Spacer";
inline constexpr const char* kResultLabelPrefab = "LevelEnd/ResultLabel";
inline constexpr const char* kResultValuePrefab = "LevelEnd/ResultValue";
// The whole results panel on its canvas.
inline constexpr const char* kResultsPrefab = "LevelEnd/Results";
// The tabs' pages, in the tabs' order, each over the window's pages' room of kPageSize
// (reference units).
inline constexpr std::array<const char*, 5> kPageNames = {
    "SummaryPage", "SalesPage", "SpendingPage", "ChartPage", "StatisticsPage"};
inline constexpr const char* kPagePathPrefix = "LevelResults/Window/Pages/";
inline constexpr platform::engine::Vector2 kPageSize{1700.0f, 660.0f};
inline constexpr float kSpendingRingSize = 420.0f;
// The sales table's row names (localisation keys).
inline constexpr const char* kFirstMarketKey = "level.results.market.first";
inline constexpr const char* kSecondMarketKey = "level.results.market.second";
inline constexpr const char* kTotalsKey = "level.results.market.totals";
}  // namespace level_end_scene

void RegisterLevelEndPrefabs();
void BuildLevelEndScene(platform::engine::Scene& scene);
// The results panel's root (the scene's only object; also kResultsPrefab's factory).
platform::engine::Ref<platform::engine::GameObject> BuildLevelResults();

}  // namespace frontend
