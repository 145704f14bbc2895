#pragma once

// LevelSceneLinks: links the level scene's optional objects to the level script and switches
// them by the kind of level: while a recorded level replays, the objects only a live level uses
// (the tool bar, the world pointer) are hidden and those only a replay uses are shown; a live
// level hides the replay-only ones. References left unset are found at start: the level script
// on the scene root, its game object, the level camera's controller anywhere in the scene; a
// missing one is logged once.
//
//   Ref<LevelSceneLinks> links = levelObject->AddComponent<LevelSceneLinks>();
//   links->normalOnlyObjects = {toolCanvas, pointerObject};
//
// It starts after the level script (added after it on the level object). Main thread only.

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class LevelCameraController;
class LevelScript;

class LevelSceneLinks final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelSceneLinks);

  static constexpr const char* kMissingLog = "the level scene lacks its level script or camera";

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::GameObject> mainObject;
  platform::engine::Ref<LevelCameraController> cameraController;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> replayOnlyObjects;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> normalOnlyObjects;

 protected:
  void Start() override;
};

}  // namespace frontend
