#pragma once

// OnlineCampaignLink: opens an online campaign by its slot id from wherever the player is (an
// outside event carries the id). In the game scene the running level's replay is saved first;
// a signed-in player's slot record is fetched and the campaign started through the campaign
// manager; a player who is not signed in goes back to the menu's online page (in the menu its
// online status is refreshed). One instance for the process: later copies destroy themselves.
//
//   OnlineCampaignLink::Instance()->OpenCampaign(slotId);
//
// Main thread only.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class OnlineCampaignLink final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineCampaignLink);

  // The live instance, or null.
  static OnlineCampaignLink* Instance();

  void OpenCampaign(int32_t slotId);
  // The start of the slot's campaign from its record (the base path and the selected value).
  static Promise<> StartFromRecord(int32_t slotId, const nlohmann::json& record);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace frontend
