#pragma once

// WorldButton: the base of the buttons that stand on a level object in the world (unlock and
// upgrade an attachment, upgrade a depot). Every frame it tints its graphic with the level's
// palette colour while the player can pay its action, else with the second palette colour. A
// click is ignored while a placement is under way; on a phone it opens the level's cost tooltip
// at the object (the tooltip's button acts), elsewhere it acts at once; then it tells the tools
// that a level button acted (an armed tool disarms). Acting issues the command when the player
// can pay, and hides the tooltip; otherwise the level's refusal sound plays and nothing is sent.
// World buttons have no keyboard shortcut.
//
//   class ObjectUpgradeButton final : public WorldButton {
//     bool CanAfford() const override;  float Price() const override;
//     simulation::CommandResult Issue() override;
//   };
//   button->Bind(level, anchorTransform, "level.attachment.upgrade");
//
// Main thread only.

#include <string>

#include "frontend/level/hotkey_button.h"
#include "frontend/level/tooltip_placer.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "simulation/level/command_result.h"

namespace frontend {

class LevelScript;

class WorldButton : public HotkeyButton {
 public:
  ENGINE_COMPONENT(WorldButton);

  platform::engine::Ref<LevelScript> levelScript;
  // The level's cost tooltip; found in the scene at Bind when not set.
  platform::engine::Ref<TooltipPlacer> tooltipPlacer;

  // Keeps the level and fills the tooltip's content: the localised title, the price (read at
  // every refresh), the action, the anchor.
  void Bind(platform::engine::Ref<LevelScript> level,
            platform::engine::Ref<platform::engine::Transform> anchor, const std::string& titleKey);
  // The action: the command when affordable (the tooltip closes), else the refusal sound.
  void Act();
  const TooltipContent& Content() const { return content_; }
  // The title shown in the tooltip (the upgrade button retitles itself after an upgrade).
  void SetTitle(const std::string& title) { content_.label = title; }

  virtual bool CanAfford() const = 0;
  virtual float Price() const = 0;

 protected:
  void Start() override;
  void Update() override;
  void OnClick() override;
  // Issues the button's command; only called while the level takes commands.
  virtual simulation::CommandResult Issue() = 0;
  bool HasLevel() const;

 private:
  TooltipContent content_;
};

}  // namespace frontend
