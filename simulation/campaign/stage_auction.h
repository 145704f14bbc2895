#pragma once

// StageAuction: at the start of a stage the participants share out the stage's open levels by
// a turn-based auction. Every participant that is not out bids in turn, the poorest first; a bid
// on a level raises its price to the next rung of the price ladder and takes it from whoever
// held it; a holder waits. As soon as every bidder holds a level, every bidder pays its level's
// price and becomes its owner. The player bids through the front end (PlaceBidForPlayer); the
// computer participants choose by a scored, seeded rule (PlayComputerTurn), so a replayed
// auction with the same seed and inputs makes the same choices. When the player cannot take
// part, AssignNearestLevels hands every bidder the open level nearest to a position, for free.
//
//   StageAuction auction(StageAuctionSettings::CreateDefault(),
//                        StageAuctionBidderSettings::CreateDefault(), campaign,
//                        campaign.Player(), seed);
//   if (auction.Start()) {
//     while (!auction.IsFinished) {
//       if (auction.IsComputerTurn()) auction.PlayComputerTurn();
//       else auction.PlaceBidForPlayer(chosenLevel);   // from the front end
//     }
//   }

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/campaign/campaign.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/event.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

// The price ladder of the stage auction.
struct StageAuctionSettings {
  int32_t BasePrice = 0;
  std::vector<int32_t> Thresholds;
  std::vector<int32_t> Steps;

  // Base price 2000; steps of 500 below 5500, 1000 from 5500 and 1500 from 11500, so a level's
  // price climbs 2000, 2500, ... 5500, 6500, ... 11500, 13000, ...
  static StageAuctionSettings CreateDefault();
  // Every step above 0, BasePrice above 0, thresholds and steps not empty. Computed once: later
  // changes of the fields are not seen.
  bool IsValid() const;
  // BasePrice for a price of 0; otherwise the price plus the step of the first threshold equal
  // to the largest threshold not above it (saturating at the int range). Throws
  // std::logic_error for invalid settings and for a price below every threshold (a negative
  // one with the defaults), std::out_of_range for a threshold without a step.
  int32_t NextBidLevel(int32_t price) const;
  // The highest rung below amount, or BasePrice when amount does not exceed the rung after it.
  int32_t BidLevelBelow(int32_t amount) const;

 private:
  mutable std::optional<bool> validity_;
};

// How the computer bidders score the open levels.
struct StageAuctionBidderSettings {
  // The influence fraction at round 0, its clamps and its growth per round.
  float FractionBase = 0.0f;
  float FractionMin = 0.0f;
  float FractionMax = 0.0f;
  float FractionPerRound = 0.0f;
  // Influence radius as a factor of the mean map extent.
  float InfluenceRadius = 0.0f;
  // Added to the score of a level the bidder cannot pay.
  float UnaffordablePenalty = 0.0f;
  // Factor of the level's next bid in the score.
  float PriceWeight = 0.0f;
  // Half-width of the random term of the score.
  float Noise = 0.0f;

  static StageAuctionBidderSettings CreateDefault() {
    return {0.25f, 0.27f, 0.55f, 0.0075f, 0.2f, -200000.0f, -1.0f, 1000.0f};
  }
};

struct StageAuctionEventArgs {
  simulation::Participant* PreviousHolder = nullptr;
  simulation::Participant* Participant = nullptr;
  CampaignLevel* Level = nullptr;
  int32_t Price = 0;
};

struct StageAuctionEmptyArgs {};

class StageAuction {
 public:
  // Takes the campaign's current stage and its levels and sorts the bidders by money, the
  // poorest first. Without a stage key the auction stays empty. Throws std::logic_error when no
  // level of the campaign carries the stage key or when the levels' key names no stage of the
  // definition. The campaign's Levels must not change size while the auction lives (it refers
  // to them).
  StageAuction(StageAuctionSettings settings, StageAuctionBidderSettings bidderSettings,
               Campaign& campaign, Participant& player, int32_t seed);
  static std::unique_ptr<StageAuction> Create(StageAuctionSettings settings,
                                              StageAuctionBidderSettings bidderSettings,
                                              Campaign& campaign, Participant& player,
                                              int32_t seed);
  StageAuction(const StageAuction&) = delete;
  StageAuction& operator=(const StageAuction&) = delete;

