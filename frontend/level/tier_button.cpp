/*
 * Sells the next tier in two presses. The first arms the button and shows the cost tooltip; the
 * second, or the tooltip's own click, reaches Place, which issues a command. The result comes back
 * as the TierBought event subscribed to in Start, which refreshes the price and floats the cost
 * paid. Once the limit is reached the button takes its maxed look and Activate ignores presses.
 */
#include "frontend/level/tier_button.h"

#include <string>
#include <string_view>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/ui/image.h"
#include "simulation/model/command_type.h"
#include "simulation/model/event_args.h"

namespace frontend {

using platform::engine::Vector3;

TierButton::TierButton()
    : costTextOffset(0.0f, -static_cast<float>(platform::engine::Screen::height() / 8), 0.0f) {}

void TierButton::Start() {
  PlacementButton::Start();
  shortcut = nullptr;
  if (const auto image = GetComponent<platform::engine::Image>(); image && image->sprite()) {
    // Replaces the constructor's offset, an eighth of the screen height (1080 gives -135), with
    // twice the sprite's height downwards. Without an image or sprite the first one stays.
    costTextOffset = Vector3(0.0f, -2.0f * image->sprite()->bounds().size().y, 0.0f);
  }
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  tierBought_ = level->Relay().TierBought.Subscribe(
      [this](simulation::EventSender, const simulation::TierBoughtEventArgs& args) {
        OnTierBought(args);
      });
  // The tooltip waits inactive until its first Show.
  if (!costTooltip) costTooltip = platform::engine::Object::FindObjectOfType<TooltipPlacer>(true);
  std::string label = Localization::Get(kTierLabelKey);
  // The search resumes behind the inserted separator, so a gap inside the separator is not
  // replaced again and the loop ends.
  for (std::size_t at = label.find(kLabelGap); at != std::string::npos;
       at = label.find(kLabelGap, at)) {
    label.replace(at, std::string_view(kLabelGap).size(), TooltipPlacer::kAffordableSeparator);
    at += std::string_view(TooltipPlacer::kAffordableSeparator).size();
  }
  content_.label = std::move(label);
  content_.cost = 0.0f;
  // content_ is filled once, so the price goes in as a callback that can be asked anew after a
  // tier is bought.
  content_.costSource = [this] { return GetPrice(); };
  content_.onClick = [this] { Place(); };
  content_.anchor = tooltipAnchor;
  content_.fixedScale = true;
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
  // Comes after the price text because SetMaxedOut blanks it.
  if (level->Query().IsTierLimitReached()) {
    maxed_ = true;
    SetMaxedOut();
  }
}

void TierButton::SetMaxedOut() {
  if (PriceLabel) PriceLabel->SetText("");
  SetInteractable(false);
  if (maxedSprite) {
    WorkingSprites.highlightedSprite = WorkingSprites.pressedSprite = maxedSprite;
    ApplySprites(WorkingSprites);
    // With the transition off, the button's states no longer swap sprites, so the one set next
    // stays.
    transition = Transition::None;
    if (const auto image = GetComponent<platform::engine::Image>()) image->SetSprite(maxedSprite);
  }
  if (tooltip && tooltip->mobileGraphic) {
    if (const auto text = tooltip->mobileGraphic.As<platform::engine::TMP_Text>()) {
      text->SetText(Localization::Get(kMaxedTextKey));
    }
  }
  HideTooltip();
  IsArmed = false;
}

void TierButton::OnTierBought(const simulation::TierBoughtEventArgs& args) {
  UpdateState();
  if (!floatingTexts)
    floatingTexts = platform::engine::Object::FindObjectOfType<FloatingTextSpawner>();
  if (floatingTexts) {
    const Vector3 at = transform()->position() + costTextOffset;
    // The amount is the event's, since GetPrice asks for the next tier.
    floatingTexts->ShowCost(static_cast<float>(args.Cost.ToDouble()), at.x, at.y, at.z);
  }
}

void TierButton::HideTooltip() {
  // The tooltip may come from a search of the scene and serve other buttons too, so it is hidden
  // only if this button showed it.
  if (tooltipShown_ && costTooltip) costTooltip->gameObject()->SetActive(false);
  tooltipShown_ = false;
}

void TierButton::Activate() {
  if (maxed_) return;
  // The armed button's second press buys, as the tooltip's button does.
  if (IsArmed && tooltipShown_) {
    Place();
    return;
  }
  IsArmed = true;
  if (costTooltip) {
    costTooltip->levelScript = Refs ? Refs->levelScript : platform::engine::Ref<LevelScript>();
    costTooltip->Show(content_);
    tooltipShown_ = true;
  }
  ToolChanged().Raise(Sender(this), ValueEventArgs());
  PointerUtil::SetPointerConsumed(false);
  // Without a tooltip the press buys at once.
  if (!tooltipShown_) Place();
}

void TierButton::OnToolSelected(const Sender& sender, const ValueEventArgs& args) {
  // The button's own event stops here: HideTooltip would reset tooltipShown_, and Activate, which
  // checks it right after the raise, would buy on the first press.
  if (sender.get() == static_cast<const platform::engine::Object*>(this)) return;
  PlacementButton::OnToolSelected(sender, args);
  HideTooltip();
}

void TierButton::Place() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  // Checked after CanIssue, so the refusal plays only while commands can be issued.
  if (!level->Query().CanAffordNextTier()) {
    PlayRefusal();
    return;
  }
  Accepted(level->Commands().Issue(simulation::CommandType::BuyNextTier));
}

}  // namespace frontend
