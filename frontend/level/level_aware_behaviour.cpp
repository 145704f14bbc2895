#include "frontend/level/level_aware_behaviour.h"

#include "platform/engine/core/object.h"

namespace frontend {

namespace {

// The running level's script, else (before it has started) the scene's.
platform::engine::Ref<LevelScript> SceneLevel() {
  if (LevelScript* current = LevelScript::Current())
    return platform::engine::Ref<LevelScript>(current);
  return platform::engine::Object::FindObjectOfType<LevelScript>();
}

}  // namespace

void LevelAwareBehaviour::Start() {
  level_ = SceneLevel();
  StartCoroutine(WaitForLevel());
}

void LevelAwareBehaviour::OnSimulationReady(LevelScript&) {}

void LevelAwareBehaviour::OnLevelReady(LevelScript&) {}

platform::engine::IEnumerator LevelAwareBehaviour::WaitForLevel() {
  // A script made after this component started is found on a later frame.
  while (!level_ || !level_->Query().HasLevel()) {
    co_yield nullptr;
    if (!level_) level_ = SceneLevel();
  }
  simulationReady_ = true;
  OnSimulationReady(*level_);
  while (level_ && level_->IsRestoring) co_yield nullptr;
  // The level went with its scene while it was being restored.
  if (!level_) co_return;
  levelReady_ = true;
  OnLevelReady(*level_);
}

}  // namespace frontend
