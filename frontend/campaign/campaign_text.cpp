#include "frontend/campaign/campaign_text.h"

#include "frontend/core/localization.h"

namespace frontend {

std::string CampaignText(const std::string& key, const std::vector<std::string>& pairs) {
  if (!Localization::IsLoaded()) return key;
  return pairs.empty() ? Localization::Get(key) : Localization::GetWithParams(key, pairs);
}

}  // namespace frontend
