/*
 * Runs a falling-price sale: the constructor fixes the start price and the planned bids, Start
 * opens the sale, and each Tick lowers CurrentBid and offers it to the plan. Planned buyers and
 * the player both go through Award, which alone decides whether a sale happens. IsStarted and
 * IsClosed guard the calls, so ticks before the start or after the sale do nothing.
 */
#include "simulation/campaign/lot_auction.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/core/wrapping.h"

namespace simulation {
namespace {

using campaign_conversions::SaturateToInt;
// The start price multiplies money by a float factor: values beyond the int range saturate.
using campaign_conversions::TruncateToInt;

// Rounding up keeps the price at 1 or more until the curve reaches 0: from 12000, tick 1199 of
// 1200 still costs 1.
int32_t CeilSaturating(double v) { return TruncateToInt(std::ceil(v)); }

}  // namespace

LotAuction::LotAuction(LotAuctionDefinition definition,
                       const LotAuctionBidderParameters& bidderParameters, Campaign& campaign,
                       Participant& player, uint64_t seed)
    : Definition(definition), campaign_(campaign), player_(player) {
  Amount = campaign_.GetCurrentRoundValue();
  if (Amount == 0) {
    base::GetLogger("LotAuction")
        ->warn("the parcel of round {} has no share points", campaign_.Round);
  }
  const int64_t parcelPrice = int64_t{Amount} * int64_t{Definition.UnitPrice};
  BasePrice = SaturateToInt(parcelPrice);
  for (const auto& participant : campaign_.Participants) {
    const float scaled = static_cast<float>(participant->Money()) * Definition.StartFactor;
    BasePrice = std::max(BasePrice, TruncateToInt(scaled));
  }
  // For example, 10200 at a granularity of 4000 is 2.55 units, raised to 3, which gives 12000.
  const float units = std::ceil(static_cast<float>(BasePrice) / Definition.PriceGranularity);
  BasePrice =
      TruncateToInt(static_cast<double>(units) * static_cast<double>(Definition.PriceGranularity));
  CurrentBid = BasePrice;
  for (const auto& participant : campaign_.Participants) {
    if (!participant->IsOut) Bidders.push_back(participant.get());
  }
  for (const auto& [participant, price] :
       AuctionBidders::PlanBids(bidderParameters, campaign_, seed, static_cast<float>(Amount))) {
    Plan.emplace_back(participant, price);
  }
}

void LotAuction::Start() {
  if (IsStarted || IsClosed) return;
  IsStarted = true;
  Started.RaiseWith(this, [] { return LotAuctionEventArgs{}; });
}

void LotAuction::Tick() {
  if (!IsStarted) return;
  Ticks = WrapAdd32(Ticks, 1);
  // Ticks is at least 1 on the first pass, so a duration of 0 gives infinity, clamped to 1, and
  // the price is 0 at once.
  const float t = std::clamp(
      static_cast<float>(Ticks) / static_cast<float>(Definition.DurationTicks), 0.0f, 1.0f);
  const double rest = 1.0 - static_cast<double>(t);
  CurrentBid = CeilSaturating(rest * rest * static_cast<double>(BasePrice));
  // A buyer who cannot pay is passed over and tried again next tick; after a sale, Award ignores
  // the rest of the plan.
  for (const auto& [participant, planned] : Plan) {
    if (CurrentBid < planned) Award(*participant);
  }
}

void LotAuction::Award(Participant& participant) {
  if (Winner != nullptr || !IsStarted || IsClosed) return;
  if (participant.Money() < CurrentBid) return;
  Winner = &participant;
  // The auction is closed before money moves and Sold is raised, so a handler that calls back in
  // cannot sell twice.
  IsStarted = false;
  IsClosed = true;
  campaign_.AwardLot(participant, CurrentBid);
  Sold.RaiseWith(this, [&] { return LotAuctionEventArgs{&participant}; });
}

}  // namespace simulation
