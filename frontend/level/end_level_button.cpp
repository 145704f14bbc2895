#include "frontend/level/end_level_button.h"

#include "frontend/core/pause_state.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "simulation/model/command_type.h"

namespace frontend {

using platform::engine::Ref;

void EndLevelButton::Start() { RefreshLabel(); }

void EndLevelButton::RefreshLabel() {
  HotkeyButton::RefreshLabel();
  shortcut = nullptr;
  if (!tooltip) tooltip = GetComponent<PaletteColoredGraphics>();
}

void EndLevelButton::OnClick() {
  HotkeyButton::OnClick();
  SetHideShortcuts(false);
  // The menu's own end: the contract ends at this period and the ending begins, with the
  // tutorial's locks gone (a frozen clock would hold the ending off for ever).
  const Ref<PauseMenu> menu =
      level ? level->GetComponentInChildren<PauseMenu>(true) : Ref<PauseMenu>();
  if (menu) {
    menu->EndLevelNow();
    return;
  }
  Ref<LevelScript> script = level ? level->GetComponentInChildren<LevelScript>(true)
                                  : Ref<LevelScript>(LevelScript::Current());
  if (script && script->Commands().CanIssue()) {
    script->Commands().Issue(simulation::CommandType::BeginEnding);
  }
  PauseState::Resume();
}

}  // namespace frontend
