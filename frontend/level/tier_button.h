#pragma once

// TierButton: the HUD button that buys the level's next tier (command 155). It places nothing:
// a press buys at once when the money reaches the next tier's cost (money equal to the cost is
// enough), else plays the level's click sound and sends nothing. Its label shows the region's
// currency and the next cost; once every configured tier is bought it turns maxed for the rest of
// the level (no price, no presses, the maxed description). A level without tiers hides the
// button. It has no shortcut, and while the level replays its log it never sends the command.
//
//   Ref<TierButton> tier = hudButton->AddComponent<TierButton>();
//   tier->Refs = refs;
//
// Main thread only.

#include "base/event.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

class TierButton final : public PlacementButton {
 public:
  ENGINE_COMPONENT(TierButton);

  // Localisation key of the description once all tiers are bought.
  static constexpr const char* kMaxedTextKey = "level.tier.maxed";

  // Shown on the button image once maxed.
  platform::engine::Ref<platform::engine::Sprite> maxedSprite;

  bool IsMaxed() const { return maxed_; }
  void Activate() override;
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

  base::Subscription tierBought_;
  bool maxed_ = false;
};

}  // namespace frontend
