#pragma once

// The game scene's builder: the level object with its script, its sound source and the
// tutorial's lock controller, the terrain mesh and its margin, the level camera (its set-up and
// controller), the HUD with the pause menu (pause_menu_scene.h), and the tool bar with the world
// pointer (level_tools_scene.h), and in a developer build the developer tools
// (level_developer_scene.h). It registers the level's view prefabs. The game registers it
// under SceneLoader::kGameScene; the level script reads the launch state when the scene starts.
//
//   SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);

#include <cstdint>

#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/transform.h"

namespace frontend {

class LevelScript;

// The level object's name.
inline constexpr const char* kLevelObjectName = "Level";
// The level camera: its object's name, its depth in front of the level, and the colour it
// clears to where no view draws (the sky above the surface line, the ground below until the
// terrain draws it).
inline constexpr const char* kLevelCameraName = "LevelCamera";
inline constexpr float kLevelCameraZ = -10.0f;
inline constexpr platform::engine::Color kLevelBackground = UiTheme::kSky;

// The underground: the terrain mesh's object and the margin's, the shader of their materials
// (vertex colours; it must not cull faces, the margin's cells wind both ways), and their sorting
// orders, behind every view of the level. The margin covers the grid in the terrain's colours, so
// only the margin's renderer is enabled; the terrain's mesh is the source of its colours.
inline constexpr const char* kTerrainObjectName = "Terrain";
inline constexpr const char* kTerrainMarginObjectName = "TerrainMargin";
inline constexpr const char* kTerrainShader = "Terrain";
inline constexpr int32_t kTerrainSortingOrder = -20;
inline constexpr int32_t kTerrainMarginSortingOrder = -21;
// The depth limit's line over the underground (the margin moves it), under every view.
inline constexpr const char* kDepthLineObjectName = "DepthLine";
inline constexpr int32_t kDepthLineSortingOrder = -19;
inline constexpr platform::engine::Color kDepthLineColour{1.0f, 1.0f, 1.0f, 0.6f};

void BuildLevelScene(platform::engine::Scene& scene);

// The terrain view the script builds at each set-up and the margin that follows its builds,
// under the parent (none: at the scene's root).
void AddLevelTerrain(const platform::engine::Ref<LevelScript>& script,
                     const platform::engine::Ref<platform::engine::Transform>& parent);

}  // namespace frontend
