/*
 * Fills the level menu, the round result and the stage view with text, and takes them down again.
 * Local figures come from CampaignUI::GetCampaign(), the online standings from the state
 * CampaignManager holds. A fill stops early when its data is missing and passes over a text
 * reference that is not set. The three close through CloseSubScreen, which hands the screen back
 * to CampaignUI; the level menu is only hidden and can be enabled again, while the other two also
 * destroy their object.
 */
#include "frontend/campaign/campaign_sub_screens.h"

#include <string>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

namespace {

// RaiseStateChanged comes last because its subscribers, and the ceremony check it makes, should
// find modalOpen cleared and the sounds back. Without a CampaignUI instance the object is just
// hidden.
void CloseSubScreen(platform::engine::GameObject& go) {
  go.SetActive(false);
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->modalOpen = false;
    screen->UnmuteAll();
    screen->RaiseStateChanged();
  }
}

}  // namespace

// The menu stays open here: the request is raised and whoever subscribes starts the level.
// CanPlayNext is asked at the press, not when the menu was filled.
void CampaignLevelMenu::Play() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr || !PrefabPanel::CanPlayNext()) return;
  screen->LevelLaunchRequested.Raise(0);
}

void CampaignLevelMenu::Close() { CloseSubScreen(*gameObject()); }

namespace {

// Switches the canvas the hints are drawn on, not the queue, so waiting hints are kept. The
// instance is tested because OnDisable can run when CampaignUI has already cleared it.
void ShowScreenHints(bool shown) {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen != nullptr && screen->hintQueue && screen->hintQueue->Canvas) {
    screen->hintQueue->Canvas->SetEnabled(shown);
  }
}

}  // namespace

// Close only hides the menu, so the texts are built anew at each enabling and follow the round.
void CampaignLevelMenu::OnEnable() {
  Refresh();
  ShowScreenHints(false);
}

void CampaignLevelMenu::OnDisable() { ShowScreenHints(true); }

void CampaignLevelMenu::Refresh() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  if (titleText) {
    titleText->SetText(
        CampaignText(kTitleKey, {"round", std::to_string(campaign->Round), "year",
                                 std::to_string(PrefabPanel::YearOfRound(campaign->Round))}));
  }
  if (detailsText) {
    // The figure the level will start with: an online campaign's level set-up takes the
    // definition's start money (the service's level entry), a local one the level start money
    // the player's template raises.
    const int32_t startMoney =
        SceneLoader::IsCampaignGame() ? campaign->Def().StartMoney : campaign->GetLevelStartMoney();
    const std::string money = PlatformHelpers::FormatMoney(false, static_cast<float>(startMoney));
    detailsText->SetText(CampaignText(kDetailsKey, {"money", money}));
  }
}

void CampaignResultView::Close() {
  CloseSubScreen(*gameObject());
  Object::Destroy(Ref<Object>(gameObject()));
}

void CampaignResultView::Refresh() {
  if (SceneLoader::IsCampaignGame()) {
    RefreshOnline();
  } else {
    RefreshLocal();
  }
}

void CampaignResultView::RefreshLocal() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  if (titleText)
    titleText->SetText(CampaignText(kTitleKey, {"round", std::to_string(campaign->Round)}));
  if (!standingsText) return;
  std::string lines;
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    const simulation::Participant& p = *campaign->Participants[i];
    // The break goes before every line but the first, so the text does not end in an empty line.
    if (!lines.empty()) lines += "\n";
    lines += CampaignText(
        kLineKey, {"name", ParticipantRow::DisplayName(p), "money",
                   SignedValueLabel::MoneyText(p.Money()), "share", std::to_string(p.Share)});
  }
  standingsText->SetText(lines);
}

// Leaves the texts untouched until the manager holds a campaign state; the state is dereferenced
// only after that test.
void CampaignResultView::RefreshOnline() {
  if (CampaignManager::IsQuitting()) return;
  const Ref<CampaignManager> manager = CampaignManager::Instance();
  if (!manager || !manager->CampaignState()) return;
  const OnlineCampaignState& state = *manager->CampaignState();
  if (titleText)
    titleText->SetText(CampaignText(kOnlineTitleKey, {"round", std::to_string(state.Round)}));
  if (!standingsText) return;
  std::string lines;
  for (const OnlineCampaignMember& member : state.Members) {
    // The member's latest result: the record of the highest level number it owns.
    const OnlineLevelRecord* latest = nullptr;
    for (const OnlineLevelRecord& record : manager->LevelRecords()) {
      if (record.Result.OwnerSlotPosition != member.SlotPosition) continue;
      // With equal level numbers the earlier record stays: for levels 3, 5, 5 the first 5 is
      // taken.
      if (latest == nullptr || record.LevelNumber > latest->LevelNumber) latest = &record;
    }
    const std::string name = RoundSummaryCard::EscapeMarkup(manager->DisplayName(member));
    const std::string share = std::to_string(member.Share);
    if (!lines.empty()) lines += "\n";
    lines += latest == nullptr
                 ? CampaignText(kNoResultKey, {"name", name, "share", share})
                 : CampaignText(kOnlineLineKey, {"name", name, "money",
                                                 SignedValueLabel::MoneyText(latest->Result.Money),
                                                 "share", share});
  }
  standingsText->SetText(lines);
}

void StageInfoView::Close() {
  CloseSubScreen(*gameObject());
  Object::Destroy(Ref<Object>(gameObject()));
}

void StageInfoView::Setup() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  const int32_t stage = campaign->GetCurrentStageIndex();
  if (titleText) {
    // The index counts from zero and the title from one: index 0 reads as stage 1.
    titleText->SetText(CampaignText(kTitleKey, {"stage", std::to_string(stage + 1)}));
  }
  // Rows of an earlier Setup go first, so a repeated call replaces the list instead of doubling
  // it.
  for (const auto& row : rows_) {
    if (row) Object::Destroy(Ref<Object>(row->gameObject()));
  }
  rows_.clear();
  // Without a row prefab the title is still set and the list stays empty.
  if (!rowPrefab) return;
  for (const simulation::CampaignLevel& level : campaign->Levels) {
    if (level.StageIndex != stage) continue;
    const Ref<CampaignEntryRow> row =
        Object::Instantiate(rowPrefab->As<CampaignEntryRow>(), rowParent);
    if (!row) continue;
    row->Show(level, false, &palette);
    rows_.push_back(row);
  }
}

}  // namespace frontend
