#pragma once

// ManagerSession: the campaign manager as the CampaignSession of the layers below it (launch
// state, game session, level end). The manager installs one when it opens a slot; until then no
// slot is current.
//
//   CampaignSession::Install(std::make_shared<ManagerSession>());
//
// The session's "definition" is the manager's base path, its stored state the name cache as a
// JSON object {"<user id>": "<name>"}, its slot entries those of the online service's list of
// the user's online campaigns. Main thread only.

#include "frontend/app/campaign_manager.h"
#include "frontend/app/campaign_session.h"

namespace frontend {

class ManagerSession final : public CampaignSession {
 public:
  int32_t CurrentSlot() const override;
  std::string Definition() const override;
  void SetDefinition(std::string definition) override;
  int32_t SelectedValue() const override;
  nlohmann::json StoredState() const override;
  std::vector<CampaignSlotEntry> SlotEntries() const override;
  Promise<> StartGame(int32_t slot, std::string definition, int32_t value,
                      nlohmann::json storedState) override;
  Promise<> CreateLevelResult(int32_t profit,
                              const std::vector<simulation::RecordedCommand>& commands,
                              bool artifactsFound, std::string lastArtifactKey) override;
  std::string GetNameOf(int32_t userId) override;
  void ResetCampaignView() override {}

  // The name cache of a stored state; entries that are not (decimal id, text) are skipped.
  static CampaignManager::NameCache NamesOf(const nlohmann::json& storedState);
};

}  // namespace frontend
