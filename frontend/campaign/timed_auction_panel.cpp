/*
 * Runs a real-time auction on screen: it feeds frame time to a simulation object and turns that
 * object's events and silence into texts, speech, animations and button states. Start builds the
 * auction, the rows and the two subscriptions, and the main button then begins the bidding. From
 * there Update advances the auction and shows the calls, while the event handlers show bids and
 * the result. The player's intended bid is kept in the auction's player bidder, and the raise,
 * lower and bid handlers all change it there. Without a running campaign the auction stays null,
 * which the entry points test before doing anything.
 */
#include "frontend/campaign/timed_auction_panel.h"

#include <algorithm>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "simulation/campaign/auction_bidders.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector3;

namespace timed_auction_calls {

// Splits extraDelay, once minDelay has passed, into a first call for two thirds and a second call
// for the last third. The first call's three dots fill over one half and stay full for a sixth
// more. With minDelay 2 and extraDelay 6, 4.5 s of silence gives b = 2.5 and state 1 with 2 dots;
// 7 s gives b = 5, b2 = 1 of a rest of 2, so state 2 with 2 dots.
Call CallFor(float sinceLastBid, float minDelay, float extraDelay) {
  const float b = sinceLastBid - minDelay;
  if (!(b > 0.0f)) return {};
  const float half = 0.5f * extraDelay;
  // A zero extraDelay would divide by zero, so the dots count as full at once; the second call
  // below guards its own division the same way.
  Call call{1, half > 0.0f ? std::min(3, static_cast<int32_t>(b / half * 3.0f)) : 3};
  const float t = half + half / 3.0f;
  const float b2 = b - t;
  if (b2 > 0.0f) {
    const float rest = extraDelay - t;
    call = {2, rest > 0.0f ? std::min(4, static_cast<int32_t>(b2 / rest * 4.0f)) : 4};
  }
  return call;
}

// Money that exactly equals the next bid is enough here, unlike in BidAfter: with a bid of 90, a
// step of 10 and money 100 this returns 100. The sum is made in 64 bits so that a bid near the
// int32 limit cannot overflow.
int32_t RaisedBid(int32_t playerBid, int32_t money, const simulation::AuctionSettings& settings) {
  const int64_t next = int64_t{playerBid} + settings.GetPriceStep(playerBid);
  return int64_t{money} < next ? playerBid : static_cast<int32_t>(next);
}

// A planned bid already at or above the next valid one is kept. With an amount of 90, a step of 10
// and a planned bid of 90, money 101 lifts it to 100, but money 100 leaves it at 90.
int32_t BidAfter(int32_t amount, int32_t playerBid, int32_t money,
                 const simulation::AuctionSettings& settings) {
  const int64_t next = int64_t{amount} + settings.GetPriceStep(amount);
  return int64_t{playerBid} < next && next < int64_t{money} ? static_cast<int32_t>(next)
                                                            : playerBid;
}

}  // namespace timed_auction_calls

namespace {

std::string TimedMoney(int32_t value) {
  return PlatformHelpers::FormatMoneyRounded(static_cast<float>(value));
}

void ScaleNow(const Ref<Transform>& target, float s) {
  if (target) target->SetLocalScale(Vector3(s, s, s));
}

}  // namespace

// The amount the player will bid lives in the player's planned bid: its standing bid is the
// auction's, and writing it would make the player the highest bidder without a bid.
int32_t TimedAuctionPanel::PlayerBid() const {
  // Reads as 0 while there is no auction or the auction has no player bidder; SetPlayerBid then
  // does nothing.
  return auction_ && auction_->PlayerBidder != nullptr ? auction_->PlayerBidder->PlannedBid : 0;
}

void TimedAuctionPanel::SetPlayerBid(int32_t bid) {
  if (auction_ && auction_->PlayerBidder != nullptr) auction_->PlayerBidder->PlannedBid = bid;
}

void TimedAuctionPanel::ShowPlayerBid() {
  if (bidCounter) bidCounter->SetText(TimedMoney(PlayerBid()));
}

