/*
 * Sends one quiet request for the current slot's record once the focus, campaign and slot checks
 * pass, then checks the slot and the JSON shape again in the reply before writing to the session.
 */
#include "frontend/level/campaign_definition_refresher.h"

#include "frontend/app/campaign_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"

namespace frontend {

Promise<> CampaignDefinitionRefresher::Refresh(bool focused) {
  if (!focused || !SceneLoader::IsCampaignGame() || !SceneLoader::IsCampaignMode()) {
    return Promise<>::Resolved();
  }
  const int32_t slot = CampaignSession::Current().CurrentSlot();
  if (slot == CampaignSession::kNoSlot) return Promise<>::Resolved();
  return OnlineService::Instance()->GetByIdQuiet(slot).Then([slot](const nlohmann::json& record) {
    // Fetched again, not captured: by the time the reply comes, the current slot may differ from
    // the one asked for.
    CampaignSession& campaign = CampaignSession::Current();
    if (campaign.CurrentSlot() != slot || !record.is_object()) return;
    const auto text = record.find(OnlineServiceProtocol::Json::kSlotDefinition);
    if (text == record.end() || !text->is_string()) return;
    if (text->get<std::string>() != campaign.Definition())
      campaign.SetDefinition(text->get<std::string>());
  });
}

}  // namespace frontend
