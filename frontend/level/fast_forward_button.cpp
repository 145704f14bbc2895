/*
 * Fast-forward lasts as long as the pointer is held: pressing sets the latch and releasing clears
 * it. The latch is kept through static functions of LevelScript, so all instances of the button
 * share one state.
 */
#include "frontend/level/fast_forward_button.h"

#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/object.h"

namespace frontend {

bool FastForwardButton::IsLatched() { return LevelScript::FastForwardLatched(); }

void FastForwardButton::SetIsLatched(bool latched) { LevelScript::SetFastForwardLatched(latched); }

void FastForwardButton::Start() {
  RefreshLabel();
  if (platform::engine::Application::isPlaying() && !HideShortcuts()) {
    if (const auto input = InputBindings::Instance()) shortcut = input->fastForwardAction;
  }
  // Refreshed last, once the shortcut is settled.
  RefreshTooltip();
}

void FastForwardButton::OnPointerDown(platform::engine::PointerEventData& e) {
  HotkeyButton::OnPointerDown(e);
  SetIsLatched(true);
  // Raised after the latch is set, so a handler that reads IsLatched already sees true.
  PlacementButton::ButtonActivated().Raise(platform::engine::Ref<platform::engine::Object>(this),
                                           ValueEventArgs());
}

void FastForwardButton::OnPointerUp(platform::engine::PointerEventData& e) {
  HotkeyButton::OnPointerUp(e);
  SetIsLatched(false);
}

}  // namespace frontend
