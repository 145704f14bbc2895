// LevelScript: the end of a level, the outcome by launch kind, replay saving, leaving the level
// and rebuilding it.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "frontend/app/build_config.h"
#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/pending_challenge_result.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/slot_info.h"
#include "frontend/core/unlock_record.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_table.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "simulation/campaign/campaign.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"

namespace frontend {

namespace {

base::DateTime UtcNow() {
  return base::DateTime::FromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
}

std::vector<simulation::RecordedCommand> RecordedCommandsOf(
    const simulation::LevelSimulation& simulation) {
  const auto& recorder = simulation.Recorder();
  return recorder == nullptr ? std::vector<simulation::RecordedCommand>{} : recorder->Commands;
}

// The next replay as the service sends it: the stored replay's fields by name. What the launch
// does with them (the log, the modifiers) it checks itself before anything changes.
StoredReplay ReadStoredReplay(const nlohmann::json& reply) {
  StoredReplay replay;
  replay.Caption = reply.value("Caption", std::string());
  replay.HasUpgradeList = reply.value("HasUpgradeList", uint8_t{0});
  replay.CommandLog = reply.value("CommandLog", std::string());
  replay.UpgradeIds = reply.value("UpgradeIds", std::string());
  replay.ExtraModifiers = reply.value("ExtraModifiers", std::string());
  replay.Seed = reply.value("Seed", uint64_t{0});
  replay.LevelName = reply.value("LevelName", std::string());
  replay.BuriedItems = reply.value("BuriedItems", uint8_t{0});
  replay.ValueA = reply.value("ValueA", int32_t{0});
  replay.ValueB = reply.value("ValueB", int32_t{0});
  return replay;
}

int32_t SlotKindOfLaunch() {
  const LaunchState& launch = SceneLoader::State();
  if (launch.IsChallengeLaunch) return 1;
  if (launch.IsSecondaryLaunch) return 2;
  if (launch.IsCampaignGame) return 3;
  return 0;
}

}  // namespace

void LevelScript::OnLevelFinished() {
  const LaunchState& launch = SceneLoader::State();
  if (launch.IsWatchingReplay) {
    FinishOnline();
    return;
  }
  SaveOutcome();
  if (SceneLoader::IsCampaignMode() && GameSession::OptionA()) {
    GameSession::SetOptionA(false);
    SceneLoader::State().LevelEnded = true;
    SceneLoader::ReturnToCampaign();
    return;
  }
  if (!SceneLoader::HasRecordedCommands() && simulation_->HasStatistics()) {
    const int32_t profit = simulation_->Statistics()->ComputeProfit();
    const std::vector<simulation::RecordedCommand> commands = RecordedCommandsOf(*simulation_);
    if (launch.IsChallengeLaunch) {
      // The result is kept until the service has it: a failed submission leaves it stored for
      // the pending-result upload.
      PendingChallengeResult(launch.ChallengeId, commands, profit, BuildConfig::BuildNumber())
          .Store();
      OnlineService::Instance()
          ->SubmitReplay(profit, commands, launch.ChallengeId)
          .Then([](const HttpResponse&) { PendingChallengeResult::Delete(); })
          .ThenOrReport();
    } else if (SceneLoader::IsCampaignMode()) {
      const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
      if (campaign != nullptr) {
        campaign->ApplyLevelResult(*simulation_);
        GameSession::SaveCampaignProgress(true);
      }
    } else if (SceneLoader::IsCampaignGame()) {
      const std::string lastArtifact = simulation_->Statistics()->LastArtifactKey;
      auto self = platform::engine::Ref<LevelScript>(this);
      CampaignSession::Current()
          .CreateLevelResult(profit, commands, !lastArtifact.empty(), lastArtifact)
          .Then([statistics = simulation_->SharedStatistics()] {
            SceneLoader::RunAfterLevel(statistics);
          })
          .Catch([self](const std::exception_ptr& error) {
            if (self) self->SaveReplay();
            SceneLoader::ReturnToMenu(CampaignSession::kReturnMenuPage);
            std::rethrow_exception(error);
          })
          .ThenOrReport();
      SetFastForwardLatched(false);
      return;
    }
  }
  SetFastForwardLatched(false);
  SceneLoader::RunAfterLevel(simulation_->SharedStatistics());
}

void LevelScript::FinishOnline() {
  finishOnlineAttempt_ = 0;
  RequestNextReplay();
}

void LevelScript::RequestNextReplay() {
  auto self = platform::engine::Ref<LevelScript>(this);
  OnlineService::Instance()
      ->GetFixed()
      .Then([](const nlohmann::json& reply) { SceneLoader::LaunchReplay(ReadStoredReplay(reply)); })
      .Catch([self](const std::exception_ptr&) {
        if (self) self->RetryNextReplay();
      })
      .ThenOrReport();
}

void LevelScript::RetryNextReplay() {
  ++finishOnlineAttempt_;
  if (finishOnlineAttempt_ >= kFinishOnlineAttempts) {
    logger_->warn("no next replay after {} attempts; back to the menu", finishOnlineAttempt_);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
    return;
  }
  StartCoroutine(RetryNextReplayAfter(FinishOnlineDelay(finishOnlineAttempt_)), "RetryNextReplay");
}

float LevelScript::FinishOnlineDelay(int32_t failedAttempts) {
  float delay = kFinishOnlineFirstDelaySeconds;
  for (int32_t i = 1; i < failedAttempts; ++i) delay *= 2.0f;
  return delay;
}

platform::engine::IEnumerator LevelScript::RetryNextReplayAfter(float seconds) {
  co_await platform::engine::WaitForSecondsRealtime{seconds};
  RequestNextReplay();
}

void LevelScript::SaveOutcome() {
  const LaunchState& launch = SceneLoader::State();
  if (launch.IsCampaignMode) {
    GameSession::SetReplayRecord(nullptr);
    GameSession::SaveCampaignProgress(false);
    return;
  }
  if (launch.IsChallengeLaunch) {
    SaveManager::DeleteSlotInfo(1);
    return;
  }
  if (launch.IsSecondaryLaunch) {
    if (simulation_ != nullptr && simulation_->HasStatistics() && launch.LevelSetup.has_value()) {
      UnlockRecord& record = UnlockRecord::Instance();
      const int32_t profit = simulation_->Statistics()->ComputeProfit();
      const uint64_t seed = launch.LevelSetup->Seed;
      auto entry = std::find_if(record.SeedBests.begin(), record.SeedBests.end(),
                                [seed](const SeedBestEntry& e) { return e.Seed == seed; });
      if (entry == record.SeedBests.end()) {
        record.SeedBests.push_back(SeedBestEntry{seed, profit});
      } else if (entry->BestProfit < profit) {
        entry->BestProfit = profit;
      }
      SaveManager::SaveUnlockRecord(record);
    }
    SaveManager::DeleteSlotInfo(2);
    return;
  }
  SaveManager::DeleteSlotInfo(launch.IsCampaignGame ? 3 : 0);
}

std::shared_ptr<ReplayRecord> LevelScript::BuildReplayRecord() const {
  auto record = std::make_shared<ReplayRecord>();
  const auto& recorder = simulation_->Recorder();
  if (recorder != nullptr) {
    record->Commands = recorder->Commands;
    record->EndTick = recorder->EndTick;
  }
  const LaunchState& launch = SceneLoader::State();
  record->LaunchSlot = launch.LaunchSlot;
  record->BuildNumber = BuildConfig::BuildNumber();
  record->Finished = simulation_->State().IsFinished;
  if (record->Finished && simulation_->HasStatistics()) {
    const simulation::LevelStatistics& statistics = *simulation_->Statistics();
    record->Profit = statistics.ComputeProfit();
    record->ArtifactKey = statistics.LastArtifactKey;
    record->ArtifactsFound = !statistics.LastArtifactKey.empty();
  }
  const std::optional<simulation::LevelSetup>& setup = simulation_->State().Setup;
  if (launch.IsCampaignMode) {
    if (const auto campaign = GameSession::Campaign()) record->CampaignRound = campaign->Round;
    record->SpecialLevel = NameContains(SetupName(), kSpecialLevelTheme);
    record->Seed = setup.has_value() ? setup->Seed : 0;
  } else {
    record->LevelSetup = setup;
  }
  return record;
}

void LevelScript::SaveReplay() {
  if (simulation_ == nullptr || !simulation_->IsRecording() || DisableSaving) return;
  std::shared_ptr<ReplayRecord> record = BuildReplayRecord();
  if (SceneLoader::IsCampaignMode()) {
    GameSession::SetReplayRecord(std::move(record));
    GameSession::SaveCampaignProgress(true);
    return;
  }
  SlotInfo info;
  info.SlotKind = SlotKindOfLaunch();
  info.SavedTime = UtcNow();
  info.Replay = std::move(record);
  SaveManager::SaveSlotInfo(info);
}

void LevelScript::QuitToMenu() {
  PauseState::Resume();
  SaveReplay();
  SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
}

void LevelScript::EndLevel() {
  if (!IsSetUp) return;
  AltPaletteCache.reset();
  LevelViewTable::Clear(*this);
  if (LevelPool) LevelPool->DespawnAll();
  SetupLevel();
  if (LevelRebuilt.HasSubscribers()) LevelRebuilt.Raise();
}

}  // namespace frontend
