#pragma once

// The level scene's developer tools, built only in a developer build (DeveloperToolsEnabled): a
// small button in the top left corner opens the level's debug panel (LevelDebugPanel: money, end
// level, full depth, frame rate, the frame-rate readout, the statistics overlay, the build's
// figures and the placement tools' two settings), and from the panel the configuration override
// editor (ConfigOverrideEditor) and the replay frame editor (ReplayFrameEditor, its frame drawn in
// the level, its form, preview and message box on the tools' canvas) open. In any other build
// nothing is built, so no player meets them.
//
//   BuildLevelDeveloperTools(levelObject, levelCamera);   // in BuildLevelScene, after the HUD
//
// The objects a developer presses, by path: the constants below.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"

namespace frontend {

namespace level_developer_scene {
inline constexpr const char* kCanvasName = "DeveloperTools";
inline constexpr const char* kOpenPath = "DeveloperTools/Open";
inline constexpr const char* kPanelPath = "DeveloperTools/Panel";
inline constexpr const char* kOverridesPath = "DeveloperTools/Panel/Overrides";
inline constexpr const char* kFrameEditorButtonPath = "DeveloperTools/Panel/FrameEditor";
inline constexpr const char* kOverrideWindowPath = "DeveloperTools/OverrideWindow";
inline constexpr const char* kFrameFormPath = "DeveloperTools/FrameForm";
// The frame editor's own object stands in the level (its lines and its drag handle are world
// objects); it is active while its form shows.
inline constexpr const char* kFrameEditorName = "ReplayFrameEditor";
// Captions (localisation keys).
inline constexpr const char* kOpenKey = "debug.panel.open";
inline constexpr const char* kLessKey = "debug.panel.less";
inline constexpr const char* kMoreKey = "debug.panel.more";
inline constexpr const char* kAddMoneyKey = "debug.panel.add_money";
inline constexpr const char* kEndLevelKey = "debug.panel.end_level";
inline constexpr const char* kFullValueKey = "debug.panel.full_depth";
inline constexpr const char* kStatisticsKey = "debug.panel.statistics";
inline constexpr const char* kInfoKey = "debug.panel.info";
inline constexpr const char* kAreaMarkerKey = "debug.panel.area_marker_lens";
inline constexpr const char* kSurfaceObjectKey = "debug.panel.surface_objects";
inline constexpr const char* kOverridesKey = "debug.panel.overrides";
inline constexpr const char* kBrowseKey = "debug.overrides.browse";
inline constexpr const char* kSearchKey = "debug.overrides.search";
inline constexpr const char* kNewKey = "debug.frame.new";
inline constexpr const char* kPreviewKey = "debug.frame.preview";
inline constexpr const char* kFileNameKey = "debug.frame.file_name";
inline constexpr const char* kRangeStartKey = "debug.frame.range_start";
inline constexpr const char* kRangeEndKey = "debug.frame.range_end";
inline constexpr const char* kOptionAKey = "debug.frame.option_a";
inline constexpr const char* kOptionBKey = "debug.frame.option_b";
inline constexpr const char* kZoomKey = "debug.frame.zoom";
// The frame editor's sliders: zoom and speed ranges of a preview.
inline constexpr float kZoomMin = 0.25f;
inline constexpr float kZoomMax = 4.0f;
inline constexpr float kSpeedMin = 0.25f;
inline constexpr float kSpeedMax = 8.0f;
}  // namespace level_developer_scene

void BuildLevelDeveloperTools(const platform::engine::Ref<platform::engine::GameObject>& level,
                              const platform::engine::Ref<platform::engine::Camera>& camera);

}  // namespace frontend
