#include "frontend/level/tutorial_controller.h"

#include "frontend/level/level_script.h"

namespace frontend {

void TutorialController::ClearLocks() {
  MarketInputLocked = false;
  NodeInputLocked = false;
  ButtonsLocked = false;
  ClockFrozen = false;
}

void TutorialController::Start() { ClearLocks(); }

void TutorialController::Update() {
  if (!ClockFrozen) return;
  if (LevelScript* level = LevelScript::Current()) level->ResetTickCounter();
}

}  // namespace frontend
