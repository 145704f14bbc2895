/*
 * Runs the screen for one parcel auction, from setup to closing. Start creates the auction,
 * subscribes to its Started and Sold events, and then has Build fill the rows, markers and labels.
 * After that, Update calls Tick each frame, which advances the auction and redraws needle, ring
 * and counter from the new price, while OnButton starts it, buys or closes depending on the
 * auction's state. In a campaign game that SceneLoader reports, auction_ stays null: the screen
 * still shows participants and amount, but nothing ticks and the button only closes it.
 */
#include "frontend/campaign/lot_auction_view.h"

#include <cmath>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/random.h"
#include "simulation/campaign/auction_bidders.h"

namespace frontend {

using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace lot_dial {

// Value 250 against base 1000 gives 0.25 * 360 + 90 = 180, the left of the dial. A value equal to
// the base gives 450, the same spot as 0, and larger values go round again.
float Angle(float value, float basePrice) {
  // Written as a negated test so that a NaN base also lands at the top, along with zero and
  // negative ones, and the division is never reached.
  if (!(basePrice > 0.0f)) return 90.0f;
  return value / basePrice * 360.0f + 90.0f;
}

// Base 1001 with k = 3 gives 750.75, so the mark reads 751. The clamp holds k above 4 at the full
// base and negative k at 0.
int32_t MarkValue(int32_t basePrice, int32_t k) {
  const float fraction = std::clamp(0.25f * static_cast<float>(k), 0.0f, 1.0f);
  return static_cast<int32_t>(std::ceil(fraction * static_cast<float>(basePrice)));
}

Vector3 MarkerPosition(Vector3 centre, float radius, float angleDegrees) {
  const float a = angleDegrees * 3.14159265358979f / 180.0f;
  return centre + Vector3(radius * std::cos(a), radius * std::sin(a), 0.0f);
}

}  // namespace lot_dial

void AuctionMarker::Pop() {
  if (popped) return;
  // Set before the image check, so a marker without an image also counts as popped and Tick stops
  // calling it.
  popped = true;
  if (!image) return;
  const Vector3 s = image->transform()->localScale();
  image->transform()->SetLocalScale(Vector3(s.x * popScale.x, s.y * popScale.y, s.z * popScale.z));
}

namespace {

std::string LotMoney(float value) { return PlatformHelpers::FormatMoneyRounded(value); }

std::string MarkLabel(int32_t basePrice, int32_t k) {
  return PlatformHelpers::PickByRegion() +
         PlatformHelpers::FormatGrouped(lot_dial::MarkValue(basePrice, k));
}

}  // namespace

// Without a campaign or participants nothing is built and auction_ stays null, so the button then
// just closes the screen.
void AuctionView::Start() {
  campaign_ = GameSession::Campaign();
  if (!campaign_ || campaign_->Participants.empty()) return;
  // A seed set before Start is kept; a random one is drawn only when none was given.
  if (!seed) seed = static_cast<uint64_t>(platform::engine::Random::Range(0, 2147483647));
  // An online campaign's parcel is sold by the service, not here.
  if (!SceneLoader::IsCampaignGame()) {
    auction_ = std::make_unique<simulation::LotAuction>(
        simulation::LotAuctionDefinition::CreateDefault(),
        simulation::LotAuctionBidderParameters::CreateDefault(), *campaign_, campaign_->Player(),
        *seed);
    subscriptions_.push_back(auction_->Started.Subscribe(
        [this](simulation::EventSender, const simulation::LotAuctionEventArgs&) {
          OnAuctionStarted();
        }));
    subscriptions_.push_back(auction_->Sold.Subscribe(
        [this](simulation::EventSender, const simulation::LotAuctionEventArgs& args) {
          OnAuctionSold(args.Winner);
        }));
  }
  // Has to follow the auction's creation, because Build reads its base price and amount.
  Build();
}

// The event handlers capture this, so their subscriptions must not outlive the view.
void AuctionView::OnDestroy() { subscriptions_.clear(); }

std::string AuctionView::NameOf(const simulation::Participant& participant) const {
  return RoundSummaryCard::EscapeMarkup(ParticipantRow::DisplayName(participant));
}

// With no auction the base is 0 and Angle returns 90 for any money, so the markers gather at the
// top of the dial.
void AuctionView::PlaceMarker(AuctionMarker& marker, float money) const {
  const float base = auction_ ? static_cast<float>(auction_->BasePrice) : 0.0f;
  const float angle = lot_dial::Angle(money, base);
  float radius = 0.0f;
  Vector3 centre;
  if (dial) {
    // Half the rect's width, scaled into world units because SetPosition takes a world position: a
    // width of 200 at scale 2 gives a radius of 200.
    radius = dial->rect().width * 0.5f * dial->lossyScale().x;
    centre = dial->position();
  }
  marker.transform()->SetPosition(lot_dial::MarkerPosition(centre, radius, angle));
  marker.transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, angle));
  // Portraits stay upright.
  if (marker.image) marker.image->transform()->SetRotation(Quaternion::identity());
}

