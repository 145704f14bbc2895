/*
 * Binds one floating offer to a pair of depots and turns pointer input into a join. Init stores
 * the pair, subscribes to both depots' Joined events and prepares the tooltip content; Update then
 * keeps the tints in step with the price. A click reaches Connect directly or through the callback
 * stored in the content. Connect only asks the registry for the join: taking the offer off the
 * screen is left to OnJoined, which the depots' events trigger.
 */
#include "frontend/level/join_offer_view.h"

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/connectable_object_registry.h"
#include "frontend/level/connectable_object_view.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pipe_view.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/game_object.h"
#include "simulation/model/depot.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;

void JoinOfferView::Awake() {
  if (!body) body = GetComponent<platform::engine::SpriteRenderer>();
}

bool JoinOfferView::HasLevel() const { return levelScript_ && levelScript_->Query().HasLevel(); }

void JoinOfferView::Init(ConnectableObjectRegistry& registry, Ref<ConnectableObjectView> a,
                         Ref<ConnectableObjectView> b) {
  registry_ = Ref<ConnectableObjectRegistry>(&registry);
  first_ = std::move(a);
  second_ = std::move(b);
  // Dropped before binding again: if a new view or its depot is null, nothing is assigned below,
  // and the former depot's event would still reach this offer.
  firstJoined_.Unsubscribe();
  secondJoined_.Unsubscribe();
  const auto joined = [this](simulation::EventSender, const simulation::DepotEventArgs&) {
    OnJoined();
  };
  if (first_ && first_->depot != nullptr) firstJoined_ = first_->depot->Joined.Subscribe(joined);
  if (second_ && second_->depot != nullptr) {
    secondJoined_ = second_->depot->Joined.Subscribe(joined);
  }
  // The level comes from the first view alone. Without that view HasLevel is false, so the price
  // reads 0 and clicks do nothing.
  levelScript_ = first_ ? first_->levelScript : Ref<LevelScript>();
  ShowOver(false);
  if (HasLevel()) {
    const Color colour = levelScript_->GetPaletteColor();
    if (body) body->color = colour;
    if (icon) icon->color = colour;
    RefreshTint();
  }
  if (!tooltipPlacer)
    tooltipPlacer = platform::engine::Object::FindObjectOfType<TooltipPlacer>(true);
  content_ = TooltipContent();
  content_.label = Localization::Get(kTitleKey);
  content_.cost = HasLevel() ? levelScript_->Query().Config().DepotJoinPrice.ToFloat() : 0.0f;
  // The tooltip may call this long after it opened, so Connect checks level, views and price again
  // itself.
  content_.onClick = [this] { Connect(); };
  if (first_) content_.anchor = first_->transform();
}

// White is the neutral answer when there is no level, no palette or neither view. HasLevel is
// tested first because the palette is reached through levelScript_.
Color JoinOfferView::GetTint() const {
  if (!HasLevel() || (!first_ && !second_) || !levelScript_->Palette) return Color::white();
  return levelScript_->Query().CanAffordDepotJoin() ? levelScript_->GetPaletteColor()
                                                    : levelScript_->Palette->UnaffordableText;
}

void JoinOfferView::RefreshTint() {
  if (priceMark) priceMark->color = GetTint();
}

void JoinOfferView::Update() {
  if (!HasLevel()) return;
  if (body) {
    body->color = levelScript_->Query().CanAffordDepotJoin() ? levelScript_->GetPaletteColor()
                                                             : levelScript_->GetPaletteColor2();
  }
  RefreshTint();
}

void JoinOfferView::ShowOver(bool over) {
  if (icon) icon->gameObject()->SetActive(over);
  if (priceMark) priceMark->gameObject()->SetActive(over);
}

void JoinOfferView::OnPointerEnter(platform::engine::PointerEventData&) {
  if (body && overSprite) body->SetSprite(overSprite);
  ShowOver(true);
  RefreshTint();
}

void JoinOfferView::OnPointerExit(platform::engine::PointerEventData&) {
  if (body && normalSprite) body->SetSprite(normalSprite);
  ShowOver(false);
}

void JoinOfferView::OnPointerDown(platform::engine::PointerEventData&) {
  if (body && pressedSprite) body->SetSprite(pressedSprite);
}

void JoinOfferView::OnPointerClick(platform::engine::PointerEventData&) { OnClick(); }

void JoinOfferView::OnClick() {
  if (PlacementButton::IsPlacing() || !HasLevel()) return;
  if (PlatformHelpers::IsMobile() && tooltipPlacer) {
    tooltipPlacer->levelScript = levelScript_;
    tooltipPlacer->gameObject()->SetActive(true);
    tooltipPlacer->Show(content_);
  } else {
    Connect();
  }
  // Raised on both paths, even after a refused join; only the early return above skips it.
  PlacementButton::ButtonActivated().Raise(PlacementButton::Sender(this), ValueEventArgs());
}

void JoinOfferView::Connect() {
  // These cases end silently; only a price that cannot be paid gives a sound.
  if (!HasLevel() || !levelScript_->Commands().CanIssue() || !registry_ || !first_ || !second_) {
    return;
  }
  if (!levelScript_->Query().CanAffordDepotJoin()) {
    levelScript_->PlayClickSound();
    return;
  }
  // The offer may go back to the pool while the join runs: keep what is needed first.
  const Ref<TooltipPlacer> placer = tooltipPlacer;
  if (registry_->Connect(*first_, *second_) && placer) placer->gameObject()->SetActive(false);
}

// Both subscriptions go before the despawn, so if the other depot reports the same join, the offer
// is not returned twice.
void JoinOfferView::OnJoined() {
  firstJoined_.Unsubscribe();
  secondJoined_.Unsubscribe();
  if (levelScript_) {
    LevelPipes::For(*levelScript_).Pool()->Despawn(Ref<platform::engine::GameObject>(gameObject()));
  }
}

// The handlers capture this object, so they must not outlive it.
void JoinOfferView::OnDestroy() {
  firstJoined_.Unsubscribe();
  secondJoined_.Unsubscribe();
}

}  // namespace frontend
