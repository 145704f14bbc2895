/*
 * A click goes through the base button first, then issues the end-contract command to the current
 * level, and only after that raises the tool-changed event shared through PlacementButton.
 */
#include "frontend/level/end_contract_button.h"

#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/core/object.h"
#include "simulation/model/command_type.h"

namespace frontend {

void EndContractButton::Start() {
  RefreshLabel();
  shortcut = nullptr;
  // No key: the tooltip shows none.
  RefreshTooltip();
}

void EndContractButton::OnClick() {
  HotkeyButton::OnClick();
  LevelScript* level = LevelScript::Current();
  // Without a level, or while it takes no commands, listeners hear of no tool change either.
  if (level == nullptr || !level->Commands().CanIssue()) return;
  level->Commands().Issue(simulation::CommandType::EndContract);
  auto& toolChanged = PlacementButton::ToolChanged();
  if (toolChanged.HasSubscribers()) {
    toolChanged.Raise(platform::engine::Ref<platform::engine::Object>(this), ValueEventArgs());
  }
}

}  // namespace frontend
