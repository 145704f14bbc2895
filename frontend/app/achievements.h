#pragma once

// Achievements: where the front end unlocks and asks about achievements. The unlocked ids are the
// current profile's list (SaveProfile::UnlockedAchievements, in the order of unlocking, each once);
// an attached platform service mirrors them, and attaching one brings both sides to the union of
// their ids.
//
//   Achievements::Unlock(Achievements::kMillionaire);   // once: platform, event, profile saved
//   if (Achievements::IsUnlocked(Achievements::kVictoryA)) ...
//   Achievements::EvaluateLevel(*GameSession::Campaign());   // after each campaign level
//
// Unlock of an id already unlocked does nothing at all. Otherwise the id is appended, sent to the
// platform, announced to the Unlocked listeners, the profile is saved (SaveManager logs a failed
// write; the unlock stands) and one line is logged. Main thread only; the platform and the
// listeners belong to the running engine.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine_event.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

// A platform achievement service.
class IAchievementPlatform {
 public:
  virtual ~IAchievementPlatform() = default;
  virtual void Unlock(const std::string& id) = 0;
  virtual bool IsUnlocked(const std::string& id) = 0;
  virtual std::vector<std::string> GetUnlockedIds() = 0;
};

class Achievements {
 public:
  // The ids of the feats that EvaluateLevel awards.
  static constexpr std::string_view kMillionaire = "campaign.millionaire";
  static constexpr std::string_view kMillionaireWinner = "campaign.millionaire_winner";
  static constexpr std::string_view kNearTotalShare = "campaign.near_total_share";
  static constexpr std::string_view kMillionaireNearTotalShare =
      "campaign.millionaire_near_total_share";
  // The victory of a campaign by its name: both fixed names, the second only, the third only,
  // neither (GameSession::IsCampaignNamedB and IsCampaignNamedC).
  static constexpr std::string_view kVictoryBoth = "campaign.victory_both";
  static constexpr std::string_view kVictoryB = "campaign.victory_b";
  static constexpr std::string_view kVictoryC = "campaign.victory_c";
  static constexpr std::string_view kVictoryOther = "campaign.victory_other";
  // The thresholds: money of at least this, a share of at least this percentage.
  static constexpr int32_t kMillionMoney = 1'000'000;
  static constexpr int32_t kNearTotalSharePercent = 99;
  // The campaign screen's walker was tapped.
  static constexpr std::string_view kWalkerGreeted = "campaign.walker_greeted";

  // Attaches the platform (not empty) and brings both sides to the union: the platform's ids are
  // unlocked here (each new one announced and saved), then every id here that the platform lacks
  // is sent to it.
  static void SetPlatform(std::shared_ptr<IAchievementPlatform> platform);
  static void Unlock(std::string_view id);
  static bool IsUnlocked(std::string_view id);
  // The current profile's list itself.
  static const std::vector<std::string>& GetUnlockedIds();
  static platform::engine::ListenerId AddUnlockedListener(std::function<void(std::string)> handler);
  static void RemoveUnlockedListener(platform::engine::ListenerId id);
  // The end-of-level feats of the running campaign, rules in order: the player's money of a
  // million (win or not); as the winner: a million, a share of 99 %, both, and the victory of
  // the campaign's name. Throws std::logic_error, awarding nothing, without a running campaign
  // definition (GameSession::CampaignDefinition).
  static void EvaluateLevel(const simulation::Campaign& campaign);
};

}  // namespace frontend
