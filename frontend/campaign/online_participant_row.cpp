/*
 * Fills a participant's row from the online member who holds that place, and answers a tap on it.
 * Of attaches the component and binds it to its row; Fill then stores the member's ids, writes the
 * name, refreshes the standings and applies the done look last, since that may hide the status
 * marker shown a moment earlier. An unknown name is fetched, and the reply is checked against the
 * stored user id because the row may have been filled again meanwhile. OnClicked uses the same id
 * to open the account panel.
 */
#include "frontend/campaign/online_participant_row.h"

#include <algorithm>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/campaign/campaign_screen_flow.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/menus/account_panel.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::Ref;

// Calling this again for the same row finds the component already there instead of adding a
// second. The back reference must be set before Fill, which logs an error and returns without it.
OnlineParticipantRow& OnlineParticipantRow::Of(ParticipantRow& row) {
  Ref<OnlineParticipantRow> online = row.gameObject()->GetComponent<OnlineParticipantRow>();
  if (!online) online = row.gameObject()->AddComponent<OnlineParticipantRow>();
  online->row_ = Ref<ParticipantRow>(&row);
  return *online;
}

void OnlineParticipantRow::Awake() {
  // The listener tests its Ref at the click, so a click that comes after the component is gone
  // does nothing. The button is looked up just once, here.
  if (const auto button = gameObject()->GetComponent<platform::engine::Button>()) {
    const Ref<OnlineParticipantRow> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnClicked();
    });
  }
}

bool OnlineParticipantRow::IsDone(const CampaignManager& manager,
                                  const OnlineCampaignMember& member) {
  // Without an online state nobody counts as done.
  if (!manager.CampaignState()) return false;
  const auto& members = manager.CampaignState()->Members;
  const auto winner = std::find_if(members.begin(), members.end(), [](const auto& m) {
    return m.Share > CampaignManager::kWinningShare;
  });
  // With exit round 5 a member is done at level 5 and above; at level 4 the later rules decide.
  if (member.ExitRound && manager.GetCurrentLevelNumber() >= *member.ExitRound) return true;
  // Members are told apart by user id and place, never by name.
  if (winner != members.end() &&
      (winner->UserId != member.UserId || winner->SlotPosition != member.SlotPosition)) {
    return true;
  }
  // The manager's two answers name no member, so they count just for the player's own human seat.
  return member.UserId == CampaignManager::PlayerUserId() && !member.IsComputer() &&
         (manager.HasFinishedLevel() || manager.AnyCampaignMatches());
}

void OnlineParticipantRow::Fill(const simulation::Campaign& campaign,
                                const simulation::Participant& participant, std::size_t,
                                const OnlineCampaignMember& member) {
  if (!row_) {
    platform::engine::Debug::LogError("OnlineParticipantRow: filled without its row");
    return;
  }
  if (CampaignManager::IsQuitting()) return;
  const auto manager = CampaignManager::Instance();
  if (!manager) return;
  // The ids are stored before FillName runs, because a name reply compares its wanted id with
  // userId.
  userId = member.UserId;
  slotPosition = member.SlotPosition;
  row_->userId = member.UserId;
  row_->nameFromMember = true;
  if (const Ref<ParticipantMarker> marker = row_->levelMarker) {
    marker->userId = member.UserId;
    marker->slotPosition = member.SlotPosition;
    // Shown, the player's own marker takes its holder away.
    if (const auto holder = marker->transform()->parent()) holder->gameObject()->SetActive(true);
  }
  FillName(*manager, participant, member);
  const bool anyShare = std::any_of(campaign.Participants.begin(), campaign.Participants.end(),
                                    [](const auto& p) { return p && p->Share > 0; });
  if (statusMarker) statusMarker->SetActive(anyShare);
  if (participant.Name.empty()) {
    if (row_->avatar) row_->avatar->SetActive(false);
  }
  CampaignStandingsView::Refresh(*row_, campaign);
  ApplyDone(*manager, member);
}

void OnlineParticipantRow::FillName(CampaignManager& manager,
                                    const simulation::Participant& participant,
                                    const OnlineCampaignMember& member) {
  // Computers are settled first, so no name is ever requested for them.
  if (member.IsComputer() && member.Seated) {
    SetName(ParticipantRow::DisplayName(participant));
  } else if (member.IsComputer()) {
    SetName(CampaignText(CampaignUI::kEmptySeatKey));
  } else if (manager.HasName(member.UserId)) {
    SetName(manager.GetNameOf(member));
  } else {
    // The placeholder replaces the former member's name at once; if the fetch fails, it stays.
    SetName(kNamePlaceholder);
    const Ref<OnlineParticipantRow> self(this);
    const int32_t wanted = member.UserId;
    manager.FetchName(wanted).Done(
        [self, wanted](const std::string& name) {
          // The row went, or shows another member by now.
          if (self && self->userId == wanted) self->SetName(name);
        },
        [](std::exception_ptr) {});
  }
}

void OnlineParticipantRow::SetName(const std::string& name) {
  // Names are escaped so that characters in them are not read as markup by the label.
  if (row_ && row_->nameText) row_->nameText->SetText(RoundSummaryCard::EscapeMarkup(name));
}

void OnlineParticipantRow::ApplyDone(const CampaignManager& manager,
                                     const OnlineCampaignMember& member) {
  done = IsDone(manager, member);
  if (!done) return;
  if (row_) {
    if (row_->colourGraphic) row_->colourGraphic->SetColor(doneColour);
    if (row_->portraitImage) row_->portraitImage->SetColor(doneColour);
  }
  if (statusMarker) statusMarker->SetActive(false);
}

void OnlineParticipantRow::OnClicked() {
  // -1 is the id of a row that was never filled.
  if (userId == -1 || userId == CampaignManager::PlayerUserId()) return;
  // The event is logged even without a campaign state, then with id 0.
  int32_t campaignId = 0;
  if (!CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance(); manager && manager->CampaignState()) {
      campaignId = manager->CampaignState()->Id;
    }
  }
  Analytics::Instance().LogEvent(kOpenEvent,
                                 EventParameters{{kOpenSourceKey, kOpenSourceValue},
                                                 {kOpenCampaignKey, std::to_string(campaignId)}});
  const std::string name = row_ && row_->nameText ? row_->nameText->text() : std::string();
  // A screen flow in the scene takes the request; the account panel is driven directly just when
  // there is none.
  if (const auto flow = platform::engine::Object::FindObjectOfType<CampaignScreenFlow>()) {
    flow->ShowAccountPanel(userId, name);
    return;
  }
  const auto panel = platform::engine::Object::FindObjectOfType<AccountPanel>(true);
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  panel->ShowSection(userId, name, true, false);
}

}  // namespace frontend
