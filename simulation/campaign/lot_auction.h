#pragma once

// LotAuction: the falling-price auction of a round's parcel (the round's share points). The
// price starts above what any participant can pay and falls tick by tick along a quadratic curve
// to 0 over DurationTicks; the first participant who accepts the current price and can pay it
// wins, pays through Campaign::AwardLot and gains the share points. The player accepts through
// the front end (AwardToPlayer); every computer participant accepts as soon as the price falls
// below the price the bid planner gave it. The front end calls Tick once per auction tick.
//
//   LotAuction auction(LotAuctionDefinition::CreateDefault(),
//                      LotAuctionBidderParameters::CreateDefault(), campaign, campaign.Player(),
//                      seed);
//   auction.Start();
//   every tick: auction.Tick();   on the player's accept: auction.AwardToPlayer();

#include <cstdint>
#include <utility>
#include <vector>

#include "simulation/campaign/auction_bidders.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/event.h"

namespace simulation {

struct LotAuctionDefinition {
  // Price per share point of the parcel.
  int32_t UnitPrice = 0;
  // The start price is at least this factor times the richest participant's money.
  float StartFactor = 0.0f;
  // The start price is rounded up to a multiple of this.
  float PriceGranularity = 0.0f;
  // Ticks from the start price down to 0.
  int32_t DurationTicks = 1200;

  // 1000 per share point, 1.02, 4000, 1200 ticks.
  static LotAuctionDefinition CreateDefault() { return {1000, 1.02f, 4000.0f, 1200}; }
};

struct LotAuctionEventArgs {
  // Null for Started, the buyer for Sold.
  Participant* Winner = nullptr;
};

class LotAuction {
 public:
  // Sets the start price from the parcel and the participants' money and plans the computer
  // participants' prices from the seed (the auction itself draws nothing). A parcel of 0 share
  // points only gets a warning line. Prices beyond the int range saturate.
  LotAuction(LotAuctionDefinition definition, const LotAuctionBidderParameters& bidderParameters,
             Campaign& campaign, Participant& player, uint64_t seed);
  LotAuction(const LotAuction&) = delete;
  LotAuction& operator=(const LotAuction&) = delete;

  // Once, and only while open.
  void Start();
  // Lowers the price, then lets every planned price above it buy, in the plan's order.
  void Tick();
  // Sells to the participant at the current price when the auction is running, has no winner
  // and the participant can pay; otherwise nothing.
  void Award(Participant& participant);
  void AwardToPlayer() { Award(player_); }

  bool IsStarted = false;
  bool IsClosed = false;
  int32_t Amount = 0;
  int32_t BasePrice = 0;
  int32_t CurrentBid = 0;
  Participant* Winner = nullptr;
  int32_t Ticks = 0;
  // Each computer participant's planned price, in the planner's order.
  std::vector<std::pair<Participant*, int32_t>> Plan;
  // The participants not out, in campaign order.
  std::vector<Participant*> Bidders;
  const LotAuctionDefinition Definition;

  Event<LotAuctionEventArgs> Started;
  Event<LotAuctionEventArgs> Sold;

 private:
  Campaign& campaign_;
  Participant& player_;
};

}  // namespace simulation