  // Gives the first turn to the poorest bidder. With fewer open levels than bidders (a round
  // whose stage has its levels played) there is no auction this round: raises NoStage, the
  // nothing-to-auction event, and returns false, whatever IgnorePlayerMoney says. Otherwise
  // raises PlayerCannotAfford when the player's money is below the base price, and then, unless
  // IgnorePlayerMoney is set, refuses to start (false) when the player cannot join.
  bool Start();
  // The current computer bidder bids on its best-scored open level. False before the start, on
  // the player's turn and after the end; otherwise true, whatever the bid did. (A started
  // auction has a level open for every bidder.)
  bool PlayComputerTurn();
  // A bid by the current bidder on an open level, at the level's next rung. Refused (false)
  // before the start, after the end, out of turn, on a level that is not open in this stage,
  // and for the player above its money (unless IgnorePlayerMoney). Throws
  // std::invalid_argument for a null level.
  bool PlaceBid(CampaignLevel* level, Participant& participant);
  bool PlaceBidForPlayer(CampaignLevel* level) { return PlaceBid(level, player_); }
  // The level's next rung. Throws std::invalid_argument for a null level.
  int32_t NextBidFor(const CampaignLevel* level) const;
  // With more open levels than bidders: bidder i (the poorest first) gets the i-th nearest
  // open level, for free, and the auction ends. Otherwise nothing.
  void AssignNearestLevels(FixedVector2 position);

  Participant* HolderOf(const CampaignLevel* level) const;
  bool HasStarted() const { return CurrentBidder >= 0; }
  bool CanPlayerJoin() const;
  bool IsCurrentBidder(const Participant& participant) const;
  // The current bidder is not the player.
  bool IsComputerTurn() const;
  // Null before the start or without bidders.
  Participant* CurrentBidderParticipant() const;
  // The participant's index in Bidders, -1 when it does not bid.
  int32_t SlotOf(const Participant& participant) const;
  const CampaignDefinition& Definition() const { return campaign_.Def(); }
  Participant& Player() const { return player_; }

  const StageAuctionSettings Settings;
  const StageAuctionBidderSettings BidderSettings;
  // The participants not out, the poorest first.
  std::vector<Participant*> Bidders;
  // The level each bidder holds, by slot; null for none.
  std::vector<CampaignLevel*> HeldLevels;
  // The campaign's levels of the stage, in campaign order, and their split into the levels not
  // yet played (which can be bid on) and those played.
  std::vector<CampaignLevel*> StageLevels;
  std::vector<CampaignLevel*> OpenLevels;
  std::vector<CampaignLevel*> PlayedLevels;
  // Null only when the campaign had no stage key.
  const simulation::Stage* Stage = nullptr;
  // Index into Bidders; -1 before the start.
  int32_t CurrentBidder = -1;
  std::string StageKey;
  bool IsFinished = false;
  // Set by the front end: the player's money is not checked.
  bool IgnorePlayerMoney = false;

  Event<StageAuctionEventArgs> LevelAssigned;
  Event<StageAuctionEventArgs> BidPlaced;
  Event<StageAuctionEmptyArgs> Started;
  Event<StageAuctionEmptyArgs> Finished;
  Event<StageAuctionEmptyArgs> PlayerCannotAfford;
  Event<StageAuctionEmptyArgs> NoStage;

 private:
  void AdvanceTurn();
  void Settle();
  std::vector<float> ScoreOpenLevels(const Participant& bidder);
  bool IsOpen(const CampaignLevel* level) const;

  LcgRandom random_;
  Campaign& campaign_;
  Participant& player_;
};

}  // namespace simulation