void TimedAuctionPanel::Start() {
  campaign_ = GameSession::Campaign();
  if (!campaign_ || campaign_->Participants.empty()) {
    platform::engine::Debug::LogError("TimedAuctionPanel: no running campaign");
    return;
  }
  // A seed of 0 or more is used as it is, which makes the auction repeatable; a negative one is
  // replaced by a random draw.
  const int32_t drawn = seed >= 0 ? seed : platform::engine::Random::Range(0, 2147483647);
  auction_ = std::make_unique<simulation::TimedAuction>(
      *campaign_, simulation::AuctionSettings::CreateDefault(),
      simulation::LotAuctionBidderParameters::CreateDefault(),
      simulation::AuctionBidderSettings::CreateDefault(), campaign_->GetCurrentRoundValue(), drawn);
  // Read before UpdateHeader, which writes it into the opening price text and the bid counter.
  // BeginAuction later makes it the player's first planned bid.
  openingPrice = auction_->OpeningPrice();
  CreateRows();
  UpdateHeader();
  subscriptions_.push_back(auction_->BidPlaced.Subscribe(
      [this](simulation::EventSender, const simulation::AuctionBidEventArgs& bid) {
        OnBidPlaced(bid);
      }));
  subscriptions_.push_back(auction_->Ended.Subscribe(
      [this](simulation::EventSender, const simulation::AuctionBidEventArgs&) {
        OnAuctionEnded();
      }));
  introRunning_ = true;
  introRoutine_ = StartCoroutine(IntroSequence());
}

// The handlers capture this, so their subscriptions are dropped with the panel.
void TimedAuctionPanel::OnDestroy() { subscriptions_.clear(); }

void TimedAuctionPanel::CreateRows() {
  const auto& participants = campaign_->Participants;
  for (std::size_t i = 0; i < participants.size(); ++i) {
    // Participants beyond the available parents get no row, so RowOf can return null for a bidder
    // and its callers test for that.
    if (!rowPrefab || i >= rowParents.size()) break;
    const Ref<BidderRow> row =
        platform::engine::Object::Instantiate(rowPrefab->As<BidderRow>(), rowParents[i]);
    if (!row) continue;
    simulation::Participant& participant = *participants[i];
    // The player is recognised by address, not by name. The last argument is true from the third
    // row on.
    row->Setup(guyMapping.get(), participant, &participant == &campaign_->Player(), i > 1);
    rows.push_back(row);
    // Out of the campaign: no row, and it does not bid.
    if (participant.IsOut) row->gameObject()->SetActive(false);
  }
}

void TimedAuctionPanel::UpdateHeader() {
  const std::string share = std::to_string(auction_->Amount);
  // The stake named in full: its share points and their label, as the rows write a share.
  if (titleText) {
    titleText->SetText(share + BidderRow::kShareSeparator +
                       CampaignText(BidderRow::kShareLabelKey));
  }
  if (infoText) infoText->SetText(CampaignText(kInfoKey));
  if (callText) callText->SetText(CampaignText(kOpeningCallKey));
  if (logText) logText->SetText(CampaignText(kStakeKey, {"share", share}));
  if (openingPriceText) {
    openingPriceText->SetText(CampaignText(kOpeningKey, {"price", TimedMoney(openingPrice)}));
  }
  if (stakeShareText) stakeShareText->SetText(share);
  // The planned bid is not set until BeginAuction, so the counter takes the opening price
  // directly.
  if (bidCounter) bidCounter->SetText(TimedMoney(openingPrice));
}

platform::engine::IEnumerator TimedAuctionPanel::IntroSequence() {
  const Ref<Transform> steps[] = {callBanner, introElementB, introElementC};
  // Real time: the screen stands over a campaign screen whose panels may have paused the game.
  for (const Ref<Transform>& step : steps) {
    co_await platform::engine::WaitForSecondsRealtime{scaleDuration};
    // The banner goes through ScaleBanner so that a later shrink or growth can stop this one. The
    // other elements are scaled by routines that run beside the intro and are not waited for: with
    // a scaleDuration of 0.5 the three steps begin at 0.5, 1.0 and 1.5 s.
    if (step == callBanner) {
      ScaleBanner(true);
    } else {
      StartCoroutine(ScaleTo(step, true));
    }
  }
  introRunning_ = false;
}

