/*
 * Looks up the references left unset, then applies the kind of level to both object lists once, at
 * start.
 */
#include "frontend/level/level_scene_links.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

void LevelSceneLinks::Start() {
  if (!levelScript) levelScript = transform()->root()->GetComponent<LevelScript>();
  if (!mainObject && levelScript) mainObject = levelScript->gameObject();
  if (!cameraController) {
    cameraController = platform::engine::Object::FindObjectOfType<LevelCameraController>();
  }
  if (!levelScript || !mainObject || !cameraController) {
    base::GetLogger("LevelSceneLinks")->error(kMissingLog);
  }
  // Without a script the level counts as live: replay-only objects are hidden and normal ones keep
  // the state they had, since nothing here switches them on.
  const bool replay = levelScript && levelScript->IsReplay();
  for (const Ref<GameObject>& go : normalOnlyObjects) {
    if (go && replay) go->SetActive(false);
  }
  for (const Ref<GameObject>& go : replayOnlyObjects) {
    if (go) go->SetActive(replay);
  }
}

}  // namespace frontend
