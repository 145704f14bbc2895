/*
 * Runs an ascending auction for one lot on a clock that Update advances. The constructor fixes
 * each computer bidder's limit and the opening price; Start then schedules the first computer bid.
 * Update places the pending bid when its time has come, through the same PlaceBid the player uses,
 * and each accepted bid schedules the next one. When no bid has followed the highest one for long
 * enough, Update awards the lot and raises Ended. The bids in Bidders are the shared state from
 * which price and leader are derived.
 */
#include "simulation/campaign/timed_auction.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"

namespace simulation {
namespace {

int32_t SaturateToInt32(int64_t v) { return campaign_conversions::SaturateToInt(v); }

base::LoggerPtr TimedAuctionLog() { return base::GetLogger("TimedAuction"); }

}  // namespace

AuctionSettings AuctionSettings::CreateDefault() {
  AuctionSettings s;
  s.MinDelay = 3.0f;
  s.ExtraDelay = 6.0f;
  s.BasePrice = 1000;
  s.Thresholds = {0, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
  s.Steps = {100, 200, 250, 500, 1000, 2500, 5000, 10000};
  return s;
}

bool AuctionSettings::AllNonNegative(std::span<const int32_t> values) {
  return std::ranges::all_of(values, [](int32_t v) { return v >= 0; });
}

// Steps must be above 0 because the loops in Ladder and PlaceBid climb by them and would not end
// on a step of 0.
bool AuctionSettings::IsValid() const {
  return MinDelay >= 0.0f && ExtraDelay >= 0.0f && BasePrice >= 0 && AllNonNegative(Thresholds) &&
         std::ranges::all_of(Steps, [](int32_t step) { return step > 0; });
}

// Expects ascending thresholds, as the search stops at the first one above the price. With the
// defaults, 6000 passes 0, 2000 and 5000 and gives a step of 250. A price below the first
// threshold gets the first step.
int32_t AuctionSettings::GetPriceStep(int32_t price) const {
  if (Steps.empty()) throw std::invalid_argument("the auction's price ladder has no steps");
  if (Thresholds.empty()) return Steps[0];
  int32_t step = Steps[0];
  for (std::size_t i = 0; i < Thresholds.size() && i < Steps.size(); ++i) {
    if (Thresholds[i] > price) break;
    step = Steps[i];
  }
  return step;
}

AuctionBidderSettings AuctionBidderSettings::CreateDefault() {
  AuctionBidderSettings s;
  // Jumps are tried in this order and the first to fire wins. Given headroom for both, a bidder
  // jumps 10 steps in 95% of cases, 5 steps in 4.75%, and otherwise raises by a single step.
  s.JumpSteps = {10, 5};
  s.JumpChances = {0.95f, 0.95f};
  s.DelayFactorMin = 0.05f;
  s.DelayFactorMax = 0.7f;
  return s;
}

// The lists must match in length because ScheduleNextBid reads both with one index.
bool AuctionBidderSettings::IsValid() const {
  return DelayFactorMin <= DelayFactorMax && JumpSteps.size() == JumpChances.size();
}

TimedAuction::TimedAuction(Campaign& campaign, AuctionSettings settings,
                           const LotAuctionBidderParameters& bidderParameters,
                           AuctionBidderSettings bidderSettings, int32_t amount, int32_t seed)
    : Amount(amount),
      Settings(std::move(settings)),
      BidderSettings(std::move(bidderSettings)),
      random_(LcgRandom::CreateFromInt(seed)),
      campaign_(campaign) {
  // Tests the members, since the parameters have been moved from by now.
  if (!Settings.IsValid()) {
    throw std::invalid_argument(
        "auction settings need non-negative delays, base price and thresholds and steps above 0");
  }
  if (!BidderSettings.IsValid()) {
    throw std::invalid_argument(
        "auction bidder settings need DelayFactorMin <= DelayFactorMax and one chance per jump");
  }
  // The planner gets the seed itself and not random_, so planning uses up none of the draws that
  // time the bids.
  const uint64_t seed64 = static_cast<uint64_t>(static_cast<int64_t>(seed));
  const auto plan =
      AuctionBidders::PlanBids(bidderParameters, campaign_, seed64, static_cast<float>(amount));

  const Participant* player = &campaign_.Player();
  for (const auto& participant : campaign_.Participants) {
    auto state = std::make_unique<AuctionBidderState>();
    state->Participant = participant.get();
    Bidders.push_back(std::move(state));
  }
  // Bidders owns the states; ComputerBidders and PlayerBidder point into them. The player and
  // participants who are out need no limit, but remain in Bidders.
  for (const auto& state : Bidders) {
    if (state->Participant == player || state->Participant->IsOut) continue;
    bool planned = false;
    for (const auto& [participant, price] : plan) {
      if (participant == state->Participant) {
        state->Limit = price;
        planned = true;
        break;
      }
    }
    if (!planned) {
      throw std::logic_error("the bid planner gave no price for " + state->Participant->Name);
    }
    ComputerBidders.push_back(state.get());
  }
  for (const auto& state : Bidders) {
    if (state->Participant == player) {
      PlayerBidder = state.get();
      break;
    }
  }

  TimedAuctionLog()->info("timed auction of {} share points with {} bidders", amount,
                          Bidders.size());

  const int64_t opening = campaign_.IsPastLastRound()
                              ? int64_t{Settings.BasePrice}
                              : int64_t{Settings.BasePrice} * int64_t{amount};
  int32_t richest = std::numeric_limits<int32_t>::min();
  for (const auto& participant : campaign_.Participants) {
    richest = std::max(richest, participant->Money());
  }
  // Caps the opening price at the highest rung the largest purse covers. With base price 1000 and
  // amount 5 the opening would be 5000; if the richest has 3250, the rungs from 0 reach 3200 and
  // that becomes the opening price.
  openingPrice_ = SaturateToInt32(std::min<int64_t>(opening, RoundToBidLevelFrom(richest)));
}

// Climbs from start to the highest rung not above amount: from 1000 with the default steps, 1250
// gives 1200. An amount below start still returns start.
int32_t TimedAuction::Ladder(int64_t start, int32_t amount) const {
  // 64-bit sums: a rung past the int range is never below amount, so the climb stops there.
  int64_t level = start;
  while (true) {
    const int64_t next = level + Settings.GetPriceStep(SaturateToInt32(level));
    if (next > amount) break;
    level = next;
  }
  return SaturateToInt32(level);
}

int32_t TimedAuction::RoundToBidLevel(int32_t amount) const {
  return Ladder(openingPrice_, amount);
}

// Counts rungs from 0 and not from the opening price, which the constructor is still computing
// when it calls this.
int32_t TimedAuction::RoundToBidLevelFrom(int32_t amount) const { return Ladder(0, amount); }

int32_t TimedAuction::CurrentPrice() const {
  // Bids are never negative: 0 is the price before the first bid.
  int32_t price = 0;
  for (const auto& state : Bidders) price = std::max(price, state->Bid);
  return price;
}

// Null until someone has bid. On equal bids the earlier entry in Bidders wins.
AuctionBidderState* TimedAuction::HighestBid() const {
  AuctionBidderState* best = nullptr;
  for (const auto& state : Bidders) {
    if (state->Bid > 0 && (best == nullptr || state->Bid > best->Bid)) best = state.get();
  }
  return best;
}

void TimedAuction::Start() {
  IsStarted = true;
  ScheduleNextBid();
}

// Draws, in order: the first bidder to look at (one NextInt), then for the bidder scheduled
// the delay factor (one Range) and one Range per jump rule whose headroom test passes, until a
// jump fires.
void TimedAuction::ScheduleNextBid() {
  const int32_t n = static_cast<int32_t>(ComputerBidders.size());
  const int32_t first = random_.NextInt(0.0f, static_cast<float>(n - 1));
  NextBidTime = NoBidTime;
  PendingBidder = nullptr;
  const int32_t price = CurrentPrice();
  const AuctionBidderState* highest = HighestBid();
  for (int32_t i = 0; i < n; ++i) {
    // first is drawn from 0 to n - 1; the modulus keeps a stray draw inside the list.
    const int32_t index = static_cast<int32_t>((int64_t{first} + i) % n + n) % n;
    AuctionBidderState* s = ComputerBidders[static_cast<std::size_t>(index)];
    // The leader is passed over so that it does not outbid itself.
    if (s == highest || s->Participant->IsOut) continue;
    const int64_t headroom = int64_t{s->Limit} - price;
    const int32_t step = Settings.GetPriceStep(price);
    // Before the first bid a bidder is scheduled even when its limit leaves no room for a step.
    if (headroom < step && !OpeningPhase) continue;

    PendingBidder = s;
    const float r = random_.Range(BidderSettings.DelayFactorMin, BidderSettings.DelayFactorMax);
    // With the defaults the bid falls 3.3 to 7.2 after the current clock, inside the 9 that Update
    // waits before closing, so a bidder still willing to raise gets its turn first.
    NextBidTime = (Clock + Settings.MinDelay) + Settings.ExtraDelay * r;
    bool jumped = false;
    for (std::size_t j = 0; j < BidderSettings.JumpSteps.size(); ++j) {
      const int64_t jump = int64_t{BidderSettings.JumpSteps[j]} * step;
      // A jump beyond the limit is skipped without a draw. At price 1000 with limit 1700 the step
      // is 100: the jump of 1000 is skipped, while the jump of 500 is drawn for and would plan a
      // bid of 1500.
      if (headroom < jump) continue;
      const float c = random_.Range(0.0f, 1.0f);
      if (c < BidderSettings.JumpChances[j]) {
        s->PlannedBid = SaturateToInt32(price + jump);
        jumped = true;
        break;
      }
    }
    if (!jumped) s->PlannedBid = SaturateToInt32(int64_t{price} + step);
    // Replaces the random delay by the fixed minimum, but the delay factor has been drawn all the
    // same, which keeps the draw order.
    if (OpeningPhase) NextBidTime = Clock + Settings.MinDelay;
    break;
  }
  if (PendingBidder != nullptr) {
    TimedAuctionLog()->info("{} bids {} at {} (now {})", PendingBidder->Participant->Name,
                            PendingBidder->PlannedBid, NextBidTime, Clock);
  }
}

// Refusals return without changing any bid or the schedule; a caller learns of success through
// BidPlaced.
void TimedAuction::PlaceBid(std::string_view bidderName, int32_t amount) {
  if (!IsStarted || IsFinished) return;
  const AuctionBidderState* highest = HighestBid();
  if (highest != nullptr && highest->Participant->Name == bidderName) {
    TimedAuctionLog()->info("{} holds the highest bid already", bidderName);
    return;
  }
  if (CurrentPrice() >= amount) return;
  // Rounds the amount up to a rung, counted from the opening price: with an opening of 1000, a bid
  // of 1250 becomes 1300 and a bid of 100 becomes 1000.
  int64_t level = openingPrice_;
  while (level < amount) level += Settings.GetPriceStep(SaturateToInt32(level));
  AuctionBidderState* s = nullptr;
  for (const auto& state : Bidders) {
    if (state->Participant->Name == bidderName) {
      s = state.get();
      break;
    }
  }
  if (s == nullptr) {
    throw std::invalid_argument("no bidder of the auction is named " + std::string(bidderName));
  }
  // Compares the rounded level, not the amount asked for: 1280 in money does not cover a bid of
  // 1250 that rounds to 1300. Passing this test also means the level fits the cast below.
  if (level > s->Participant->Money()) return;
  s->Bid = static_cast<int32_t>(level);
  // Cleared before scheduling, so that the next bidder must have headroom and gets a random delay.
  OpeningPhase = false;
  LastBidTime = Clock;
  ScheduleNextBid();
  // Raised last, so subscribers see the new bid and the next one already scheduled.
  BidPlaced.RaiseWith(this, [&] { return AuctionBidEventArgs{s, s->Bid}; });
}

// Needs the player among the campaign's participants, as PlayerBidder is dereferenced here.
void TimedAuction::BidForPlayer(int32_t amount) {
  TimedAuctionLog()->info("the player {} bids {}", PlayerBidder->Participant->Name, amount);
  PlaceBid(PlayerBidder->Participant->Name, amount);
}

void TimedAuction::Update(float dt) {
  if (!IsStarted || IsFinished) return;
  Clock += dt;
  if (Clock > NextBidTime && PendingBidder != nullptr) {
    // PlaceBid may schedule the next bid itself; this schedule replaces it with new draws.
    const std::string name = PendingBidder->Participant->Name;
    PlaceBid(name, PendingBidder->PlannedBid);
    ScheduleNextBid();
  }
  AuctionBidderState* highest = HighestBid();
  // Until the first bid the quiet period keeps restarting, so an auction without bids stays open.
  if (highest == nullptr) LastBidTime = Clock;
  if (Clock - LastBidTime > Settings.ExtraDelay + Settings.MinDelay && highest != nullptr) {
    // Set before the award and the event, so that a bid placed from a handler is refused.
    IsFinished = true;
    const int32_t price = CurrentPrice();
    campaign_.AwardLot(*highest->Participant, price);
    Ended.RaiseWith(this, [&] { return AuctionBidEventArgs{highest, price}; });
  }
}

}  // namespace simulation
