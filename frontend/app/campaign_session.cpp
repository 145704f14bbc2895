/*
 * Gives callers a campaign session whether or not one is installed, by keeping the installed one
 * and a do-nothing fallback in one engine-local record. Current picks between them on each call,
 * so its callers need no null check. The fallback reports no slot and empty data and ignores what
 * it is given. It logs a game start or a level result, but only the start goes on to the menu.
 */
#include "frontend/app/campaign_session.h"

#include <utility>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

using platform::engine::Debug;

// No campaign manager: no slot is current, nothing is stored.
class NoCampaignSession final : public CampaignSession {
 public:
  int32_t CurrentSlot() const override { return kNoSlot; }
  std::string Definition() const override { return {}; }
  void SetDefinition(std::string) override {}
  int32_t SelectedValue() const override { return 0; }
  nlohmann::json StoredState() const override { return nlohmann::json(); }
  std::vector<CampaignSlotEntry> SlotEntries() const override { return {}; }
  Promise<> StartGame(int32_t slot, std::string, int32_t, nlohmann::json) override {
    Debug::LogWarning("CampaignSession: no campaign manager to start the game of slot " +
                      std::to_string(slot) + "; returning to the menu");
    SceneLoader::ReturnToMenu(kReturnMenuPage);
    return Promise<>::Resolved();
  }
  Promise<> CreateLevelResult(int32_t profit,
                              const std::vector<simulation::RecordedCommand>& commands,
                              bool artifactsFound, std::string lastArtifactKey) override {
    Debug::LogWarning("CampaignSession: no campaign manager takes the level result (profit " +
                      std::to_string(profit) + ", " + std::to_string(commands.size()) +
                      " commands, artifacts found " + (artifactsFound ? "yes" : "no") +
                      ", last artifact '" + lastArtifactKey + "')");
    // Resolved although nothing was posted, so a caller's chain goes on as it would after a
    // successful post.
    return Promise<>::Resolved();
  }
  std::string GetNameOf(int32_t) override { return {}; }
  void ResetCampaignView() override {}
};

struct Installed {
  std::shared_ptr<CampaignSession> session;
  NoCampaignSession fallback;
};

Installed& CampaignSessionLocals() { return platform::engine::EngineLocal<Installed>::Get(); }

}  // namespace

// The reference carries no ownership: Install drops the record's share of the earlier session, so
// ask again after an Install instead of keeping the reference.
CampaignSession& CampaignSession::Current() {
  Installed& state = CampaignSessionLocals();
  if (state.session) return *state.session;
  return state.fallback;
}

void CampaignSession::Install(std::shared_ptr<CampaignSession> session) {
  CampaignSessionLocals().session = std::move(session);
}

bool CampaignSession::IsInstalled() { return CampaignSessionLocals().session != nullptr; }

}  // namespace frontend