// Scales from whatever size the target has now, so an interrupted animation continues without a
// jump. The target is taken by value because the coroutine outlives the call that started it.
platform::engine::IEnumerator TimedAuctionPanel::ScaleTo(Ref<Transform> target, bool up) {
  if (!target) co_return;
  const Vector3 start = target->localScale();
  const Vector3 end = up ? Vector3(1.0f, 1.0f, 1.0f) : Vector3(0.0f, 0.0f, 0.0f);
  // Keeps the division below defined when scaleDuration is zero or negative.
  const float duration = std::max(scaleDuration, 0.0001f);
  float elapsed = Time::unscaledDeltaTime();
  while (elapsed <= duration) {
    // The target may have been destroyed while the routine was suspended.
    if (!target) co_return;
    target->SetLocalScale(Vector3::Lerp(start, end, std::min(elapsed / duration, 1.0f)));
    co_yield nullptr;
    elapsed += Time::unscaledDeltaTime();
  }
  // Writes the exact end value, since the last step of the loop normally falls short of it. Update
  // relies on this when it compares the banner's scale with 0.
  if (target) target->SetLocalScale(end);
}

// Stops the previous banner routine first, because two of them would write opposing scales to the
// same transform. bannerRunning_ stays set once a routine has been started, even after that
// routine ends.
void TimedAuctionPanel::ScaleBanner(bool up) {
  if (bannerRunning_) StopCoroutine(bannerRoutine_);
  bannerRunning_ = true;
  bannerRoutine_ = StartCoroutine(ScaleTo(callBanner, up));
}

platform::engine::IEnumerator TimedAuctionPanel::BlockBidButton(bool tracked) {
  if (bidButton) bidButton->SetActive(false);
  co_await platform::engine::WaitForSecondsRealtime{1.0f};
  if (bidButton) bidButton->SetActive(true);
  if (tracked) blockRunning_ = false;
}

// A press between the start and the end of the auction does nothing.
void TimedAuctionPanel::OnMainButton() {
  if (!auction_) return;
  if (!auction_->IsStarted) {
    BeginAuction();
  } else if (auction_->IsFinished) {
    Close();
  }
}

void TimedAuctionPanel::BeginAuction() {
  if (music) music->Play();
  if (mainButton) mainButton->SetActive(false);
  // An intro still waiting would scale introElementC up again after it is shrunk below. Stopping
  // it can leave introElementB unshown, so that one is set to full size at once.
  if (introRunning_) {
    StopCoroutine(introRoutine_);
    introRunning_ = false;
  }
  ScaleNow(introElementB, 1.0f);
  if (resultButtons) resultButtons->SetActive(false);
  if (biddingControls) biddingControls->SetActive(true);
  auction_->Start();
  SetPlayerBid(openingPrice);
  ShowPlayerBid();
  if (!blockRunning_) {
    blockRunning_ = true;
    StartCoroutine(BlockBidButton(true));
  }
  StartCoroutine(ScaleTo(introElementC, false));
  // The banner keeps asking for a first bid until one comes (the calls count the silence after a
  // bid, so a banner shrunk here stayed away until then); the first bid shrinks it.
  ScaleBanner(true);
}

void TimedAuctionPanel::Update() {
  if (!auction_) return;
  // The auction runs in seconds of real time, whatever the game's time scale.
  auction_->Update(Time::unscaledDeltaTime());
  // Finish has set the sold state by the time the auction is over; going on would overwrite it
  // with a call state.
  if (auction_->IsFinished) return;
  const timed_auction_calls::Call call = timed_auction_calls::CallFor(
      auction_->TimeSinceLastBid(), auction_->Settings.MinDelay, auction_->Settings.ExtraDelay);
  goingState = auction_->IsStarted ? call.State : 0;
  if (auction_->IsStarted && call.State > 0) {
    // Exactly zero means fully shrunk, so the growth is not started again on each frame of a call
    // once the scale has left zero.
    if (callBanner && callBanner->localScale().x == 0.0f) ScaleBanner(true);
    const std::string text =
        call.State == 1 ? CampaignText(kFirstCallKey) : CampaignText(kSecondCallKey);
    if (callText) callText->SetText(text + std::string(static_cast<std::size_t>(call.Dots), '.'));
  }
  if (callAnimator) callAnimator->SetInteger(kCallParameter, goingState);
}

