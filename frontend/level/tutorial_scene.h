#pragma once

// The tutorial's part of the level scene: the level's hint queue with the hint templates of the
// data (levels/tutorial.json, tutorial_texts.h names them), and the overlay canvas of the
// tutorial and tips controller (the frames' space, the finger, the two hint anchors, the object
// the scripted level shows), wired into the controller on the level object.
//
//   BuildTutorialScene(level, cameraController);   // in BuildLevelScene, after the camera

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class HintStyleSet;
class LevelCameraController;

namespace tutorial_scene {
inline constexpr const char* kCanvasName = "Tutorial";
inline constexpr const char* kOverlayPath = "Level/Tutorial/Overlay";
inline constexpr const char* kFingerPath = "Level/Tutorial/Overlay/Finger";
inline constexpr const char* kGuidePath = "Level/Tutorial/Guide";
}  // namespace tutorial_scene

// The templates of the data file; without it (a test's empty data folder) none, logged.
platform::engine::Ref<HintStyleSet> LoadTutorialTemplates();

void BuildTutorialScene(const platform::engine::Ref<platform::engine::GameObject>& level,
                        const platform::engine::Ref<LevelCameraController>& camera);

}  // namespace frontend
