#pragma once

// TimedAuction: the ascending auction of a round's parcel, run in seconds of real time. The
// front end starts it, feeds the elapsed seconds into Update every frame and places the
// player's bids; the computer participants bid by themselves, one scheduled bid at a time after
// a random delay, up to the limit the bid planner gives each of them. Bids climb a price ladder
// from the opening price. When no bid has come for longer than MinDelay + ExtraDelay, the
// highest bidder pays its bid through Campaign::AwardLot and the auction ends. While nobody has
// bid it cannot end. Bidders are named by their participant's Name.
//
//   TimedAuction auction(campaign, AuctionSettings::CreateDefault(),
//                        LotAuctionBidderParameters::CreateDefault(),
//                        AuctionBidderSettings::CreateDefault(), campaign.GetCurrentRoundValue(),
//                        seed);
//   auction.Start();
//   every frame: auction.Update(dt);   on the player's bid: auction.BidForPlayer(amount);

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/campaign/auction_bidders.h"
#include "simulation/campaign/campaign.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/event.h"

namespace simulation {

// The price ladder and the computer bidders' delays.
struct AuctionSettings {
  // Seconds before a computer bid, at least.
  float MinDelay = 0.0f;
  // Seconds, times a random factor, added to MinDelay.
  float ExtraDelay = 0.0f;
  // Opening price per share point.
  int32_t BasePrice = 0;
  // Ascending thresholds; from each one on, the price rises by the matching step.
  std::vector<int32_t> Thresholds;
  std::vector<int32_t> Steps;

  // Delays 3 and 6 seconds, 1000 per share point, and the ladder: steps of 100 below 2000, 200
  // from 2000, 250 from 5000, 500 from 10000, 1000 from 20000, 2500 from 50000, 5000 from
  // 100000 and 10000 from 200000, so that every rung is a round figure and a bid rises by about
  // one to five percent of the price.
  static AuctionSettings CreateDefault();
  // Delays and base price not negative, no negative threshold, and every step above 0: a step
  // of 0 would leave the ladder, and a computer bidder's planned bid, where they are.
  bool IsValid() const;
  static bool AllNonNegative(std::span<const int32_t> values);
  // The step of the last threshold not above the price; Steps[0] below the first threshold or
  // without thresholds. Throws std::invalid_argument when Steps is empty.
  int32_t GetPriceStep(int32_t price) const;
};

struct AuctionBidderSettings {
  // Sizes of jump bids, in price steps, tried in order, with the chance of each.
  std::vector<int32_t> JumpSteps;
  std::vector<float> JumpChances;
  // Range of the random factor of ExtraDelay.
  float DelayFactorMin = 0.0f;
  float DelayFactorMax = 0.0f;

  // Jumps of 10 and 5 steps, each with chance 0.95; delay factors 0.05 to 0.7.
  static AuctionBidderSettings CreateDefault();
  bool IsValid() const;
};

// One participant's standing in the auction.
struct AuctionBidderState {
  simulation::Participant* Participant = nullptr;
  // The standing bid; 0 = none.
  int32_t Bid = 0;
  // The bid a computer bidder places when its time comes.
  int32_t PlannedBid = 0;
  // The highest price a computer bidder bids; 0 for the player.
  int32_t Limit = 0;
};

struct AuctionBidEventArgs {
  AuctionBidderState* Bidder = nullptr;
  int32_t Price = 0;
};

class TimedAuction {
 public:
  // NextBidTime while no computer bid is scheduled.
  static constexpr float NoBidTime = 999999.0f;

  // Plans the computer bidders' limits from the seed and sets the opening price: BasePrice per
  // share point (BasePrice alone past the last round), at most the highest rung from 0 that the
  // richest participant can pay. Throws std::invalid_argument for invalid settings or bidder
  // settings, and std::logic_error for a computer participant the planner gave no price.
  TimedAuction(Campaign& campaign, AuctionSettings settings,
               const LotAuctionBidderParameters& bidderParameters,
               AuctionBidderSettings bidderSettings, int32_t amount, int32_t seed);
  TimedAuction(const TimedAuction&) = delete;
  TimedAuction& operator=(const TimedAuction&) = delete;

  // Starts the clock; the first computer bid comes MinDelay seconds later.
  void Start();
  // Advances the clock by dt seconds: places a due computer bid, and ends the auction after
  // the silence. Nothing before Start or after the end.
  void Update(float dt);
  // A bid of at least amount, raised to the first rung at or above it. Ignored before the start
  // and after the end, by the current highest bidder, at or below the current price, and above
  // the bidder's money. Throws std::invalid_argument for a name no bidder has.
  void PlaceBid(std::string_view bidderName, int32_t amount);
  void BidForPlayer(int32_t amount);
  // Chooses the next computer bidder, its time and its bid (see the .cpp for the draws).
  void ScheduleNextBid();

  // The largest standing bid, 0 when nobody has bid.
  int32_t CurrentPrice() const;
  // The state with the largest positive bid (the earliest on a tie), or null.
  AuctionBidderState* HighestBid() const;
  float TimeSinceLastBid() const { return Clock - LastBidTime; }
  int32_t OpeningPrice() const { return openingPrice_; }
  // The highest rung from the opening price (from 0) not above amount; at least the start.
  int32_t RoundToBidLevel(int32_t amount) const;
  int32_t RoundToBidLevelFrom(int32_t amount) const;

  // One state per campaign participant, in campaign order; the states stay where they are.
  std::vector<std::unique_ptr<AuctionBidderState>> Bidders;
  // The bidders that are neither the player nor out, in the same order.
  std::vector<AuctionBidderState*> ComputerBidders;
  AuctionBidderState* PlayerBidder = nullptr;
  float Clock = 0.0f;
  // Clock at the last bid; kept equal to Clock while nobody has bid.
  float LastBidTime = 0.0f;
  bool IsStarted = false;
  bool IsFinished = false;
  AuctionBidderState* PendingBidder = nullptr;
  float NextBidTime = NoBidTime;
  // Until the first bid.
  bool OpeningPhase = true;
  int32_t Amount = 0;
  const AuctionSettings Settings;
  const AuctionBidderSettings BidderSettings;

  Event<AuctionBidEventArgs> BidPlaced;
  Event<AuctionBidEventArgs> Ended;

 private:
  int32_t Ladder(int64_t start, int32_t amount) const;

  LcgRandom random_;
  Campaign& campaign_;
  int32_t openingPrice_ = 0;
};

}  // namespace simulation
