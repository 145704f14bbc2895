#pragma once

// CampaignSession: what the launch state, the game session and the launch records ask of the
// campaign manager, which lives in a higher layer and installs itself here when it starts. Until
// one is installed, the default answers that no campaign slot is current: a campaign outcome is
// logged and the player is returned to the menu.
//
//   CampaignSession::Install(std::make_shared<ManagerSession>(manager));   // the manager's start
//   CampaignSession& campaign = CampaignSession::Current();
//   if (campaign.CurrentSlot() == CampaignSession::kNoSlot) ...
//   campaign.StartGame(slot, definition, value, state).ThenOrReport();
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/util/promise.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

// One of the manager's save slots: its id and the map key of its campaign scene.
struct CampaignSlotEntry {
  int32_t Id = -1;
  std::string MapKey;
};

class CampaignSession {
 public:
  static constexpr int32_t kNoSlot = -1;
  // The menu page the default returns the player to after a campaign game.
  static constexpr int32_t kReturnMenuPage = 2;

  virtual ~CampaignSession() = default;

  // The current save-slot number; kNoSlot when none is set.
  virtual int32_t CurrentSlot() const = 0;
  // The campaign definition's text of the current slot.
  virtual std::string Definition() const = 0;
  virtual void SetDefinition(std::string definition) = 0;
  // The value selected for the current slot, and the slot's stored state, both handed back
  // unchanged to StartGame.
  virtual int32_t SelectedValue() const = 0;
  virtual nlohmann::json StoredState() const = 0;
  // The manager's slot entries, in its order.
  virtual std::vector<CampaignSlotEntry> SlotEntries() const = 0;
  // Starts (again) the campaign game of a slot; settles once its scene change is under way.
  virtual Promise<> StartGame(int32_t slot, std::string definition, int32_t value,
                              nlohmann::json storedState) = 0;
  // Posts the level result of a campaign game.
  virtual Promise<> CreateLevelResult(int32_t profit,
                                      const std::vector<simulation::RecordedCommand>& commands,
                                      bool artifactsFound, std::string lastArtifactKey) = 0;
  // The name stored for a user id; empty while it is being loaded.
  virtual std::string GetNameOf(int32_t userId) = 0;
  // Clears the campaign view's state for a campaign screen entered afresh.
  virtual void ResetCampaignView() = 0;

  // The installed session, else the default.
  static CampaignSession& Current();
  // A null session removes the installed one.
  static void Install(std::shared_ptr<CampaignSession> session);
  static bool IsInstalled();
};

}  // namespace frontend
