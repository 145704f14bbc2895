/*
 * Compares a member's level record with the level the local player has reached and switches state
 * objects on or off to match. Refresh runs from Update: it finds the record by seat, works out the
 * level number and whether the campaign is decided, and passes them to Choose, which touches no
 * objects. Clear runs on enabling and also removes the local player's own marker.
 */
#include "frontend/campaign/participant_marker.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/transform.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

int32_t ParticipantMarker::CurrentUserId() { return CampaignManager::PlayerUserId(); }

const std::vector<OnlineLevelMember>& ParticipantMarker::CurrentEntries() {
  // Returned by reference, so the empty case needs an object that outlives the call.
  static const std::vector<OnlineLevelMember> kNone;
  const auto manager = CampaignManager::Instance();
  if (!manager || !manager->LevelState()) return kNone;
  return manager->LevelMembers();
}

// With n = 3, rounds = 5, MarkA = 2, MarkB = 3, MarkC = 2, no finished count and nothing decided,
// only `second` is set: MarkB has reached n, MarkA has not, and MarkC is not below n - 1 = 2.
ParticipantMarker::States ParticipantMarker::Choose(const OnlineLevelMember& record, int32_t userId,
                                                    int32_t n, int32_t rounds, bool decided) {
  States s;
  s.first = n != 1 && n < rounds + 1 && record.MarkB < n;
  s.second = n != 1 && record.MarkA < n;
  s.third = rounds + 1 >= n &&
            (record.MarkC < n - 1 || (n == record.MarkC && !s.first && !s.second && n != 1));
  s.finished = record.FinishedCount > 0;
  // With no other state, a user counts as finished, while a computer member (userId -1) shows
  // nothing unless the campaign is decided.
  if (!s.first && !s.second && !s.third && !s.finished) s.finished = userId != -1;
  if (decided) s.finished = true;
  return s;
}

void ParticipantMarker::ShowOnly(const Ref<GameObject>& state) {
  for (const Ref<GameObject>* o :
       {&waitingState, &firstState, &secondState, &thirdState, &finishedState, &closedState}) {
    // A null state matches no existing object, which is how Clear hides them all.
    if (*o) (*o)->SetActive(*o == state);
  }
}

void ParticipantMarker::Clear() {
  if (userId != -1 && userId == CurrentUserId()) {
    if (const Ref<platform::engine::Transform> parent = transform()->parent()) {
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(parent->gameObject()));
    }
  }
  ShowOnly(nullptr);
}

void ParticipantMarker::Refresh() {
  const int32_t me = CurrentUserId();
  if (userId != -1 && userId == me) return;
  // Every frame for every row: the entries are read in place, never copied.
  const std::vector<OnlineLevelMember>& entries = CurrentEntries();
  if (entries.empty()) {
    ShowOnly(waitingState);
    return;
  }
  if (waitingState) waitingState->SetActive(false);
  if (std::none_of(entries.begin(), entries.end(),
                   [me](const OnlineLevelMember& e) { return e.UserId == me; })) {
    // The states stay as they were: the records are not this player's campaign.
    if (!reportedMissing_) base::GetLogger("ParticipantMarker")->error(kMissingUserLine);
    reportedMissing_ = true;
    return;
  }
  // Looked up by seat because computer members share the user id -1.
  const auto found =
      std::find_if(entries.begin(), entries.end(),
                   [this](const OnlineLevelMember& e) { return e.SlotPosition == slotPosition; });
  if (found == entries.end()) return;
  const auto manager = CampaignManager::Instance();
  const auto campaign = GameSession::Campaign();
  if (!manager || !campaign || campaign->Participants.empty()) return;
  // A manager level number of 2 gives n = 3 once the player has a level, otherwise 2.
  const int32_t n = manager->GetCurrentLevelNumber() + (campaign->Player().HasLevel() ? 1 : 0);
  const int32_t rounds = campaign->Def().RoundCount();
  const bool majority =
      std::any_of(campaign->Participants.begin(), campaign->Participants.end(),
                  [](const auto& p) { return p->Share > CampaignManager::kWinningShare; });
  const bool decided = manager->PlayingMemberCount() == 1 || majority;
  // A member who left the campaign is closed.
  bool closed = false;
  if (const auto& state = manager->CampaignState()) {
    const int32_t index = MemberIndexAt(state->Members, slotPosition);
    closed = index >= 0 && state->Members[static_cast<std::size_t>(index)].ExitRound.has_value();
  }
  if (closed) {
    if (closedState) closedState->SetActive(true);
    return;
  }
  const States s = Choose(*found, userId, n, rounds, decided);
  // Several flags can be true at once: finished hides the other three, third hides first and
  // second, and those two can show together.
  if (firstState) firstState->SetActive(s.first && !s.finished && !s.third);
  if (secondState) secondState->SetActive(s.second && !s.finished && !s.third);
  if (thirdState) thirdState->SetActive(s.third && !s.finished);
  if (closedState) closedState->SetActive(false);
  if (finishedState) finishedState->SetActive(s.finished);
}

}  // namespace frontend
