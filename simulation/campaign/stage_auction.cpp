/*
 * Runs an auction in which the campaign's remaining participants bid for the open levels of the
 * current stage until each holds one. The constructor collects levels and bidders, Start opens the
 * first turn, and PlaceBid, called directly or through PlayComputerTurn, moves a level to its new
 * holder and passes the turn on. When no bidder is left without a level, Settle takes the money
 * and records the owners. Bidders and HeldLevels are parallel lists: a slot number means the same
 * participant in both, and a null held level means that bidder still has to bid.
 * AssignNearestLevels hands out levels without bidding.
 */
#include "simulation/campaign/stage_auction.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/model/math_util.h"

namespace simulation {
namespace {

base::LoggerPtr Log() { return base::GetLogger("StageAuction"); }

StageAuctionEmptyArgs Empty() { return {}; }

}  // namespace

StageAuctionSettings StageAuctionSettings::CreateDefault() {
  StageAuctionSettings s;
  s.BasePrice = 2000;
  // Each threshold pairs with the step at the same index. The ladder starts 2000, 2500, 3000,
  // climbs by 1000 from 5500 and by 1500 from 11500.
  s.Thresholds = {0, 5500, 11500};
  s.Steps = {500, 1000, 1500};
  return s;
}

bool StageAuctionSettings::IsValid() const {
  // The answer is kept after the first call, so the settings have to be complete before anything
  // asks for a bid level.
  if (!validity_.has_value()) {
    // all_of holds for an empty list, hence the separate check that there are steps. Positive
    // steps are what make the ladder rise and the loop in BidLevelBelow end.
    validity_ = std::ranges::all_of(Steps, [](int32_t step) { return step > 0; }) &&
                BasePrice > 0 && !Thresholds.empty() && !Steps.empty();
  }
  return *validity_;
}

int32_t StageAuctionSettings::NextBidLevel(int32_t price) const {
  if (!IsValid()) throw std::logic_error("the stage auction's price ladder is not valid");
  // Price 0 stands for a level without a bid, whose first bid is the base price.
  if (price == 0) return BasePrice;
  std::optional<int32_t> largest;
  for (const int32_t threshold : Thresholds) {
    // The thresholds need not be sorted, as the whole list is searched for the largest one not
    // above the price. With the defaults, 5499 still uses threshold 0 and goes to 5999, while 5500
    // uses its own and goes to 6500.
    if (threshold <= price && (!largest.has_value() || threshold > *largest)) largest = threshold;
  }
  if (!largest.has_value()) {
    throw std::logic_error("no threshold of the stage auction's ladder lies below the price " +
                           std::to_string(price));
  }
  const auto first = std::ranges::find(Thresholds, *largest);
  const std::size_t index = static_cast<std::size_t>(first - Thresholds.begin());
  // Added in 64 bits so that a price near the int limit saturates instead of overflowing. at()
  // throws if the threshold has no matching step.
  const int64_t next = int64_t{price} + Steps.at(index);
  return static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

int32_t StageAuctionSettings::BidLevelBelow(int32_t amount) const {
  int32_t level = BasePrice;
  while (true) {
    // Climbs from the base price while the next rung stays under the amount. With the defaults,
    // 3000 gives 2500, because the rung after it is no longer below 3000. An amount at or under
    // the base price gives the base price.
    const int32_t next = NextBidLevel(level);
    // A saturated rung no longer rises.
    if (next >= amount || next == level) return level;
    level = next;
  }
}

// The auction keeps references to the campaign and the player and pointers to levels, participants
// and the stage, so these must outlive it and the campaign's level list must not be reallocated
// meanwhile.
StageAuction::StageAuction(StageAuctionSettings settings, StageAuctionBidderSettings bidderSettings,
                           Campaign& campaign, Participant& player, int32_t seed)
    : Settings(std::move(settings)),
      BidderSettings(bidderSettings),
      random_(LcgRandom::CreateFromInt(seed)),
      campaign_(campaign),
      player_(player) {
  StageKey = campaign_.GetCurrentStageKey();
  Log()->info("stage auction of stage {}", StageKey);
  // Without a stage the lists stay empty and Stage stays null, which makes CanPlayerJoin answer
  // false.
  if (StageKey.empty()) {
    NoStage.RaiseWith(this, &Empty);
    return;
  }
  for (CampaignLevel& level : campaign_.Levels) {
    if (level.StageKey != StageKey) continue;
    // Every level of the stage is listed here, then again as played or open, depending on whether
    // it has a completed round.
    StageLevels.push_back(&level);
    (level.CompletedRound.has_value() ? PlayedLevels : OpenLevels).push_back(&level);
  }
  if (StageLevels.empty()) {
    throw std::logic_error("no level of the campaign belongs to the stage " + StageKey);
  }
  for (const simulation::Stage& stage : campaign_.Def().Stages) {
    if (stage.Key == StageLevels.front()->StageKey) {
      Stage = &stage;
      break;
    }
  }
  if (Stage == nullptr) {
    throw std::logic_error("the campaign definition has no stage " + StageKey);
  }
  for (const auto& participant : campaign_.Participants) {
    if (!participant->IsOut) Bidders.push_back(participant.get());
  }
  // The poorest first, and bidders with equal money in campaign order. (An exchange of every
  // pair that is out of order, i against j for all i and j, sorts by money too but can swap two
  // equally rich bidders, and so who bids first.)
  std::ranges::stable_sort(
      Bidders, [](const Participant* a, const Participant* b) { return a->Money() < b->Money(); });
  HeldLevels.assign(Bidders.size(), nullptr);
}

std::unique_ptr<StageAuction> StageAuction::Create(StageAuctionSettings settings,
                                                   StageAuctionBidderSettings bidderSettings,
                                                   Campaign& campaign, Participant& player,
                                                   int32_t seed) {
  return std::make_unique<StageAuction>(std::move(settings), bidderSettings, campaign, player,
                                        seed);
}

bool StageAuction::CanPlayerJoin() const {
  return Stage != nullptr && player_.Money() >= Settings.BasePrice;
}

bool StageAuction::Start() {
  // Every bidder must end up holding its own level: with fewer open levels than bidders the
  // bids would take them from one another for ever, and with none there is nothing to bid on.
  if (OpenLevels.size() < Bidders.size()) {
    Log()->info("stage {} has {} open levels for {} bidders: no auction this round", StageKey,
                OpenLevels.size(), Bidders.size());
    NoStage.RaiseWith(this, &Empty);
    return false;
  }
  if (player_.Money() < Settings.BasePrice && !IgnorePlayerMoney) {
    PlayerCannotAfford.RaiseWith(this, &Empty);
  }
  // Also stops a start without a stage, which the money check above does not cover.
  if (!IgnorePlayerMoney && !CanPlayerJoin()) return false;
  // Set before the event, so handlers already see the first, poorest bidder as the current one. A
  // negative value means that no turn is running.
  CurrentBidder = 0;
  Started.RaiseWith(this, &Empty);
  return true;
}

Participant* StageAuction::CurrentBidderParticipant() const {
  if (CurrentBidder < 0 || static_cast<std::size_t>(CurrentBidder) >= Bidders.size()) {
    return nullptr;
  }
  return Bidders[static_cast<std::size_t>(CurrentBidder)];
}

bool StageAuction::IsCurrentBidder(const Participant& participant) const {
  return CurrentBidderParticipant() == &participant;
}

bool StageAuction::IsComputerTurn() const {
  const Participant* current = CurrentBidderParticipant();
  return current != nullptr && current != &player_;
}

int32_t StageAuction::SlotOf(const Participant& participant) const {
  for (std::size_t i = 0; i < Bidders.size(); ++i) {
    if (Bidders[i] == &participant) return static_cast<int32_t>(i);
  }
  return -1;
}

Participant* StageAuction::HolderOf(const CampaignLevel* level) const {
  for (std::size_t i = 0; i < HeldLevels.size(); ++i) {
    // Empty slots hold null, so without the null test a null level would match the first bidder
    // without a level.
    if (HeldLevels[i] == level && level != nullptr) return Bidders[i];
  }
  return nullptr;
}

int32_t StageAuction::NextBidFor(const CampaignLevel* level) const {
  if (level == nullptr) throw std::invalid_argument("level: a bid needs a level");
  return Settings.NextBidLevel(level->Price);
}

bool StageAuction::IsOpen(const CampaignLevel* level) const {
  // Compares addresses: a copy of an open level does not count as open.
  return std::ranges::find(OpenLevels, level) != OpenLevels.end();
}

bool StageAuction::PlaceBid(CampaignLevel* level, Participant& participant) {
  // Checked before the bid is worked out, so a call out of turn returns false even with a null
  // level; in turn, a null level throws.
  if (CurrentBidder < 0 || IsFinished || !IsCurrentBidder(participant)) return false;
  const int32_t bid = NextBidFor(level);
  if (!IsOpen(level)) {
    Log()->warn("{} bids on level {}, which is not open in stage {}", participant.Name,
                level->Number, StageKey);
    return false;
  }
  // The campaign's player is the one bidder held to its money here; for the others, lack of money
  // merely changes the score in ScoreOpenLevels.
  if (!IgnorePlayerMoney && &participant == &campaign_.Player() && bid > participant.Money()) {
    Log()->warn("{} cannot pay {} for level {} with {}", participant.Name, bid, level->Number,
                participant.Money());
    return false;
  }
  Participant* previous = nullptr;
  // The outbid holder's slot is emptied before the new one is filled, so a level is never in two
  // slots, and the outbid bidder gets another turn.
  for (std::size_t i = 0; i < HeldLevels.size(); ++i) {
    if (HeldLevels[i] == level) {
      previous = Bidders[i];
      HeldLevels[i] = nullptr;
    }
  }
  // SlotOf cannot give -1 here, because the turn check has already found the participant among the
  // bidders.
  HeldLevels[static_cast<std::size_t>(SlotOf(participant))] = level;
  level->Price = bid;
  // Raised before the turn moves on, so handlers still find this bidder as the current one.
  BidPlaced.RaiseWith(this, [&] {
    return StageAuctionEventArgs{previous, &participant, level, bid};
  });
  AdvanceTurn();
  return true;
}

void StageAuction::AdvanceTurn() {
  if (CurrentBidder < 0 || IsFinished) return;
  const int32_t n = static_cast<int32_t>(Bidders.size());
  // Looks at the other n - 1 slots in turn order and stops at the first without a level. With
  // three bidders, if slot 1 outbids slot 0, slot 2 bids next if it holds nothing, and then slot 0
  // again. A lone bidder skips the loop and finishes with its first bid.
  for (int32_t moves = 0; moves < n - 1; ++moves) {
    CurrentBidder = (CurrentBidder + 1) % n;
    if (HeldLevels[static_cast<std::size_t>(CurrentBidder)] == nullptr) return;
  }
  if (HeldLevels[static_cast<std::size_t>(CurrentBidder)] != nullptr) {
    IsFinished = true;
    Settle();
  }
}

// Needs a level in every slot. Money is taken here and not when bidding, so an outbid participant
// pays nothing for the lost bid.
void StageAuction::Settle() {
  for (std::size_t i = 0; i < Bidders.size(); ++i) {
    Participant& bidder = *Bidders[i];
    CampaignLevel& level = *HeldLevels[i];
    bidder.LevelIndex = level.Number;
    bidder.SetMoney(campaign_conversions::SaturateToInt(int64_t{bidder.Money()} - level.Price));
    level.OwnerName = bidder.Name;
  }
  Finished.RaiseWith(this, &Empty);
  campaign_.PlanOpponents();
}

std::vector<float> StageAuction::ScoreOpenLevels(const Participant& bidder) {
  std::vector<float> score(OpenLevels.size(), 0.0f);
  // The fraction grows with the round up to FractionMax; FractionMin is applied last and wins if
  // the two conflict.
  const float fraction =
      std::max(BidderSettings.FractionMin,
               std::min(BidderSettings.FractionBase +
                            BidderSettings.FractionPerRound * static_cast<float>(campaign_.Round),
                        BidderSettings.FractionMax));
  const CampaignDefinition& definition = campaign_.Def();
  const FixedQ16 extents[] = {FixedQ16::FromRaw(definition.MapWidth()),
                              FixedQ16::FromRaw(definition.MapHeight())};
  const float radius = MathUtil::AverageInt(extents).ToFloat() * BidderSettings.InfluenceRadius;
  for (const CampaignLevel* played : PlayedLevels) {
    // Negative when the played level's ValueA lies below the stage mean, so such a level lowers
    // the score of open levels around it.
    const float v = (FixedQ32::FromInt(played->ValueA) - Stage->ValueAMean).ToFloat();
    for (std::size_t o = 0; o < OpenLevels.size(); ++o) {
      const float d = OpenLevels[o]->Position.DistanceTo(played->Position).ToFloat();
      // The influence fades linearly to 0 at the radius. With radius 200, distance 50, fraction
      // 0.5 and v = 40, the score gains 40 * 0.5 * 0.75 = 15.
      if (d < radius) score[o] = score[o] + v * (fraction * ((radius - d) / radius));
    }
  }
  for (std::size_t o = 0; o < OpenLevels.size(); ++o) {
    // The penalty and the price weight below are added as they stand, so their signs decide
    // whether they attract or deter.
    if (bidder.Money() < NextBidFor(OpenLevels[o])) score[o] += BidderSettings.UnaffordablePenalty;
  }
  for (std::size_t o = 0; o < OpenLevels.size(); ++o) {
    score[o] += BidderSettings.PriceWeight * static_cast<float>(NextBidFor(OpenLevels[o]));
  }
  for (std::size_t o = 0; o < OpenLevels.size(); ++o) {
    // One draw per open level, in list order. Each call advances the auction's random stream, so
    // an extra call to this method changes later computer turns.
    score[o] += random_.Range(-BidderSettings.Noise, BidderSettings.Noise);
  }
  return score;
}

bool StageAuction::PlayComputerTurn() {
  if (CurrentBidder < 0 || IsFinished || !IsComputerTurn()) return false;
  // The choice below starts from index 0 and needs at least one score.
  if (OpenLevels.empty()) throw std::logic_error("no level of stage " + StageKey + " is open");
  Participant& bidder = *CurrentBidderParticipant();
  const std::vector<float> score = ScoreOpenLevels(bidder);
  std::size_t best = 0;
  for (std::size_t o = 1; o < score.size(); ++o) {
    // Strictly greater, so equal scores go to the earlier level in the list.
    if (score[o] > score[best]) best = o;
  }
  PlaceBid(OpenLevels[best], bidder);
  return true;
}

void StageAuction::AssignNearestLevels(FixedVector2 position) {
  const std::size_t n = Bidders.size();
  // Needs more open levels than bidders: with 4 of each, nothing is assigned and the auction stays
  // unfinished.
  if (OpenLevels.size() <= n) return;
  // Sorts a copy, leaving the order of OpenLevels, which scoring and its random draws follow,
  // unchanged.
  std::vector<CampaignLevel*> nearest = OpenLevels;
  std::ranges::stable_sort(nearest, [&](const CampaignLevel* a, const CampaignLevel* b) {
    return a->Position.SqrDistanceTo(position) < b->Position.SqrDistanceTo(position);
  });
  for (std::size_t i = 0; i < n; ++i) {
    Participant& bidder = *Bidders[i];
    // Bidders are ordered by money, so the poorest gets the nearest level. Nobody pays, and the
    // event reports a bid of 0.
    CampaignLevel& level = *nearest[i];
    bidder.LevelIndex = static_cast<int32_t>(&level - campaign_.Levels.data());
    level.OwnerName = bidder.Name;
    LevelAssigned.RaiseWith(this, [&] {
      return StageAuctionEventArgs{nullptr, &bidder, &level, 0};
    });
  }
  // Blocks any later bids, since PlaceBid and PlayComputerTurn refuse once this is set.
  IsFinished = true;
  campaign_.PlanOpponents();
}

}  // namespace simulation