void AuctionView::Build() {
  for (const auto& owned : campaign_->Participants) {
    simulation::Participant& participant = *owned;
    if (participant.IsOut) continue;
    if (rowPrefab) {
      const Ref<platform::engine::GameObject> row =
          platform::engine::detail::InstantiatePrefab(rowPrefab, rowParent, false);
      const auto text = row ? row->GetComponentInChildren<platform::engine::Text>()
                            : Ref<platform::engine::Text>();
      if (text) {
        text->SetText(NameOf(participant) + kSeparator +
                      LotMoney(static_cast<float>(participant.Money())));
      }
      // The row keeps the participant's address, which OnAuctionSold later compares with the
      // winner. campaign_ holds the campaign for the view's lifetime.
      rows.emplace_back(&participant, text);
    }
    if (markerPrefab) {
      const Ref<AuctionMarker> marker =
          platform::engine::Object::Instantiate(markerPrefab->As<AuctionMarker>(), dial);
      if (marker) {
        PlaceMarker(*marker, static_cast<float>(participant.Money()));
        if (appearance && marker->image) {
          for (const GuyMap& map : appearance->entries) {
            // An entry without a character name is matched by its key. The first match ends the
            // search, even if it has no portrait.
            if (map.characterName.value_or(map.key) == participant.Name) {
              if (map.portraitSprite) marker->image->SetSprite(map.portraitSprite);
              break;
            }
          }
        }
        // The money is recorded once here. Tick compares the price with this figure, so a later
        // change in the participant's money would not move the marker or its popping point.
        markers.emplace_back(static_cast<float>(participant.Money()), marker);
      }
    }
  }
  const int32_t amount = auction_ ? auction_->Amount : campaign_->GetCurrentRoundValue();
  if (statusText) statusText->SetText(CampaignText(kReadyKey));
  const std::string amountLine = CampaignText(kAmountKey, {"amount", std::to_string(amount)});
  if (amountText) amountText->SetText(amountLine);
  ShowMessage(CampaignText(kIntroKey) + kSeparator + amountLine);
  const int32_t base = auction_ ? auction_->BasePrice : 0;
  if (priceCounter) priceCounter->SetText(LotMoney(static_cast<float>(base)));
  if (markLabel3) markLabel3->SetText(MarkLabel(base, 3));
  if (markLabel2) markLabel2->SetText(MarkLabel(base, 2));
  if (markLabel1) markLabel1->SetText(MarkLabel(base, 1));
}

// One call advances the auction by one tick, and Update makes one call per frame, so the price
// falls by frames rather than by seconds.
void AuctionView::Tick() {
  if (!auction_ || !auction_->IsStarted || auction_->IsClosed) return;
  // The test is strict, so the tick at the limit itself still runs: a duration of 100 lets through
  // ticks 0 to 100.
  if (ticks > auction_->Definition.DurationTicks) return;
  // Advanced before the price is read, so the dial shows the price after this tick.
  auction_->Tick();
  ++ticks;
  const float base = static_cast<float>(auction_->BasePrice);
  const float price = static_cast<float>(auction_->CurrentBid);
  if (needle) needle->SetRotation(Quaternion::Euler(0.0f, 0.0f, lot_dial::Angle(price, base)));
  // The ring fills as the price falls: 750 of 1000 gives 0.25. A base of 0 shows it full instead
  // of dividing by zero.
  if (priceRing) priceRing->SetFillAmount(base > 0.0f ? 1.0f - price / base : 1.0f);
  if (priceCounter) priceCounter->SetText(LotMoney(price));
  for (auto& [money, marker] : markers) {
    // Strictly above the price: a participant with exactly the price has not been passed.
    if (marker && money > price && !marker->popped) marker->Pop();
  }
}

void AuctionView::OnButton() {
  // Hidden before the auction is touched, so that a message shown by the Started or Sold handler
  // during the calls below stays visible.
  if (messagePanel) messagePanel->SetActive(false);
  if (!auction_ || auction_->IsClosed) {
    Close();
  } else if (auction_->IsStarted) {
    auction_->AwardToPlayer();
  } else {
    auction_->Start();
    if (statusText) statusText->SetText(CampaignText(kRunningKey));
    if (music && runningLoop) {
      music->clip = runningLoop;
      music->loop = true;
      music->Play();
    }
  }
}

void AuctionView::OnAuctionStarted() { ShowMessage(CampaignText(kStartMessageKey)); }

// A null winner means no buyer: the name is empty, the general sale message is used and each row
// gets the loser text.
void AuctionView::OnAuctionSold(const simulation::Participant* winner) {
  const std::string name = winner != nullptr ? NameOf(*winner) : std::string();
  // The player is recognised by address, not by name, so a namesake is not mistaken for the
  // player.
  const bool mine = winner != nullptr && campaign_ && winner == &campaign_->Player();
  ShowMessage(CampaignText(mine ? kSaleMessageYouKey : kSaleMessageKey, {"name", name}));
  if (statusText) statusText->SetText(CampaignText(kSoldKey));
  for (const auto& [participant, text] : rows) {
    if (!text || participant == nullptr) continue;
    text->SetText(CampaignText(participant == winner ? kWinnerKey : kLoserKey) + kSeparator +
                  NameOf(*participant));
  }
  if (music) {
    // The running loop is stopped and looping switched off first, so the jingle plays once.
    // Without a jingle the music simply ends.
    music->Stop();
    music->loop = false;
    if (saleJingle) {
      music->clip = saleJingle;
      music->Play();
    }
  }
}

void AuctionView::ShowMessage(const std::string& text) {
  if (messageText) messageText->SetText(text);
  if (messagePanel) messagePanel->SetActive(true);
}

void AuctionView::HideOverlay() {
  if (overlay) overlay->SetActive(false);
}

void AuctionView::Close() {
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
  // Without a campaign screen the view is still destroyed, and there is just nobody to notify.
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->RaiseStateChanged();
    screen->ShowPanel(CampaignPanel::Kind::None);
  }
}

}  // namespace frontend
