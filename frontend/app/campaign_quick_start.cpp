/*
 * Starts a campaign from the definition text and then reshapes it in place into one that seems to
 * have reached the start round. Run creates the game through GameSession and sets round and money;
 * RebuildHistory marks levels as played and turns past round values into shares; the options, the
 * choice of player and the period advance follow. The order counts, because each step works on the
 * same campaign object and on what the steps before it left there.
 */
#include "frontend/app/campaign_quick_start.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/random.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Random;

namespace {

// Rebuilds the campaign's history before the start round: the level slots of earlier stages and
// the share of the current stage's slots that the earlier rounds used count as played, and the
// round values of the earlier rounds are handed out as share points.
void RebuildHistory(simulation::Campaign& campaign, int32_t startRound) {
  const simulation::CampaignDefinition& definition = campaign.Def();
  const int32_t stage = campaign.GetCurrentStageIndex();
  int64_t changed = 0;
  for (simulation::CampaignLevel& level : campaign.Levels) {
    if (level.StageIndex < stage) {
      // The mark is 1 whatever the start round; which round the level was really played in is not
      // reconstructed.
      level.CompletedRound = 1;
      ++changed;
    }
  }
  const auto participants = static_cast<int64_t>(campaign.Participants.size());
  int64_t slots = 0;
  for (int32_t i = 0; i <= stage && static_cast<std::size_t>(i) < definition.Stages.size(); ++i) {
    slots +=
        static_cast<int64_t>(definition.Stages[static_cast<std::size_t>(i)].LevelPositions.size());
  }
  // One level per participant for each round of this stage already past. A start round before the
  // stage's first round would make the product negative, and std::clamp needs an upper bound not
  // below its lower one, hence the max with 0.
  const int64_t limit = std::max<int64_t>(
      0, participants * (int64_t{startRound} - definition.GetFirstRoundOfStage(stage)));
  // Holding back one slot per participant leaves levels for the start round. With 4 participants,
  // start round 3, a stage that begins at round 1 and 10 slots, the limit is 8 but 10 - (0 + 4) =
  // 6 levels are marked; with 20 slots the limit of 8 applies.
  int64_t n = std::clamp<int64_t>(slots - (changed + participants), 0, limit);
  for (simulation::CampaignLevel& level : campaign.Levels) {
    if (n == 0) break;
    if (level.StageIndex == stage) {
      level.CompletedRound = 1;
      --n;
    }
  }

  if (startRound >= 2 && participants > 0) {
    // Start round 4 takes the values at indices 0 to 2. The min keeps a start round beyond the end
    // of the list within bounds.
    const std::size_t earlier =
        std::min(static_cast<std::size_t>(startRound - 1), campaign.RoundValues.size());
    int64_t points = 0;
    for (std::size_t i = 0; i < earlier; ++i) {
      points += campaign.RoundValues[i];
      // Cleared because the value moves into the shares; left in place, it would count twice.
      campaign.RoundValues[i] = 0;
    }
    // One draw per point: values of 3, 5 and 2 make ten draws, so the points of one round can be
    // split among several participants.
    for (int64_t i = 0; i < points; ++i) {
      const int32_t pick = Random::Range(0, static_cast<int32_t>(participants));
      campaign.Participants[static_cast<std::size_t>(pick)]->Share += 1;
    }
  }

  int64_t shares = 0;
  for (const auto& participant : campaign.Participants) shares += participant->Share;
  const auto positive = std::count_if(campaign.RoundValues.begin(), campaign.RoundValues.end(),
                                      [](int32_t value) { return value > 0; });
  Debug::Log("CampaignQuickStart: shares " + std::to_string(shares) + ", round values " +
             std::to_string(campaign.RoundValues.size()) + ", positive " +
             std::to_string(positive));
}

}  // namespace

void CampaignQuickStart::Run() {
  // Start calls Run without conditions, so the decision is made here. A missing text is not
  // treated as an error: nothing starts.
  if (SceneLoader::IsCampaignMode() || !definitionText || GameSession::HasCampaignDefinition()) {
    return;
  }
  const uint64_t seed =
      randomSeed ? static_cast<uint64_t>(Random::Range(0, 2147483647)) : kFixedSeed;
  auto definition = std::make_shared<const simulation::CampaignDefinition>(
      simulation::ReadCampaignDefinitionJson(definitionText->text()));
  GameSession::StartNewGame(definition, seed, std::string());

  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  // Set before RebuildHistory, which asks the campaign for its current stage.
  campaign->Round = startRound;
  // Everybody gets the same sum, not just the player, and gets it before the period advance below.
  for (const auto& participant : campaign->Participants) participant->SetMoney(startMoney);
  Debug::Log("CampaignQuickStart: '" + definition->Name + "' at round " +
             std::to_string(startRound) + " with seed " + std::to_string(seed));
  if (noTips || startRound != 1) GameSession::SetOptionA(false);

  RebuildHistory(*campaign, startRound);
  // Planned with the history already in place and before the swap changes the order of the
  // participants.
  if (planOpponents) campaign->PlanOpponents();

  auto& participants = campaign->Participants;
  if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= participants.size()) {
    Debug::LogError("CampaignQuickStart: no participant " + std::to_string(playerIndex) +
                    "; the first one plays");
  } else {
    // A swap leaves the others where they are: index 2 turns the order 0, 1, 2, 3 into 2, 1, 0, 3.
    // Index 0 changes nothing.
    std::swap(participants.front(), participants[static_cast<std::size_t>(playerIndex)]);
  }

  if (giveShopItems) {
    // Fetched after the swap, so the items go to the chosen participant.
    simulation::Participant& player = campaign->Player();
    for (const simulation::ShopItem& item : definition->ShopItems) {
      player.OwnedItems.push_back(item.Id);
    }
  }
  // A start round of 0 skips both steps, so no period advance touches the start money.
  if (startRound != 0) {
    SceneLoader::State().LevelEnded = true;
    campaign->AdvancePeriodEntry();
  }
  GameSession::SetSessionValue(sessionValue);
}

}  // namespace frontend
