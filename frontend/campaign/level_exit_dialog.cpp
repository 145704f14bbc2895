#include "frontend/campaign/level_exit_dialog.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/time.h"

namespace frontend {

namespace {

int32_t SelectedValue() {
  if (CampaignManager::IsQuitting()) return 0;
  const auto manager = CampaignManager::Instance();
  return manager ? manager->SelectedValue() : 0;
}

}  // namespace

std::string LevelExitDialog::Message(bool& postResult) {
  postResult = false;
  const auto campaign = GameSession::Campaign();
  if (SelectedValue() != kQuietSelectedValue) {
    postResult = campaign && campaign->Round == 1;
    if (postResult) return CampaignText(kFirstRoundKey);
  }
  std::string message = CampaignText(kBaseKey);
  const bool playNext = PrefabPanel::CanPlayNext();
  const bool results = PrefabPanel::CanViewResults();
  if (playNext) message += kSeparator + CampaignText(kPlayNextKey);
  if (results) message += kSeparator + CampaignText(kResultsKey);
  if (!playNext && !results) return std::string();
  return message;
}

void LevelExitDialog::Show() {
  if (!dialogView) {
    SaveAndLeave();
    return;
  }
  bool postResult = false;
  const std::string message = Message(postResult);
  if (message.empty()) {
    SaveAndLeave();
    return;
  }
  dialogView->SetActive(true);
  if (dialogText) dialogText->SetText(message);
  if (dialogButton) {
    dialogButton->onClick.RemoveAllListeners();
    dialogButton->onClick.AddListener([postResult] {
      SaveAndLeave();
      if (postResult) PostSlot();
    });
  }
  gameObject()->SetActive(false);
}

void LevelExitDialog::PostSlot() {
  if (CampaignManager::IsQuitting()) return;
  const auto manager = CampaignManager::Instance();
  const auto service = OnlineService::Instance();
  // A local campaign holds no slot: there is nothing to tell the service.
  if (!manager || !service || !manager->IsSlotOpen()) return;
  const int32_t slot = manager->CurrentSlot();
  // The player is on the way to the menu: a failed post is only logged.
  const auto refused = [slot](const std::exception_ptr& error) {
    base::GetLogger("LevelExitDialog")
        ->warn("leaving slot {} was not posted: {}", slot, FailureText(error));
  };
  service->PostIdWithReply(slot).ThenOrReport([](const nlohmann::json&) {}, refused);
}

void LevelExitDialog::SaveAndLeave() {
  // The dialog is answered over the paused level; no scene starts paused.
  PauseState::Resume();
  SceneLoader::State().LevelEnded = true;
  GameSession::SaveCampaignProgress(true);
  // The dialog has told the player that the campaign goes on at its screen: a campaign of this
  // game's own (not a managed one, whose screen the menu's online page opens) goes there.
  if (SceneLoader::IsCampaignMode() && !SceneLoader::IsCampaignGame() &&
      GameSession::CampaignDefinition()) {
    SceneLoader::ReturnToCampaign();
    return;
  }
  SceneLoader::ReturnToMenu(SceneLoader::IsCampaignGame() ? SceneLoader::kMenuPageOnline
                                                          : SceneLoader::kMenuPageNone);
}

void LevelExitDialog::ShowLeavePopup() {
  GlobalPopupArgs args;
  args.Title = CampaignText(kLeaveTitleKey);
  args.Message = CampaignText(kLeaveMessageKey);
  args.FirstButtonText = CampaignText(kLeaveButtonKey);
  args.ShowFirstButton = true;
  args.OnFirst = [](const std::string&) {
    PostSlot();
    SceneLoader::State().LevelEnded = true;
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
  };
  GlobalPopup::Show(std::move(args));
  gameObject()->SetActive(false);
}

void LevelExitDialog::Close() { gameObject()->SetActive(false); }

void LevelExitDialog::StopTime() { platform::engine::Time::SetTimeScale(0.0f); }
void LevelExitDialog::StartTime() { platform::engine::Time::SetTimeScale(1.0f); }

}  // namespace frontend
