#pragma once

// The start scene: an overlay canvas with the boot screen, its status line, the start button
// (named kStartButtonPath below the canvas) and the panels the screen shows and hides.
//
//   SceneManager::RegisterScene(SceneLoader::kTitleScene, BuildBootScene);

#include <string_view>

#include "platform/engine/core/scene.h"

namespace frontend {

inline constexpr std::string_view kBootRootName = "BootCanvas";
// The start button's object path (for a test's click by path).
inline constexpr std::string_view kStartButtonPath = "BootCanvas/StartButton";
// The label with the application's version.
inline constexpr std::string_view kVersionLabelPath = "BootCanvas/Version";

void BuildBootScene(platform::engine::Scene& scene);

}  // namespace frontend
