#pragma once

// AuctionBidders: the prices the computer participants plan to bid for a round's parcel. Each
// offers a share of its money that grows from BudgetShareFirst (the round before the first
// parcel worth points) to BudgetShareLast (the last round), plus a random part; a bidder far
// richer than all others together is capped near their sum; and before the last round is
// passed nobody bids for a parcel that would give it a majority. Float arithmetic, as the
// auctions work in floats.

#include <cstdint>
#include <utility>
#include <vector>

namespace simulation {

class Campaign;
class Participant;

struct LotAuctionBidderParameters {
  // Share of its money a bidder offers at progress 0 and at progress 1 (linear in the round,
  // not clamped).
  float BudgetShareFirst = 0.3f;
  float BudgetShareLast = 1.0f;
  // Upper bound of the random addition to the share.
  float BudgetShareSpread = 0.1f;
  // A bidder at least this many times (plus a draw) richer than all others together is capped
  // there.
  float CapFactor = 1.03f;
  float CapSpread = 0.02f;

  static LotAuctionBidderParameters CreateDefault() { return {}; }

  friend bool operator==(const LotAuctionBidderParameters&,
                         const LotAuctionBidderParameters&) = default;
};

class AuctionBidders {
 public:
  AuctionBidders() = delete;

  // One planned price per active computer participant, in participant order, for a parcel of
  // `shareAmount` points, drawn from a generator made from `seed`. Prices beyond the int range
  // saturate.
  static std::vector<std::pair<Participant*, int32_t>> PlanBids(
      const LotAuctionBidderParameters& parameters, const Campaign& campaign, uint64_t seed,
      float shareAmount);
};

}  // namespace simulation
