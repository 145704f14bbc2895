#include "frontend/level/level_scene.h"

#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

void BuildLevelScene(platform::engine::Scene&) {
  // Found or made before the level object, so that the input is polled before the level and its
  // buttons read it in each frame.
  InputBindings::Instance();
  auto level = platform::engine::GameObject::Create(kLevelObjectName);
  level->AddComponent<platform::engine::AudioSource>();
  level->AddComponent<TutorialController>();
  level->AddComponent<LevelScript>();
  BuildPauseMenu(level);
}

}  // namespace frontend
