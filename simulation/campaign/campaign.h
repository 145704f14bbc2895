#pragma once

// Campaign: the state of one campaign game: the participants with their money and shares, the
// level slots of the campaign map, the round counter, the round's offers, artifact deals and
// parcel values, and the events queued for the front end.
//
// A campaign runs round by round. In each round every participant holds one level slot: the
// player plays its level (StartLevel ... ApplyLevelResult), the computer participants get a
// computed result (ComputeParticipantIncome); between levels they buy shop items and take
// offers, and a parcel of share points is auctioned (AwardLot). A share above 50 wins; after
// the last round the weakest participants are eliminated one by one and their shares auctioned
// again until a winner remains. The player loses when another participant wins, when it is
// eliminated, or when it stays in debt for DebtPeriodLimit rounds.
//
// Every random decision creates its generator from an explicit seed (the running Seed, a level
// slot's seed, a caller's), so the same definition, seed and calls give the same campaign.
// The fields that the stored record keeps are written by CampaignRecordIO; the others (the
// definition, the pending events, the advance to skip, the cached start money) live only while
// the game runs, and the front end sets Definition again after reading a stored campaign.
//
//   std::unique_ptr<Campaign> campaign = Campaign::Create(definition, seed);
//   ... the stage auction gives every participant a level slot ...
//   campaign->ApplyLevelResult(*finishedLevel);   // the player's level; advances the round
//   while (!campaign->PendingEvents.empty()) Show(campaign->PendingEvents.front()), ...;

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/artifact_deal.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_event.h"
#include "simulation/campaign/campaign_level.h"
#include "simulation/campaign/participant.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/model/event.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/property_modifier.h"

namespace simulation {

class LevelSimulation;

struct ItemsBoughtEventArgs {
  simulation::Participant* Participant = nullptr;
  // In buying order; they point into the definition's ShopItems.
  std::vector<const ShopItem*> Items;
  int32_t Round = 0;
};

class Campaign {
 public:
  // The record reader's empty campaign: no definition, no participants, LatestOpenLevelNumber
  // and FinalRoundValue -1, no pending events.
  Campaign() = default;
  explicit Campaign(std::shared_ptr<const CampaignDefinition> definition)
      : Definition(std::move(definition)) {}
  Campaign(const Campaign&) = delete;
  Campaign& operator=(const Campaign&) = delete;

  std::string Name;
  // The human player first. Held by pointer: events and the front end refer to participants.
  std::vector<std::unique_ptr<Participant>> Participants;
  std::vector<CampaignLevel> Levels;
  // Share points of each round's parcel, index round - 1; 0 once the parcel is sold.
  std::vector<int32_t> RoundValues;
  std::vector<PricedOffer> Offers;
  std::vector<ArtifactDeal> ArtifactDeals;
  // Drawn each round; -1 when the definition has no draw table.
  int32_t DrawnRoundValue = 0;
  // Running seed: every use derives a fresh generator from it, then advances it.
  uint64_t Seed = 0;
  uint64_t InitialSeed = 0;
  // 1-based.
  int32_t Round = 0;
  bool LevelInProgress = false;
  bool SideEventDone = false;
  bool HoldsEarlierStageArtifact = false;
  // Consecutive completed rounds that ended with the player's money below 0.
  int32_t DebtPeriods = 0;
  // Cache; -1 = not computed.
  int32_t LatestOpenLevelNumber = -1;
  // The sum of the statistics of every level the player finished; null before the first.
  std::shared_ptr<LevelStatistics> Statistics;
  // Not stored; shared and read-only.
  std::shared_ptr<const CampaignDefinition> Definition;
  // Not stored: the next round advance only clears it.
  bool SkipNextAdvance = false;
  // After the last round: the share points of the participant eliminated last; -1 = none.
  int32_t FinalRoundValue = -1;
  // Not stored.
  std::optional<int32_t> CachedStartMoney;
  // Not stored: raised with the campaign as sender when a computer participant bought items.
  Event<ItemsBoughtEventArgs> ItemsBought;
  // Not stored; the front end dequeues them.
  std::deque<CampaignEvent> PendingEvents;

