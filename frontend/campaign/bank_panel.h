#pragma once

// BankPanel: the campaign screen's bank (panel kind 6, also the anchor of the debt warnings): a
// loan of one unit taken or repaid through the screen's loan requests. Its show step adds its
// own confirm to the frame's button and refreshes its badge for the player.
//
//   screen->ShowPanel(CampaignPanel::Kind::Bank);   // entries: take a unit, repay a unit
//
// Main thread only.

#include <cstdint>
#include <string>

#include "frontend/campaign/campaign_panel.h"

namespace frontend {

class BankPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(BankPanel);

  static constexpr int32_t kTakeEntry = 0;
  static constexpr int32_t kRepayEntry = 1;
  static constexpr const char* kTakeKey = "campaign.bank.take";
  static constexpr const char* kRepayKey = "campaign.bank.repay";
  static constexpr const char* kLoansKey = "campaign.bank.loans";
  static constexpr const char* kRefusedKey = "campaign.bank.refused";

  BankPanel() { kind = Kind::Bank; }

  void OnFrameBuilt() override;
  void RefreshContent(bool flag) override;
  void OnEntryClicked(int32_t id, const std::string& argument) override;
  // The selected entry's request, its answer shown in the caption.
  void Confirm();
};

}  // namespace frontend
