#pragma once

// CampaignRecordsPanel: the campaign screen's records (panel kind 5): the standings so far and
// the rounds played, each opened once its entry is chosen and confirmed. Its guide layer is what
// the walkthrough of a new player lifts out of it (WalkthroughGuide); the walkthrough starts when
// the panel is new this round, until the player has once been walked through to its end.
//
//   screen->ShowPanel(CampaignPanel::Kind::Records);
//
// Main thread only.

#include <cstdint>
#include <string>

#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_walkthrough.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class CampaignRecordsPanel final : public CampaignPanel {
 public:
  ENGINE_COMPONENT(CampaignRecordsPanel);

  static constexpr int32_t kStandingsEntry = 0;
  static constexpr int32_t kRoundsEntry = 1;
  static constexpr const char* kStandingsKey = "campaign.records.standings";
  static constexpr const char* kRoundsKey = "campaign.records.rounds";
  // Kept in the saved game's once-only keys when the player has been walked through the
  // records: the walkthrough plays once per campaign.
  static constexpr const char* kWalkthroughSeenKey = "records.walkthrough";

  CampaignRecordsPanel() { kind = Kind::Records; }

  // The guide layer (over the panel's frame) and the walkthrough that lifts it out.
  platform::engine::Ref<WalkthroughGuide> guide;
  platform::engine::Ref<CampaignWalkthrough> walkthrough;

  void RefreshContent(bool) override;
  void OnEntryClicked(int32_t id, const std::string& caption) override;
  // Confirms: the chosen entry opens.
  void Close() override;
  void HideContent() override;
  void OnFrameBuilt() override;
  // The player has been walked through the records in this saved game.
  static bool WalkthroughSeen();

 protected:
  // Starts the walkthrough when the records are new this round and it was not seen through.
  void Start() override;
};

}  // namespace frontend