  // --- creation and rounds ---
  // A campaign at round 1 over the definition: its level slots and round values generated from
  // the seed, one participant per template with the start money. Throws what the definition's
  // kind choices throw (an unknown kind, absent settings) and std::invalid_argument for a null
  // definition.
  static std::unique_ptr<Campaign> Create(std::shared_ptr<const CampaignDefinition> definition,
                                          uint64_t seed);
  // The end of a round and the start of the next: computed results, loan repayment, the next
  // round's offers, deals and drawn value, released level slots, the debt count; past the last
  // round, the end of the campaign. Right after StartLevel it only clears SkipNextAdvance.
  void AdvancePeriod();
  void AdvancePeriodEntry() { AdvancePeriod(); }
  // Books the finished level of the player (profit, extensions, the artifact found, the
  // statistics) and advances the round. Throws std::invalid_argument for a level without
  // statistics, before anything changes.
  void ApplyLevelResult(LevelSimulation& simulation);
  void MergeStatistics(LevelSimulation& simulation);
  // Books the current parcel for the participant at the price; past the last round it
  // advances the campaign at once.
  void AwardLot(Participant& participant, int32_t price);
  // Closes a local campaign in which every level slot has its result: the round becomes the last
  // one, the unsold round values and every share above 49 (but the player's) go into a pool that
  // is shared out evenly, no one above 49, the rest one point each from the first participant
  // on; then the campaign advances past its last round. Nothing happens while a slot is open or
  // once the campaign is past its last round.
  void SettleRemainingRounds();
  // The start of a local round: the round value goes to one participant drawn from the running
  // seed among those still in whose share stays below 50 with it (every one of them can be
  // drawn); then, unless the player holds a level slot, participant i gets the i-th open slot
  // of the current stage when there are enough of them. True when a participant got the value.
  bool BeginLocalRound();

  // --- queries ---
  // The first participant; throws std::logic_error when there is none.
  Participant& Player() const {
    if (Participants.empty()) throw std::logic_error("the campaign has no participants");
    return *Participants.front();
  }
  // The definition; throws std::logic_error when none is set.
  const CampaignDefinition& Def() const {
    if (!Definition) throw std::logic_error("the campaign has no definition");
    return *Definition;
  }
  // The first with a share above 50; else, of two left and no parcel worth points, the richer;
  // else the last one left; else null.
  Participant* GetWinner() const;
  bool HasPlayerWon() const;
  bool HasPlayerLost() const;
  bool IsOver() const;
  // Whether the campaign has its outcome: the player has lost, or past the last round a winner
  // stands. Past the last round without one, the weakest went out and their share is for sale
  // again: the campaign goes on until the sale decides it.
  bool IsDecided() const;
  bool IsPastLastRound() const;
  bool IsDebtLimitReached() const;
  // Past the last round FinalRoundValue; else the round's entry, 0 beyond the list. Throws
  // std::logic_error for an empty RoundValues list.
  int32_t GetCurrentRoundValue() const;
  int32_t GetCurrentStageIndex() const;
  const std::string& GetCurrentStageKey() const;
  // 1 + the intro's rounds + the rounds of the first `stageCount` stages.
  int32_t GetRoundsUntil(int32_t stageCount) const;
  int32_t GetStageRoundCount(int32_t stageIndex) const;
  // The current stage's entries; throw std::out_of_range outside the stages.
  float GetCardGamePrice() const;
  float GetCardGameReward() const;
  // The highest Number of the current stage's slots not yet completed, or -1 (cached).
  int32_t GetLatestOpenLevelNumber();
  bool AnyParticipantHasLevel() const;
  bool PlayerHoldsArtifact(std::string_view key) const;
  // The money due for the participant's LoanUnits at the end of the round.
  int32_t GetLoanRepayment(const Participant& participant) const;
  // The rates for the participant's accepted offers and LoanUnits + extraUnits.
  LoanInterest GetLoanInterestWith(const Participant& participant, int32_t extraUnits) const;
  // The first offer of the round with that number, or nullptr.
  const PricedOffer* FindOffer(int32_t number) const;
  // The level slot the participant holds, or nullptr; throws std::out_of_range for a
  // LevelIndex beyond Levels.
  CampaignLevel* GetLevel(const Participant& participant);
  const CampaignLevel* GetLevel(const Participant& participant) const;

