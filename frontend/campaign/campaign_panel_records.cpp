#include "frontend/campaign/campaign_panel_records.h"

namespace frontend {

// The panels of the campaign screen and the rounds they open in. The hub is there from the
// start, and so are the card game, the auctions and the round's offers; the bank (loans, and the
// anchor of the debt warning) and the records (the standings, the rounds played) from round 2,
// the shop from round 3. Their texts are
// data/localization's "campaign.<id>..." keys.
const std::vector<CampaignPanelRecord>& CampaignPanelRecords() {
  static const std::vector<CampaignPanelRecord> records = {
      {{"hub"}, "hint.hub", 1},         {{"bank"}, "hint.bank", 2},
      {{"shop"}, "hint.shop", 3},       {{"cards"}, "hint.cards", 1},
      {{"auction"}, "hint.auction", 1}, {{"offers"}, "hint.offers", 1},
      {{"records"}, "hint.records", 2},
  };
  return records;
}

const std::vector<simulation::TextKeyRecord>& CampaignHintRecords() {
  static const std::vector<simulation::TextKeyRecord> records = {
      {"hint.hub"},     {"hint.bank"},   {"hint.shop"},   {"hint.cards"},
      {"hint.auction"}, {"hint.offers"}, {"hint.records"}};
  return records;
}

const CampaignPanelRecord* FindPanelRecord(std::string_view id) {
  for (const CampaignPanelRecord& record : CampaignPanelRecords()) {
    if (record.Text.Id == id) return &record;
  }
  return nullptr;
}

const simulation::TextKeyRecord* FindHintRecord(std::string_view id) {
  for (const simulation::TextKeyRecord& record : CampaignHintRecords()) {
    if (record.Id == id) return &record;
  }
  return nullptr;
}

}  // namespace frontend