void TimedAuctionPanel::RaiseBid() {
  if (!auction_ || campaign_->Participants.empty()) return;
  SetPlayerBid(
      timed_auction_calls::RaisedBid(PlayerBid(), campaign_->Player().Money(), auction_->Settings));
  ShowPlayerBid();
}

void TimedAuctionPanel::LowerBid() {
  if (!auction_) return;
  const int32_t price = auction_->CurrentPrice();
  // The lowest useful bid is one step above the current price: at a price of 100 with a step of 10
  // the planned bid does not go below 110, whatever the rounding gives.
  const int64_t lowest = int64_t{price} + auction_->Settings.GetPriceStep(price);
  const int64_t lowered = auction_->RoundToBidLevel(PlayerBid() - 1);
  SetPlayerBid(static_cast<int32_t>(std::max(lowered, lowest)));
  ShowPlayerBid();
}

void TimedAuctionPanel::PlaceBid() {
  if (auction_ && auction_->IsStarted && !auction_->IsFinished) {
    auction_->BidForPlayer(PlayerBid());
  }
}

// Matches by name and returns the first such row, or null when there is none.
BidderRow* TimedAuctionPanel::RowOf(const simulation::Participant* participant) const {
  if (participant == nullptr) return nullptr;
  for (const Ref<BidderRow>& row : rows) {
    if (row && row->Name() == participant->Name) return row.get();
  }
  return nullptr;
}

// The name goes into texts that can hold markup, so it is escaped to show as plain characters.
std::string TimedAuctionPanel::NameOf(const simulation::Participant& participant) const {
  return RoundSummaryCard::EscapeMarkup(ParticipantRow::DisplayName(participant));
}

// Built from the raw Name, not the display name: prefix, name and suffix are simply joined.
std::string TimedAuctionPanel::SpeechKey(const simulation::Participant& participant,
                                         const char* suffix) const {
  return std::string(kSpeechPrefix) + participant.Name + suffix;
}

void TimedAuctionPanel::OnBidPlaced(const simulation::AuctionBidEventArgs& bid) {
  if (bid.Bidder == nullptr || bid.Bidder->Participant == nullptr) return;
  simulation::Participant& bidder = *bid.Bidder->Participant;
  // Runs after the player's own bids too: after a bid of 110 with a step of 10 and enough money,
  // 120 stands ready as the next one.
  SetPlayerBid(timed_auction_calls::BidAfter(bid.Price, PlayerBid(), campaign_->Player().Money(),
                                             auction_->Settings));
  ShowPlayerBid();
  std::string key = SpeechKey(bidder, kBidSuffix);
  if (Localization::IsLoaded() && !Localization::HasKey(key)) {
    platform::engine::Debug::LogWarning("TimedAuctionPanel: no text " + key);
    // The general line, as the end's lines have theirs: the key itself would show as a raw
    // "#campaign.auction.speech.<name>.bid" in the bubble.
    key = kGenericBidKey;
  }
  if (BidderRow* row = RowOf(&bidder)) {
    row->ShowSpeech(CampaignText(key, {"price", TimedMoney(bid.Price)}));
    row->SetAmount(static_cast<float>(bid.Price));
  }
  // One remark at a time: the other participants' bubbles are closed when someone new bids.
  for (const auto& state : auction_->Bidders) {
    if (!state || state->Participant == nullptr || state->Participant == &bidder ||
        state->Participant->IsOut) {
      continue;
    }
    if (BidderRow* row = RowOf(state->Participant)) row->HideSpeech();
  }
  StartCoroutine(BlockBidButton(false));
  const std::string name = NameOf(bidder);
  const std::string price = TimedMoney(bid.Price);
  if (logText) {
    const auto isPlayer = [this](const simulation::Participant* p) {
      return campaign_ && p == &campaign_->Player();
    };
    // lastBidder_ still holds the bidder before this one, and null means that this is the first
    // bid. It is replaced at the end of the method, since the log line names both.
    if (lastBidder_ == nullptr || lastBidder_->Participant == nullptr) {
      logText->SetText(CampaignText(isPlayer(&bidder) ? kFirstBidYouKey : kFirstBidKey,
                                    {"name", name, "price", price}));
    } else {
      const simulation::Participant& previous = *lastBidder_->Participant;
      // The player as bidder is tested first, so the outbid line appears when another participant
      // tops the player's bid.
      const char* key = isPlayer(&bidder)     ? kLaterBidYouKey
                        : isPlayer(&previous) ? kOutbidYouKey
                                              : kLaterBidKey;
      logText->SetText(
          CampaignText(key, {"name", name, "previous", NameOf(previous), "price", price}));
    }
  }
  ScaleBanner(false);
  lastBidder_ = bid.Bidder;
}