  // --- actions between levels ---
  // Pays the offer's price and remembers its number; nothing without the money.
  void TryAcceptOffer(Participant& participant, const PricedOffer& offer);
  bool IsItemAvailable(const ShopItem& item, const Participant& participant) const;
  // False, changing nothing, for an owned or unavailable item or without the money.
  bool TryBuyItem(Participant& participant, const ShopItem& item);
  void UseExtension(Participant& participant);
  // Every computer participant buys what its plan (OpponentPlanner) picks.
  void PlanOpponents();
  // Subscribes to the player's money changes; the handler goes with the subscription.
  base::Subscription AddPlayerMoneyHandler(std::function<void()> handler);
  // Releases the participant's level slot: LastLevelNumber, LevelIndex -1, the slot's
  // CompletedRound = Round.
  void ReleaseLevel(Participant& participant);

  // --- computed results ---
  // The computed income minus the computed cost of the participant's level slot; clears its
  // AcceptedOffers. Throws std::invalid_argument for a participant without a slot.
  int32_t ComputeParticipantIncome(Participant& participant);
  // The same computed result for the level slot the participant holds now (its entry), as a
  // query: its AcceptedOffers stay. 0 for a participant without a slot.
  int32_t GetIncomeForEntry(Participant& participant);

  // --- level starts ---
  // The participant's owned items as shop items, in purchase order; nullptr for an id the
  // definition does not know.
  std::vector<const ShopItem*> GetOwnedItems(const Participant& participant) const;
  // The first template named like the player, or nullptr.
  const ParticipantTemplate* GetPlayerTemplate() const;
  // The modifiers of the participant's accepted offers, in order (campaign_level_start.cpp).
  std::vector<std::unique_ptr<PropertyModifier>> GetOfferModifiers(
      const Participant& participant) const;
  // (campaign_level_start.cpp)
  std::unique_ptr<LevelSimulation> StartLevel(Participant& participant, bool isRecording,
                                              bool withStatistics);
  std::unique_ptr<LevelSimulation> StartLinkedLevel(Participant& participant, bool isRecording,
                                                    bool withStatistics);
  std::unique_ptr<LevelSimulation> StartLevelFromSetup(const LevelSetup& setup,
                                                       int32_t contractPrice,
                                                       std::span<const ShopItem* const> items,
                                                       const std::vector<PricedOffer>& offers,
                                                       bool isRecording, bool withStatistics);
  LevelConfig BuildLevelConfig(const Participant& participant) const;
  LevelSetup BuildLevelSetup(const Participant& participant);
  static LevelSetup CreateLevelSetup(const CampaignLevel& level,
                                     const CampaignDefinition& definition);
  int32_t GetLevelStartMoney();

  // --- round content ---
  // The artifact deals of a round (artifact_deals.cpp).
  static std::vector<ArtifactDeal> GenerateArtifactDeals(
      int32_t count, std::span<const ArtifactDefinition* const> artifacts,
      const std::map<std::string, int32_t>& counts, const std::vector<std::string>& traderNames,
      uint64_t seed, float repeatChance);

 private:
  void AdvanceSeed();
  bool CheckEarlierStageArtifact(int32_t stageIndex) const;
  void EndCampaignRound();
  std::vector<const PricedOffer*> AcceptedOffersOf(const Participant& participant) const;
};

}  // namespace simulation
