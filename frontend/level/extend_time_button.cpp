/*
 * Shows whether the level has a time extension to spend, and asks the level to spend it on a
 * click. Awake sets the two graphics from the level's statistics; Start applies the level's
 * current state, then subscribes to its notices for later changes. The click itself leaves the
 * graphics alone: SetUsed runs when the level's extension-used notice arrives.
 */
#include "frontend/level/extend_time_button.h"

#include "frontend/level/level_script.h"
#include "platform/engine/core/application.h"
#include "simulation/model/command_type.h"

namespace frontend {

LevelScript* ExtendTimeButton::GetLevelScript() const {
  if (levelScript) return levelScript.get();
  return LevelScript::Current();
}

LevelScript* ExtendTimeButton::RunningLevel() const {
  LevelScript* level = GetLevelScript();
  return level != nullptr && level->Query().HasLevel() ? level : nullptr;
}

void ExtendTimeButton::Awake() {
  HotkeyButton::Awake();
  if (availableGraphic) {
    const LevelScript* level = RunningLevel();
    const auto* statistics = level != nullptr ? level->Query().Statistics() : nullptr;
    availableGraphic->SetEnabled(statistics != nullptr && statistics->BuriedItemFound);
  }
  if (unavailableGraphic) {
    unavailableGraphic->SetEnabled(!(availableGraphic && availableGraphic->enabled()));
  }
}

void ExtendTimeButton::Start() {
  RefreshLabel();
  if (!platform::engine::Application::isPlaying()) return;
  LevelScript* level = RunningLevel();
  if (level == nullptr) return;
  if (level->Query().State().ExtensionsLeft > 0) SetAvailable();
  // This comes after SetAvailable on purpose: with 1 extension left and one in use, the button
  // turns interactable and then not. In the other order it would stay clickable.
  if (level->Query().State().ExtensionInUse) SetUsed();
  extensionGranted_ = level->Relay().BuriedItemFound.Subscribe(
      [this](simulation::EventSender, const simulation::BuriedItemFoundEventArgs&) {
        SetAvailable();
      });
  extensionUsed_ = level->Relay().ExtensionUsed.Subscribe(
      [this](simulation::EventSender, const simulation::ExtensionUsedEventArgs&) { SetUsed(); });
}

void ExtendTimeButton::SetAvailable() {
  SetInteractable(true);
  // Without a running level the available graphic keeps its state, and the unavailable one below
  // still takes the opposite.
  if (availableGraphic && RunningLevel() != nullptr) availableGraphic->SetEnabled(true);
  if (unavailableGraphic) {
    unavailableGraphic->SetEnabled(!(availableGraphic && availableGraphic->enabled()));
  }
}

void ExtendTimeButton::SetUsed() {
  SetInteractable(false);
  if (unavailableGraphic) unavailableGraphic->SetEnabled(false);
}

void ExtendTimeButton::OnClick() {
  HotkeyButton::OnClick();
  LevelScript* level = GetLevelScript();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  level->Commands().Issue(simulation::CommandType::ExtendTime);
}

}  // namespace frontend
