#include "frontend/level/tier_button.h"

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/image.h"
#include "simulation/model/command_type.h"

namespace frontend {

void TierButton::Start() {
  PlacementButton::Start();
  shortcut = nullptr;
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  tierBought_ = level->Relay().TierBought.Subscribe(
      [this](simulation::EventSender, const simulation::TierBoughtEventArgs&) { UpdateState(); });
  if (level->Query().GetTierLimit() >= 1) {
    UpdateState();
  } else {
    gameObject()->SetActive(false);
  }
}

bool TierButton::CanAfford() const {
  const LevelScript* level = Level();
  return level != nullptr && level->Query().HasLevel() && level->Query().CanAffordNextTier();
}

float TierButton::GetPrice() const {
  const LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return 0.0f;
  return level->Query().GetNextTierCost().ToFloat();
}

void TierButton::UpdateState() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  if (PriceLabel) {
    PriceLabel->SetText(PlatformHelpers::PickByRegion() +
                        level->Query().GetNextTierCost().ToString());
  }
  if (level->Query().IsTierLimitReached()) {
    maxed_ = true;
    SetMaxedOut();
  }
}

void TierButton::SetMaxedOut() {
  if (PriceLabel) PriceLabel->SetText("");
  SetInteractable(false);
  if (maxedSprite) {
    if (const auto image = GetComponent<platform::engine::Image>()) image->SetSprite(maxedSprite);
  }
  if (tooltip && tooltip->mobileGraphic) {
    if (const auto text = tooltip->mobileGraphic.As<platform::engine::TMP_Text>()) {
      text->SetText(Localization::Get(kMaxedTextKey));
    }
  }
}

void TierButton::Activate() {
  if (maxed_) return;
  ToolChanged().Raise(Sender(this), ValueEventArgs());
  Place();
}

void TierButton::Place() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  if (!level->Query().CanAffordNextTier()) {
    PlayRefusal();
    return;
  }
  Accepted(level->Commands().Issue(simulation::CommandType::BuyNextTier));
}

}  // namespace frontend
