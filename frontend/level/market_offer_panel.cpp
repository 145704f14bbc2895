/*
 * Ties a HUD object's lifetime to the level's offer. Init either destroys the object at once or
 * subscribes to three relay events, two of which destroy it later. Accept only issues a command
 * and leaves the panel standing: the panel goes when the relay reports the acceptance, so changes
 * flow from the simulation back to the view. ShowOfferHint queues a bubble whose first button
 * leads back into Accept.
 */
#include "frontend/level/market_offer_panel.h"

#include <memory>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/popups/hint_queue.h"
#include "simulation/model/command_type.h"
#include "simulation/model/market.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// Config() is read only once HasLevel() holds, so the order of the two tests matters.
bool HasOffer(const LevelScript& level) {
  return level.Query().HasLevel() && level.Query().Config().OfferStartAmount > 0;
}

}  // namespace

void MarketOfferPanel::Init(const Ref<LevelScript>& level) {
  levelScript = level;
  if (!level || !HasOffer(*level)) {
    Object::Destroy(gameObject());
    return;
  }
  // The handlers capture a raw this, so the subscriptions must end no later than the panel;
  // OnDestroy resets them.
  accepted_ = level->Relay().OfferAccepted.Subscribe(
      [this](simulation::EventSender, const simulation::MarketEventArgs& e) {
        OnOfferAccepted(e);
      });
  amountChanged_ = level->Relay().OfferAmountChanged.Subscribe(
      [this](simulation::EventSender, const simulation::OfferAmountChangedEventArgs& e) {
        SetOfferText(static_cast<float>(e.Amount));
      });
  closed_ = level->Relay().OfferClosed.Subscribe(
      [this](simulation::EventSender, const simulation::OfferAmountChangedEventArgs&) {
        Object::Destroy(gameObject());
      });
  if (!hintQueue) hintQueue = Object::FindObjectOfType<HintQueue>();
  if (!cameraController) cameraController = Object::FindObjectOfType<LevelCameraController>();
  // The events report only later changes, so the current sum is written once here.
  SetOfferText(static_cast<float>(level->Query().OfferAmount()));
}

void MarketOfferPanel::SetOfferText(float amount) {
  if (amountText) amountText->SetText(PlatformHelpers::FormatMoneyRounded(amount));
}

void MarketOfferPanel::OnOfferAccepted(const simulation::MarketEventArgs& e) {
  // Stays -1 when the event's market is not in the list, which then counts as the other market's
  // acceptance for a panel at index 0 or 1.
  int32_t acceptedIndex = -1;
  if (levelScript && levelScript->Query().HasLevel()) {
    const auto& markets = levelScript->Query().State().Markets;
    for (std::size_t i = 0; i < markets.size(); ++i) {
      if (markets[i].get() == e.Market) acceptedIndex = static_cast<int32_t>(i);
    }
  }
  // For a panel with marketIndex 0, an acceptance at slot 1 swaps the linked objects, while one at
  // slot 0 goes straight to the destruction below.
  if (acceptedIndex != marketIndex) {
    if (linkedView) linkedView->SetActive(true);
    for (const Ref<platform::engine::GameObject>& hidden : linkedHidden) {
      if (hidden) hidden->SetActive(false);
    }
  }
  Object::Destroy(gameObject());
}

void MarketOfferPanel::Accept() {
  if (levelScript && levelScript->Query().HasLevel() && levelScript->Commands().CanIssue()) {
    const auto& markets = levelScript->Query().State().Markets;
    // The sign is tested before the cast, because -1 as a size_t would be a huge index. The limit
    // of 2 matches the two accept commands.
    if (marketIndex >= 0 && static_cast<std::size_t>(marketIndex) < markets.size() &&
        marketIndex < 2) {
      levelScript->Commands().Issue(marketIndex == 0 ? simulation::CommandType::AcceptOffer0
                                                     : simulation::CommandType::AcceptOffer1);
    }
  }
  if (audioSource) audioSource->PlayOneShot(acceptClip, 1.0f);
}

void MarketOfferPanel::ShowOfferHint() {
  if (!hintQueue || !levelScript || !levelScript->Query().HasLevel()) return;
  const std::string_view sideKey = marketIndex != 0 ? kRightSideKey : kLeftSideKey;
  const std::string sideText = Localization::IsLoaded() ? Localization::Get(sideKey) : "";
  // The sum as money, as the panel shows it beside the bubble.
  const std::string amount =
      PlatformHelpers::FormatMoneyRounded(static_cast<float>(levelScript->Query().OfferAmount()));
  // The sum is fixed in the text here; a later amount change updates amountText, not this message.
  std::string message =
      Localization::IsLoaded()
          ? Localization::GetWithParams(hintFormatKey, {std::string(kAmountParameter), amount,
                                                        std::string(kSideParameter), sideText})
          : amount;
  // Only x follows the camera limits. With limits of -10 and 10 the hint sits at -12 for index 0
  // and at 12 otherwise; without a controller it stays at 0.
  float x = 0.0f;
  if (cameraController) {
    x = marketIndex != 0 ? cameraController->GetRightLimit()[0] + kHintMargin
                         : cameraController->GetLeftLimit()[0] - kHintMargin;
  }
  const Vector3 anchor = hintAnchor ? hintAnchor->position() : Vector3();
  const Vector3 target = pointerTarget ? pointerTarget->position() : Vector3();
  auto item = std::make_shared<HintItem>(hintKey, Vector3(x, anchor.y, anchor.z), target);
  item->Message = std::move(message);
  item->ShowFirstButton = true;
  // The panel may be gone by the time the button is pressed.
  item->OnFirstButton = [panel = Ref<MarketOfferPanel>(this)] {
    if (panel) panel->Accept();
  };
  item->ShowSecondButton = true;
  // The first takes the offer, the second closes the bubble: each says so.
  if (Localization::IsLoaded()) {
    // Without loaded localisation the buttons keep the texts HintItem starts with.
    item->FirstButtonText = Localization::Get(kAcceptKey);
    item->SecondButtonText = Localization::Get(kCloseKey);
  }
  item->PauseGame = false;
  item->ZoomOut = true;
  item->UseAlternatePanel = marketIndex == 0;
  hintQueue->Enqueue(std::move(item));
}

void MarketOfferPanel::OnDestroy() {
  accepted_.Reset();
  amountChanged_.Reset();
  closed_.Reset();
}

}  // namespace frontend
