#pragma once

// Campaign: the state of one campaign game: the participants with their money and shares, the
// level slots of the campaign map, the round counter, the round's offers, artifact deals and
// parcel values, and the events queued for the front end. The fields that the stored record
// keeps are written by CampaignRecordIO; the others (the pending events, the advance to skip,
// the cached start money) live only while the game runs.
//
//   Campaign campaign;
//   campaign.Participants.push_back(std::make_unique<Participant>("Lena"));
//   campaign.Player().SetMoney(5000);

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/artifact_deal.h"
#include "simulation/campaign/campaign_event.h"
#include "simulation/campaign/campaign_level.h"
#include "simulation/campaign/participant.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/model/level_statistics.h"

namespace simulation {

class Campaign {
 public:
  // The record reader's empty campaign: no participants, LatestOpenLevelNumber and
  // FinalRoundValue -1, no pending events.
  Campaign() = default;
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
  // Not stored: the next round advance only clears it.
  bool SkipNextAdvance = false;
  // After the last round: the share points of the participant eliminated last; -1 = none.
  int32_t FinalRoundValue = -1;
  // Not stored.
  std::optional<int32_t> CachedStartMoney;
  // Not stored; the front end dequeues them.
  std::deque<CampaignEvent> PendingEvents;

  // The first participant; throws std::logic_error when there is none.
  Participant& Player() const {
    if (Participants.empty()) throw std::logic_error("the campaign has no participants");
    return *Participants.front();
  }
};

}  // namespace simulation
