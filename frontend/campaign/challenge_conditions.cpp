/*
 * Turns a challenge's two numbers into conditions held by the screen's panels. The lambdas keep
 * those numbers by value but ask CampaignUI for the campaign at each check, so one registration
 * follows the rounds as they pass. Item conditions are made from the shop items the campaign
 * defines at the moment of the call.
 */
#include "frontend/campaign/challenge_conditions.h"

#include <cctype>

#include "frontend/campaign/campaign_ui.h"

namespace frontend {

namespace {

std::string ChallengeLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int32_t RunningRound() {
  const auto campaign = CampaignUI::GetCampaign();
  return campaign ? campaign->Round : -1;
}

}  // namespace

std::string ChallengeItemKey(const std::string& kindId, const std::string& itemId) {
  return ChallengeLower(kindId) + kChallengeItemSeparator + ChallengeLower(itemId);
}

std::string ItemKindOf(const simulation::ShopItem& item) {
  // Without a '.' find returns npos, and substr then takes the whole id.
  return ChallengeLower(item.Id.substr(0, item.Id.find('.')));
}

void RegisterChallengeConditions(const ChallengeOptions& options, CampaignUI& screen) {
  const int32_t first = options.First;
  if (CampaignPanel* bank = screen.Panel(CampaignPanel::Kind::Bank)) {
    bank->conditions.Register(kChallengeRoundKey, [first] {
      const auto campaign = CampaignUI::GetCampaign();
      return campaign != nullptr && campaign->Round > first;
    });
  }
  const int32_t window = options.Second;
  const auto campaign = CampaignUI::GetCampaign();
  // The bank's condition is already registered here, so a window below 1 drops only the item
  // windows.
  if (window < 1 || !campaign || !campaign->Definition) return;
  for (const auto& [kind, panel] : screen.panels) {
    if (!panel || kind == CampaignPanel::Kind::None) continue;
    const std::string kindId = CampaignPanel::KindId(kind);
    for (const simulation::ShopItem& item : campaign->Def().ShopItems) {
      if (ItemKindOf(item) != kindId) continue;
      const int64_t start = item.MinRound;
      panel->conditions.Register(ChallengeItemKey(kindId, item.Id), [start, window] {
        const int64_t round = RunningRound();
        // The end is exclusive: a start of 3 and a window of 2 allow rounds 3 and 4.
        return start <= round && round < start + window;
      });
    }
  }
}

}  // namespace frontend
