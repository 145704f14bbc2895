/*
 * Decides once, in Start, whether a level button is unlocked, and sets the overlay, the button and
 * its companion to match. A locked button gets handlers that show and hide the hint, while the
 * hover highlight works apart from the lock state.
 */
#include "frontend/menus/lockable_level_button.h"

#include "frontend/core/platform_helpers.h"

namespace frontend {

using platform::engine::EventTriggerType;

bool LockableLevelButton::IsDesktop() { return !PlatformHelpers::IsMobile(); }

void LockableLevelButton::Start() {
  Selectable::Start();
  // A missing condition leaves the button locked unless alwaysUnlocked is set.
  isUnlocked_ = alwaysUnlocked || (unlockCondition && unlockCondition(SaveProfile::Current()));
  if (lockOverlay) lockOverlay->SetActive(!isUnlocked_);
  SetEnabled(isUnlocked_);
  if (companion) companion->SetEnabled(isUnlocked_);
  // The hint hangs on the separate event trigger, since this component has just been disabled. An
  // unlocked button gets no hint handlers.
  if (isUnlocked_ || !pointerEvents) return;
  const platform::engine::Ref<LockableLevelButton> self(this);
  // Leaving while still pressed must hide the hint too, as the release may then happen elsewhere.
  pointerEvents->AddEntry(EventTriggerType::PointerExit, [self](auto&) {
    if (self) self->HideLockedHint();
  });
  pointerEvents->AddEntry(EventTriggerType::PointerDown, [self](auto&) {
    if (self) self->ShowLockedHint();
  });
  pointerEvents->AddEntry(EventTriggerType::PointerUp, [self](auto&) {
    if (self) self->HideLockedHint();
  });
}

void LockableLevelButton::OnPointerEnter(platform::engine::PointerEventData& e) {
  Selectable::OnPointerEnter(e);
  if (!PlatformHelpers::IsMobile() && hoverHighlight) hoverHighlight->SetActive(true);
}

void LockableLevelButton::OnPointerExit(platform::engine::PointerEventData& e) {
  Selectable::OnPointerExit(e);
  if (!PlatformHelpers::IsMobile() && hoverHighlight) hoverHighlight->SetActive(false);
}

void LockableLevelButton::ShowLockedHint() {
  if (lockedHint) lockedHint->SetActive(true);
  if (lockedSound) lockedSound->Play();
}

void LockableLevelButton::HideLockedHint() {
  if (lockedHint) lockedHint->SetActive(false);
}

}  // namespace frontend