void TimedAuctionPanel::OnAuctionEnded() {
  if (mainButton) mainButton->SetActive(true);
  Finish();
}

void TimedAuctionPanel::Finish() {
  if (!auction_ || !auction_->IsFinished) return;
  if (music) music->Stop();
  if (callText) {
    // Three and four dots are the full counts CallFor gives for the first and second calls.
    callText->SetText(CampaignText(kFirstCallKey) + "..." + CampaignText(kSecondCallKey) + "...." +
                      CampaignText(kSoldKey));
  }
  goingState = 3;
  if (callAnimator) callAnimator->SetInteger(kCallParameter, 3);
  const simulation::AuctionBidderState* highest = auction_->HighestBid();
  // Stays null when nobody bid; each speaking row then takes a losing line and the result is
  // written with an empty name.
  const simulation::Participant* winner = highest != nullptr ? highest->Participant : nullptr;
  for (const Ref<BidderRow>& row : rows) {
    if (!row || row->Participant() == nullptr) continue;
    // The sale changed the money and the shares: every row shows them now, not after Back.
    row->RefreshFigures();
    // Rows of participants who are out were deactivated in CreateRows; their figures are refreshed
    // but they say nothing.
    if (!row->gameObject()->activeInHierarchy()) continue;
    // The computers speak; the player's own box does not take their lines.
    if (row->Participant() == &campaign_->Player()) {
      row->HideSpeech();
      continue;
    }
    const char* suffix =
        winner != nullptr && row->Name() == winner->Name ? kWinSuffix : kLoseSuffix;
    std::string key = SpeechKey(*row->Participant(), suffix);
    // Unlike a bid's line, this one also turns generic while no texts are loaded. A drawn 2 with
    // the winning suffix gives "campaign.auction.speech.any2.win".
    if (!Localization::IsLoaded() || !Localization::HasKey(key)) {
      key = std::string(kGenericSpeechPrefix) +
            std::to_string(platform::engine::Random::Range(1, 5)) + suffix;
    }
    row->ShowSpeech(CampaignText(key));
  }
  if (logText) {
    const bool mine = winner != nullptr && campaign_ && winner == &campaign_->Player();
    logText->SetText(CampaignText(
        mine ? kResultYouKey : kResultKey,
        {"name", winner != nullptr ? NameOf(*winner) : "", "share",
         std::to_string(auction_->Amount), "price", TimedMoney(auction_->CurrentPrice())}));
  }
  if (infoText) infoText->SetText(CampaignText(kEndedInfoKey));
  if (biddingControls) biddingControls->SetActive(false);
  if (resultButtons) resultButtons->SetActive(true);
}

void TimedAuctionPanel::Close() {
  // Nothing of this panel is used after the destroy request; the rest goes through the campaign
  // screen, which may be absent.
  platform::engine::Object::Destroy(Ref<platform::engine::Object>(gameObject()));
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->RaiseStateChanged();
    screen->ShowPanel(CampaignPanel::Kind::None);
  }
}

void TimedAuctionPanel::EnlargeInfoText() {
  if (infoText) infoText->transform()->SetLocalScale(hoverScale);
}

void TimedAuctionPanel::ResetInfoText() {
  if (infoText) infoText->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace frontend
