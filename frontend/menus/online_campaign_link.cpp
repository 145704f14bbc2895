/*
 * Turns a slot id into a running campaign through a component kept alive across scenes.
 * OpenCampaign checks the data version, then saves a running level's replay, then splits on the
 * sign-in. A signed-in player's record is fetched and passed to StartFromRecord, which checks the
 * base path before the campaign manager sees it. Awake registers the instance and OnDestroy drops
 * it.
 */
#include "frontend/menus/online_campaign_link.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "frontend/app/build_config.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "frontend/menus/main_menu.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;
using P = OnlineServiceProtocol;

namespace {

OnlineCampaignLink* instance = nullptr;

std::string ActiveScene() { return platform::engine::SceneManager::GetActiveScene().name(); }

}  // namespace

OnlineCampaignLink* OnlineCampaignLink::Instance() { return instance; }

void OnlineCampaignLink::Awake() {
  // The copy leaves before it registers, so `instance` still points to the first one.
  if (instance != nullptr && instance != this) {
    Object::Destroy(Ref<Object>(gameObject()));
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(Ref<Object>(gameObject()));
}

void OnlineCampaignLink::OnDestroy() {
  // A copy destroyed by Awake comes here too; the comparison keeps it from clearing the pointer to
  // the live instance.
  if (instance == this) instance = nullptr;
}

Promise<> OnlineCampaignLink::StartFromRecord(int32_t slotId, const nlohmann::json& record) {
  if (!record.is_object()) {
    return Promise<>::Rejected(
        std::make_exception_ptr(std::invalid_argument("OnlineCampaignLink: no slot record")));
  }
  const auto path = record.find(P::Json::kSlotDefinition);
  const auto value = record.find(P::Json::Level::kLaunchValue);
  const std::string basePath =
      path != record.end() && path->is_string() ? path->get<std::string>() : std::string();
  // A missing or non-integer value becomes 0, while a missing path becomes an empty string and
  // goes through the check below.
  const int32_t selected =
      value != record.end() && value->is_number_integer() ? value->get<int32_t>() : 0;
  // The base path comes from outside: only the service's own host is taken.
  if (!CampaignManager::IsAcceptableBasePath(basePath)) {
    return Promise<>::Rejected(std::make_exception_ptr(
        std::invalid_argument("OnlineCampaignLink: the slot's base path is not the service's")));
  }
  const auto manager = CampaignManager::Instance();
  if (!manager) return Promise<>::Resolved();
  return manager->StartGame(slotId, basePath, selected, {});
}

void OnlineCampaignLink::OpenCampaign(int32_t slotId) {
  if (!BuildConfig::CheckDataVersion()) return;
  // Saved ahead of the sign-in test, so both ways out of the level keep the replay.
  if (ActiveScene() == SceneLoader::kGameScene) {
    if (LevelScript* level = LevelScript::Current()) level->SaveReplay();
  }
  const auto service = OnlineService::Instance();
  if (service && service->IsLoggedIn()) {
    service->GetByIdQuiet(slotId)
        .Then([slotId](const nlohmann::json& record) { StartFromRecord(slotId, record).Done(); })
        .Catch([](std::exception_ptr error) {
          // The player stays where they are.
          try {
            // An exception_ptr shows its type only when rethrown; what is not a std::exception
            // gets a fixed text.
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            platform::engine::Debug::LogException(e);
          } catch (...) {
            platform::engine::Debug::LogError("OnlineCampaignLink: the slot record failed");
          }
        })
        .Done();
    return;
  }
  if (ActiveScene() != SceneLoader::kMenuScene) {
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
    return;
  }
  if (const auto menu = Object::FindObjectOfType<MainMenu>()) menu->RefreshRemoteStatus(nullptr);
}

}  // namespace frontend
