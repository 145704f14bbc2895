#pragma once

// The HUD's extend-time button: it spends one time extension of the level (command 600). It
// becomes usable when the level grants an extension (one left at the start, or the find that
// grants one: the buried-item notice), and unusable once an extension is in use, which the
// level refuses to stack.
//
//   unavailable (as laid out) -> available (an extension left) -> used (after command 600)
//
// A restored level that starts with extensions left and one in use shows the button available
// and at once used: not interactable, the unavailable graphic hidden. Without a level the button
// still turns interactable when made available, and its graphics stay as they are but for the
// unavailable graphic following the available one. It reaches the level through the level
// script's faces: the query, the relay's notices (held for its life) and the command entry.
// Main thread only.

#include "base/event.h"
#include "frontend/level/hotkey_button.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class LevelScript;

class ExtendTimeButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(ExtendTimeButton);

  // Set directly, else the running level's script.
  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Behaviour> availableGraphic;
  platform::engine::Ref<platform::engine::Behaviour> unavailableGraphic;

  LevelScript* GetLevelScript() const;
  void SetAvailable();
  void SetUsed();

 protected:
  void Awake() override;
  void Start() override;
  void OnClick() override;

 private:
  // The level that the graphics can show: a level script with a running level.
  LevelScript* RunningLevel() const;

  base::Subscription extensionGranted_;
  base::Subscription extensionUsed_;
};

}  // namespace frontend
