/*
 * Turns the money and shares of a round into one whole-number price per computer participant still
 * in. The prices pass through three steps on one float list: a part of the bidder's own money, a
 * cap taken from what the others hold, and 0 where the parcel would bring 51 points. One seeded
 * generator serves the first two steps, so the order of its draws is part of the result.
 */
#include "simulation/campaign/auction_bidders.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/logging.h"
#include "simulation/campaign/campaign.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/math_util.h"

namespace simulation {

std::vector<std::pair<Participant*, int32_t>> AuctionBidders::PlanBids(
    const LotAuctionBidderParameters& p, const Campaign& campaign, uint64_t seed,
    float shareAmount) {
  const Participant* player = &campaign.Player();
  std::vector<Participant*> active;
  for (const auto& participant : campaign.Participants) {
    if (!participant->IsOut) active.push_back(participant.get());
  }
  LcgRandom rng = LcgRandom::Create(seed);
  std::vector<Participant*> bidders;
  for (Participant* participant : active) {
    if (participant != player) bidders.push_back(participant);
  }
  std::vector<float> bids(bidders.size(), 0.0f);

  // A sold parcel is worth 0, so this start moves on as parcels are sold. Round 1 of 10 with first
  // = 0 gives progress 0.1 and, with the default parameters, a share of 0.3 + 0.1 * 0.7 = 0.37
  // before the random part.
  int32_t first = -1;
  for (std::size_t i = 0; i < campaign.RoundValues.size(); ++i) {
    if (campaign.RoundValues[i] > 0) {
      first = static_cast<int32_t>(i);
      break;
    }
  }
  const float count = static_cast<float>(campaign.RoundValues.size());
  const float share =
      MathUtil::LerpFloat(p.BudgetShareFirst, p.BudgetShareLast,
                          MathUtil::InverseLerpFloat(static_cast<float>(campaign.Round),
                                                     static_cast<float>(first), count));
  for (std::size_t i = 0; i < bidders.size(); ++i) {
    bids[i] = MathUtil::ClampFloat(share + rng.NextFloat(p.BudgetShareSpread), 0.0f, 1.0f) *
              static_cast<float>(bidders[i]->Money());
  }
  for (std::size_t i = 0; i < bidders.size(); ++i) {
    int64_t others = 0;
    for (const Participant* participant : active) {
      if (participant != bidders[i]) others += participant->Money();
    }
    // Each bidder takes a cap draw even when no cap applies, so later draws do not depend on
    // anyone's money. With 1000 held by the others and a draw of 0.01 the cap is 1040: a bid of
    // 2000 out of 5000 drops to 1040, while a bidder with 1030 is left alone.
    const float cap = (p.CapFactor + rng.NextFloat(p.CapSpread)) * static_cast<float>(others);
    // Against others who together hold nothing (or owe), a cap of 0 or less would be a plan
    // that never buys: the bidder with the money would leave the parcel unsold or to a player
    // without money at price 0. It plans 1 instead, and buys once the price reaches 0.
    if (cap <= static_cast<float>(bidders[i]->Money())) {
      bids[i] = std::min(std::max(cap, 1.0f), bids[i]);
    }
  }
  if (!campaign.IsPastLastRound()) {
    for (std::size_t i = 0; i < bidders.size(); ++i) {
      if (static_cast<float>(bidders[i]->Share) + shareAmount >= 51.0f) bids[i] = 0.0f;
    }
  }
  std::vector<std::pair<Participant*, int32_t>> result;
  result.reserve(bidders.size());
  for (std::size_t i = 0; i < bidders.size(); ++i) {
    base::GetLogger("AuctionBidders")->info("{} plans to bid {}", bidders[i]->Name, bids[i]);
    result.emplace_back(bidders[i], MathUtil::FloorToInt(bids[i]));
  }
  return result;
}

}  // namespace simulation
