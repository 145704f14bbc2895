#pragma once

// A selectable that stands for one level or mode of a choice panel and stays locked until its
// unlock condition holds for the saved profile. Locked, it shows its lock overlay, is disabled
// with its companion, and a press shows the locked hint with a sound (released or left: hidden).
//
//   button->unlockCondition = [](const SaveProfile& p) { return p.FlagA; };
//   // Start: IsUnlocked() = alwaysUnlocked || the condition
//
// The hover highlight never shows on a mobile platform. Main thread only.

#include <functional>

#include "frontend/core/save_profile.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/selectable.h"

namespace frontend {

class LockableLevelButton final : public platform::engine::Selectable {
 public:
  ENGINE_COMPONENT(LockableLevelButton);

  platform::engine::Ref<platform::engine::GameObject> lockOverlay;
  platform::engine::Ref<platform::engine::GameObject> hoverHighlight;
  platform::engine::Ref<platform::engine::Behaviour> companion;
  // Evaluated against the current profile; no condition counts as not met.
  std::function<bool(const SaveProfile&)> unlockCondition;
  bool alwaysUnlocked = false;
  platform::engine::Ref<platform::engine::GameObject> lockedHint;
  platform::engine::Ref<platform::engine::EventTrigger> pointerEvents;
  platform::engine::Ref<platform::engine::AudioSource> lockedSound;

  bool IsUnlocked() const { return isUnlocked_; }
  void SetIsUnlocked(bool unlocked) { isUnlocked_ = unlocked; }
  void ShowLockedHint();
  void HideLockedHint();
  static bool IsDesktop();

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  bool isUnlocked_ = false;
};

}  // namespace frontend
