/*
 * Offers two entries, one leading to the screen's results and one to its level info, and runs an
 * introductory walkthrough. RefreshContent rebuilds the entries, a click puts the chosen entry's
 * action in selectedAction, and Close runs that action while HideContent drops it. The walkthrough
 * begins from Start, and its completion is remembered in the session's string list.
 */
#include "frontend/campaign/campaign_records_panel.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/prefab_panel.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Ref;

void CampaignRecordsPanel::RefreshContent(bool) {
  Clear();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  // The actions run later than this call, so they hold a Ref and test both it and the screen when
  // they run.
  const Ref<CampaignRecordsPanel> self(this);
  const auto add = [this](int32_t id, const char* key, std::function<void()> action) {
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.Id = id;
    details.Label = CampaignText(key);
    details.SelectedTitle = details.Label;
    details.ConfirmAction = std::move(action);
    AddEntry(std::move(details));
  };
  add(kStandingsEntry, kStandingsKey, [self] {
    if (self && self->screen != nullptr) self->screen->ShowResult();
  });
  add(kRoundsEntry, kRoundsKey, [self] {
    if (self && self->screen != nullptr) self->screen->ShowLevelInfo();
  });
}

void CampaignRecordsPanel::OnEntryClicked(int32_t id, const std::string& caption) {
  SelectEntry(id, caption);
  if (const auto action = entryActions.find(id); action != entryActions.end()) {
    selectedAction = action->second;
  }
  if (const auto title = entryTitles.find(id); title != entryTitles.end() && titleText) {
    titleText->SetText(title->second);
  }
}

void CampaignRecordsPanel::Close() {
  CampaignPanel::Close();
  // The action may leave the screen: the panel forgets it first.
  const std::function<void()> action = std::move(selectedAction);
  // A moved-from std::function has no specified value, so it is emptied explicitly. The local copy
  // also survives a HideContent during the steps below.
  selectedAction = nullptr;
  // The base Close may have led to another panel; asking for None then would close that one.
  if (screen != nullptr && screen->currentPanel == kind) screen->ShowPanel(Kind::None);
  if (action) action();
}

void CampaignRecordsPanel::Start() {
  CampaignPanel::Start();
  if (walkthrough && !walkthrough->IsRunning() && CampaignUI::GetCampaign() && IsNewThisRound() &&
      !WalkthroughSeen()) {
    walkthrough->finished = [] {
      // Checked again at the end, so the key is not added twice and nothing is written without a
      // running save.
      if (GameSession::RunningSaveGame() && !WalkthroughSeen()) {
        GameSession::StringListA().emplace_back(kWalkthroughSeenKey);
      }
    };
    walkthrough->Begin();
  }
}

bool CampaignRecordsPanel::WalkthroughSeen() {
  if (!GameSession::RunningSaveGame()) return false;
  const std::vector<std::string>& seen = GameSession::StringListA();
  return std::find(seen.begin(), seen.end(), kWalkthroughSeenKey) != seen.end();
}

void CampaignRecordsPanel::OnFrameBuilt() {
  CampaignPanel::OnFrameBuilt();
  // The entries' layout lets go of the entry the walkthrough lifts out.
  if (guide && entryContainer) {
    guide->switchable = entryContainer->GetComponent<platform::engine::VerticalLayoutGroup>();
  }
}

void CampaignRecordsPanel::HideContent() {
  CampaignPanel::HideContent();
  selectedAction = nullptr;
}

}  // namespace frontend
