#pragma once

// The level's tools as the level scene builds them: the world pointer (a cursor disc with its
// price) and the area marker's disc and ring in the level, and a tool bar along the bottom of
// the HUD with the six placement tools and the tier button, each with its name, its price and a
// hover tooltip (what it does and its key), sharing one LevelControlRefs. The bar is a HudMarker,
// so a press on it never acts on the level. While a recorded level replays the bar and the pointer
// are hidden (LevelSceneLinks). The pointer lens (PointerPreviewLens) shows the ground under the
// pointer with the scanner and the marker and while a link is dragged from a node. The level's cost
// tooltip (a world-space TooltipPlacer) serves the tier button and the pipes' upgrade tooltip
// (LinkUpgradeTooltip, which a tap on a pipe opens).
//
//   BuildLevelTools(levelObject, levelCamera);   // in BuildLevelScene, after the pause menu
//
// The objects a player presses, by path (from the level object's root): the constants below.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"

namespace frontend {

namespace level_tools_scene {
inline constexpr const char* kCanvasName = "Tools";
inline constexpr const char* kToolBarPath = "Level/Tools/ToolBar";
inline constexpr const char* kWalkerPath = "Level/Tools/ToolBar/Walker";
inline constexpr const char* kScannerPath = "Level/Tools/ToolBar/Scanner";
inline constexpr const char* kAttachmentPath = "Level/Tools/ToolBar/Attachment";
inline constexpr const char* kDepotPath = "Level/Tools/ToolBar/Depot";
inline constexpr const char* kWagonPath = "Level/Tools/ToolBar/Wagon";
inline constexpr const char* kMarkerPath = "Level/Tools/ToolBar/Marker";
inline constexpr const char* kTierPath = "Level/Tools/ToolBar/Tier";
inline constexpr const char* kCostTooltipPath = "Level/CostTooltip";
inline constexpr const char* kPipeTooltipPath = "Level/PipeTooltip";
// The pointer lens (a PointerPreviewLens); its preview camera is Level/LensCamera.
inline constexpr const char* kLensName = "PointerLens";
inline constexpr const char* kLensPath = "Level/PointerLens";
// The tools' names (localisation keys), in the bar's order.
inline constexpr const char* kWalkerKey = "level.tool.walker";
inline constexpr const char* kScannerKey = "level.tool.scanner";
inline constexpr const char* kAttachmentKey = "level.tool.attachment";
inline constexpr const char* kDepotKey = "level.tool.depot";
inline constexpr const char* kWagonKey = "level.tool.wagon";
inline constexpr const char* kMarkerKey = "level.tool.marker";
inline constexpr const char* kTierKey = "level.tool.tier";
// The tools' price labels with the large-text option on (24 otherwise).
inline constexpr float kLargePriceFontSize = 30.0f;
// How far the tool bar reaches up from the window's bottom edge, in reference pixels: its
// buttons with their prices, the marker's charge over it and the tools' hover tooltips. What
// stands along the bottom edge over the level (the busy strip) stands above this.
inline constexpr float kBarReach = 252.0f;
// Each tool's hover tooltip describes it under its name key with this suffix.
inline constexpr const char* kTooltipSuffix = ".tooltip";
}  // namespace level_tools_scene

void BuildLevelTools(const platform::engine::Ref<platform::engine::GameObject>& level,
                     const platform::engine::Ref<platform::engine::Camera>& camera);

}  // namespace frontend
