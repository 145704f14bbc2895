#pragma once

// A developer scene that shows the level's results panel with made-up figures, so that its pages
// can be looked at (and checked by the screen crawl) without playing a level to its end
// (`game --scene LevelResultsTest` in developer builds): a level that sold in both markets, spent
// on every kind of purchase, borrowed, paid interest and a spill penalty, and earned its bonuses,
// over ten days.
//
//   SceneManager::RegisterScene(kLevelResultsTestScene, BuildLevelResultsTestScene);

#include <memory>

#include "platform/engine/core/scene.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

inline constexpr const char* kLevelResultsTestScene = "LevelResultsTest";

// The made-up figures.
std::shared_ptr<simulation::LevelStatistics> LevelResultsTestStatistics();

void BuildLevelResultsTestScene(platform::engine::Scene& scene);

}  // namespace frontend
