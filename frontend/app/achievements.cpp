/*
 * Keeps three parties in step: the profile's list, which decides what counts as unlocked, an
 * optional platform and the listeners. Awards of every kind pass through Unlock, whose check drops
 * ids already held, so callers may repeat them freely. EvaluateLevel turns a level's result into
 * ids, and SetPlatform feeds the platform's ids through the same path.
 */
#include "frontend/app/achievements.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/save_profile.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

struct AchievementsState {
  std::shared_ptr<IAchievementPlatform> platform;
  platform::engine::EngineEvent<std::string> unlocked;
};

AchievementsState& AchievementsLocals() {
  return platform::engine::EngineLocal<AchievementsState>::Get();
}

}  // namespace

bool Achievements::IsUnlocked(std::string_view id) {
  const std::vector<std::string>& ids = GetUnlockedIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The reference is to the live vector, so an Unlock may reallocate it and invalidate iterators and
// element references.
const std::vector<std::string>& Achievements::GetUnlockedIds() {
  return SaveProfile::Current().UnlockedAchievements;
}

void Achievements::Unlock(std::string_view id) {
  if (IsUnlocked(id)) return;
  SaveProfile& profile = SaveProfile::Current();
  // Appended before the platform and the listeners are called: a handler that unlocks the same id
  // again stops at the check above.
  profile.UnlockedAchievements.emplace_back(id);
  const std::string text(id);
  AchievementsState& state = AchievementsLocals();
  if (state.platform) state.platform->Unlock(text);
  state.unlocked.Invoke(text);
  SaveManager::SaveProfileRecord(profile);
  base::GetLogger("Achievements")->info("unlocked the achievement {}", text);
}

void Achievements::SetPlatform(std::shared_ptr<IAchievementPlatform> platform) {
  if (!platform) throw std::invalid_argument("Achievements::SetPlatform needs a platform");
  // Stored before the merge, so Unlock also sends each id taken over here back to the platform.
  AchievementsLocals().platform = platform;
  for (const std::string& id : platform->GetUnlockedIds()) Unlock(id);
  // By index: the list is the profile's own.
  const std::vector<std::string>& ids = GetUnlockedIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // A copy, since a reference into the list would dangle if the calls below led to an append.
    const std::string id = ids[i];
    if (!platform->IsUnlocked(id)) platform->Unlock(id);
  }
}

platform::engine::ListenerId Achievements::AddUnlockedListener(
    std::function<void(std::string)> handler) {
  return AchievementsLocals().unlocked.AddListener(std::move(handler));
}

void Achievements::RemoveUnlockedListener(platform::engine::ListenerId id) {
  AchievementsLocals().unlocked.RemoveListener(id);
}

void Achievements::EvaluateLevel(const simulation::Campaign& campaign) {
  if (!GameSession::CampaignDefinition()) {
    throw std::logic_error("the achievements of a level need a running campaign definition");
  }
  const simulation::Participant& player = campaign.Player();
  const int32_t money = player.Money();
  const int32_t share = player.Share;
  const bool million = money >= kMillionMoney;
  const bool nearTotal = share >= kNearTotalSharePercent;
  if (million) Unlock(kMillionaire);
  // Compares addresses; a null winner also ends here, leaving only the money feat.
  if (campaign.GetWinner() != &player) return;
  if (million) Unlock(kMillionaireWinner);
  if (nearTotal) Unlock(kNearTotalShare);
  if (million && nearTotal) Unlock(kMillionaireNearTotalShare);
  const bool namedB = GameSession::IsCampaignNamedB();
  const bool namedC = GameSession::IsCampaignNamedC();
  // Exactly one of the four ids is awarded.
  Unlock(namedB ? (namedC ? kVictoryBoth : kVictoryB) : (namedC ? kVictoryC : kVictoryOther));
}

}  // namespace frontend
