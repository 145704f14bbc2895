#pragma once

// The sample campaigns under data/campaigns, for tests and benchmarks, and a round of a
// campaign in which nobody plays a level: the slots of the round are handed out as the stage
// auction would, the computer participants shop, the parcel goes for nothing to the participant
// with the smallest share (so the race stays open to the last round) and the round is advanced
// with computed results. Paths are relative to `root`, as in sample_levels.h.

#include <memory>
#include <string>

#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/simulation/sample_levels.h"

namespace simulation::testing_support {

// data/campaigns/<name>.json
inline std::shared_ptr<const CampaignDefinition> LoadCampaign(
    const std::string& name, const std::string& root = ::testing_support::SourceRoot().string()) {
  return std::make_shared<const CampaignDefinition>(
      ReadCampaignDefinitionJson(ReadText(root + "/data/campaigns/" + name + ".json")));
}

// Every participant still in the race takes the next open slot of the current stage.
inline void HandOutRoundLevels(Campaign& campaign) {
  const int32_t stage = campaign.GetCurrentStageIndex();
  std::size_t next = 0;
  for (const auto& participant : campaign.Participants) {
    if (participant->IsOut) continue;
    while (next < campaign.Levels.size() &&
           (campaign.Levels[next].CompletedRound || campaign.Levels[next].StageIndex != stage)) {
      ++next;
    }
    if (next == campaign.Levels.size()) return;
    participant->LevelIndex = static_cast<int32_t>(next++);
  }
}

// One round without a played level; past the last round, one award of the eliminated
// participant's share.
inline void AdvanceRoundWithComputedResults(Campaign& campaign) {
  HandOutRoundLevels(campaign);
  campaign.PlanOpponents();
  Participant* weakest = nullptr;
  for (const auto& participant : campaign.Participants) {
    if (participant->IsOut) continue;
    if (weakest == nullptr || participant->Share < weakest->Share) weakest = participant.get();
  }
  const bool past = campaign.IsPastLastRound();
  if (weakest != nullptr && campaign.GetCurrentRoundValue() > 0) campaign.AwardLot(*weakest, 0);
  if (!past) campaign.AdvancePeriod();
}

}  // namespace simulation::testing_support
