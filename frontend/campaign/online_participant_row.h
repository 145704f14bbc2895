#pragma once

// OnlineParticipantRow: the online face of a participant row (it sits beside the row's
// ParticipantRow). The campaign manager fills it from the member of the online state that holds
// the participant's place: the member's name (a seated computer's localised name, the empty-seat
// text, or the user's name, a placeholder until the name arrives), the status marker, and the
// done look of a member who has nothing left to do this round. Tapping the row of another human
// member opens that user's page of the account panel.
//
//   OnlineParticipantRow::Of(row).Fill(campaign, participant, index, member);
//   if (OnlineParticipantRow::IsDone(manager, member)) ...
//
// Members are kept by user id and slot position, never by name. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

class CampaignManager;
class ParticipantRow;
struct OnlineCampaignMember;

class OnlineParticipantRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineParticipantRow);

  // Shown while an online user's name is being fetched.
  static constexpr const char* kNamePlaceholder = "...";
  static constexpr const char* kOpenEvent = "campaign_member_opened";
  static constexpr const char* kOpenSourceKey = "source";
  static constexpr const char* kOpenSourceValue = "campaign_row";
  static constexpr const char* kOpenCampaignKey = "campaign";

  // Scene wiring: shown while some participant holds a share, hidden for a done member.
  platform::engine::Ref<platform::engine::GameObject> statusMarker;
  platform::engine::Color doneColour{0.45f, 0.45f, 0.45f, 1.0f};

  // The member it shows.
  int32_t userId = -1;
  int32_t slotPosition = -1;
  bool done = false;

  // The row's online part, added to the row when it has none.
  static OnlineParticipantRow& Of(ParticipantRow& row);

  void Fill(const simulation::Campaign& campaign, const simulation::Participant& participant,
            std::size_t index, const OnlineCampaignMember& member);
  // A member has nothing left to do this round: out by now, another member holds more than half,
  // or (the player's own member) the level is finished or another member won.
  static bool IsDone(const CampaignManager& manager, const OnlineCampaignMember& member);
  void OnClicked();

 protected:
  void Awake() override;

 private:
  void FillName(CampaignManager& manager, const simulation::Participant& participant,
                const OnlineCampaignMember& member);
  void ApplyDone(const CampaignManager& manager, const OnlineCampaignMember& member);
  void SetName(const std::string& name);

  platform::engine::Ref<ParticipantRow> row_;
  bool listening_ = false;
};

}  // namespace frontend
