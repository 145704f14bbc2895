#include "frontend/app/record_replay_launch.h"

#include <stdexcept>
#include <utility>

#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/platform_service.h"
#include "platform/engine/core/debug.h"

namespace frontend {

using platform::engine::Debug;

bool RecordReplayLaunch::OnRecordLoaded(const DownloadedLevelRecord& record, int32_t entryNumber,
                                        int32_t slotNumber, int32_t ownerId) {
  const auto definition = GameSession::CampaignDefinition();
  std::vector<simulation::PricedOffer> offers;
  std::vector<simulation::ShopItem> items;
  std::vector<simulation::RecordedCommand> commands;
  simulation::LevelSetup setup;
  try {
    if (!definition) throw LaunchInputException("no campaign runs to replay its record");
    offers = record.PricedOffers();
    for (const std::string& id : record.ItemIds) {
      bool found = false;
      for (const simulation::ShopItem& item : definition->ShopItems) {
        if (item.Id == id) {
          items.push_back(item);
          found = true;
          break;
        }
      }
      if (!found)
        Debug::LogWarning("RecordReplayLaunch: the record's item '" + id + "' is unknown");
    }
    commands = LaunchInputs::ReadCommandLog(record.CommandLog);
    simulation::CampaignLevelEntry entry = record.Entry;
    try {
      setup = entry.ToLevelSetup(*definition);
    } catch (const std::exception& e) {
      throw LaunchInputException(std::string("the record's level entry does not fit: ") + e.what());
    }
  } catch (const LaunchInputException& e) {
    SceneLoader::ShowLaunchError(e);
    return false;
  }
  const std::string owner = CampaignSession::Current().GetNameOf(ownerId);
  IPlatformService& platform = PlatformService::Instance();
  platform.SetActivity(PlatformActivity::RecordLevel);
  platform.SetUserName(owner);
  return SceneLoader::LaunchRecordedLevel(
      setup, definition->LevelConfigJson, offers, items, std::move(commands),
      LevelLaunchInfo::CreateCampaign(owner, entryNumber), slotNumber);
}

void RecordReplayLaunch::HideBusy(const platform::engine::Ref<platform::engine::GameObject>& busy) {
  if (busy) busy->SetActive(false);
}

}  // namespace frontend
