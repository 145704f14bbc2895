#pragma once

// TierButton: the HUD button that buys the level's next tier (command 155). It places nothing:
// a press opens the level's cost tooltip at tooltipAnchor with the tier label and the next
// tier's cost (always at its normal scale); the tooltip's button, or a second press of the
// button, buys when the money reaches the cost (money equal to the cost is enough), else plays
// the level's click sound and sends nothing. Each purchase shows its cost as a floating text
// below the button. The label shows the region's currency and the next cost; once every
// configured tier is bought it turns maxed for the rest of the level (no price, no presses, no
// tooltip, the maxed description). A level without tiers hides the button. It has no shortcut,
// and while the level replays its log it never sends the command. Another tool closes its
// tooltip.
//
//   Ref<TierButton> tier = hudButton->AddComponent<TierButton>();
//   tier->Refs = refs;
//   tier->costTooltip = levelTooltip;   // else the scene's TooltipPlacer
//   tier->tooltipAnchor = anchor;
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/tooltip_placer.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"

namespace simulation {
struct TierBoughtEventArgs;
}

namespace frontend {

class FloatingTextSpawner;

class TierButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(TierButton);

  // Localisation keys of the description once all tiers are bought, and of the tooltip's label.
  static constexpr const char* kMaxedTextKey = "level.tier.maxed";
  static constexpr const char* kTierLabelKey = "level.tier.label";
  // The label's placeholder for the gap before the price, replaced by the tooltip's separator.
  static constexpr const char* kLabelGap = "{gap}";

  // Shown on the button image once maxed.
  platform::engine::Ref<platform::engine::Sprite> maxedSprite;
  // Where the tier tooltip stands.
  platform::engine::Ref<platform::engine::Transform> tooltipAnchor;
  // The level's cost tooltip; found in the scene at start when not set.
  platform::engine::Ref<TooltipPlacer> costTooltip;
  // Shows the purchases' costs; found in the scene at first use when not set.
  platform::engine::Ref<FloatingTextSpawner> floatingTexts;
  // Where a purchase's cost shows, from the button: below it by twice its image's height.
  platform::engine::Vector3 costTextOffset;

  TierButton();

  bool IsMaxed() const { return maxed_; }
  const TooltipContent& Content() const { return content_; }
  void Activate() override;
  void OnToolSelected(const Sender& sender, const ValueEventArgs& args) override;
  void Place() override;
  bool CanAfford() const override;
  float GetPrice() const override;
  // The label shows the next cost; maxed once all tiers are bought.
  void UpdateState();

 protected:
  void Start() override;
  bool UsesPointer() const override { return false; }

 private:
  void SetMaxedOut();
  void OnTierBought(const simulation::TierBoughtEventArgs& args);
  void HideTooltip();

  base::Subscription tierBought_;
  TooltipContent content_;
  bool tooltipShown_ = false;
  bool maxed_ = false;
};

}  // namespace frontend
