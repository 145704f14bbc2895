#pragma once

// The records of the campaign screen's panels: for each panel kind its id (the lower-case name of
// the kind, and the root of its text keys), the id of the hint record whose placement its opening
// hint uses, and the round from which it is open. The hint record ids double as the keys of the
// screen's hint styles. The table lives in campaign_panel_records.cpp.
//
//   const CampaignPanelRecord* hub = FindPanelRecord("hub");
//   hub->Text.GetTextKeyA();   // "campaign.hub.title"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/campaign/campaign_definition.h"

namespace frontend {

struct CampaignPanelRecord {
  simulation::TextKeyRecord Text;
  std::string HintReference;
  int32_t RequiredRound = 1;
};

const std::vector<CampaignPanelRecord>& CampaignPanelRecords();
const std::vector<simulation::TextKeyRecord>& CampaignHintRecords();
// The first record with the id, or null.
const CampaignPanelRecord* FindPanelRecord(std::string_view id);
const simulation::TextKeyRecord* FindHintRecord(std::string_view id);

}  // namespace frontend
