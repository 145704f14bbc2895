/*
 * Offers one loan unit to take and, while a loan is open, one to repay. A click only stores an
 * action; Confirm later runs it, which raises the matching loan request on the screen. The answer
 * returns through a callback that rebuilds the entries and announces the changed state, so the
 * loan itself is never altered here.
 */
#include "frontend/campaign/bank_panel.h"

#include <string>
#include <utility>
#include <vector>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/localization.h"

namespace frontend {

using platform::engine::Ref;

void BankPanel::OnFrameBuilt() {
  CampaignPanel::OnFrameBuilt();
  if (confirmControl) {
    const Ref<BankPanel> self(this);
    confirmControl->onClick.AddListener([self] {
      if (self) self->Confirm();
    });
  }
  UpdateForParticipant(true);
}

void BankPanel::RefreshContent(bool) {
  Clear();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || CampaignUI::IsCampaignOver()) return;
  const simulation::Participant& player = campaign->Player();
  const auto add = [&](int32_t id, const char* key) {
    PanelEntryDetails details;
    details.PrefabKey = PrefabPanel::kEntryKey;
    details.Id = id;
    details.Label = CampaignText(key);
    details.ClickArgument = CampaignText(kLoansKey, {"units", std::to_string(player.LoanUnits)});
    AddEntry(std::move(details));
  };
  add(kTakeEntry, kTakeKey);
  // At 0 units there is nothing to repay, so the take entry stands alone.
  if (player.LoanUnits > 0) add(kRepayEntry, kRepayKey);
}

void BankPanel::OnEntryClicked(int32_t id, const std::string& argument) {
  SelectEntry(id, argument);
  const Ref<BankPanel> self(this);
  selectedAction = [self, id] {
    if (!self || self->screen == nullptr) return;
    // The answer may arrive after the panel or its screen has gone, so both are checked again
    // inside.
    const RequestDone done = [self](bool accepted) {
      if (!self) return;
      if (!accepted && self->captionText) self->captionText->SetText(CampaignText(kRefusedKey));
      self->RefreshContent(false);
      if (self->screen != nullptr) self->screen->RaiseStateChanged();
    };
    if (id == kTakeEntry) {
      self->screen->LoanTakeRequested.Raise({done, 1});
    } else {
      self->screen->LoanRepayRequested.Raise({done, 1});
    }
  };
}

void BankPanel::Confirm() {
  // Taken out before the call: one selection sends one request, and a second press does nothing
  // until an entry is clicked again.
  const std::function<void()> action = std::move(selectedAction);
  selectedAction = nullptr;
  if (action) action();
}

}  // namespace frontend
