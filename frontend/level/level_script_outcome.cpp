// LevelScript: the end of a level, the outcome by launch kind, replay saving, leaving the level
// and rebuilding it.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>

#include "frontend/app/build_config.h"
#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/pending_challenge_result.h"
#include "frontend/app/reply_reader.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/slot_info.h"
#include "frontend/core/unlock_record.h"
#include "frontend/core/wait_cache.h"
#include "frontend/level/level_child_animation.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_table.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/texture.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_conversions.h"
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
  return simulation.RecordedCommandsWithQueued();
}

// No usable answer came (refused, timed out, cut off): the service cannot be reached.
bool IsNetworkError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    return e.IsNetworkError;
  } catch (...) {
    return false;
  }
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
  CaptureSnapshot();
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
        // An online campaign's services book the posted profit alone: the entry's income is
        // neither taken off the money nor off the result the panel shows, which are then the
        // level's profit as posted (with it taken off, a lost entry read "--¥319" and a profit of
        // ¥300 showed and booked as ¥619).
        GameSession::SetCampaignEntryIncome(
            SceneLoader::IsCampaignGame() ? 0 : IncomeForCurrentEntry(*campaign));
        if (SceneLoader::IsCampaignGame()) {
          FinishCampaignGame(*campaign, profit, commands);
          SetFastForwardLatched(false);
          // The posted result leads on (RunAfterLevel once it is in); leading on now as well
          // would change scenes twice.
          return;
        }
        Analytics::Instance().LogEvent(
            kCampaignLevelEvent,
            EventParameters{{kCampaignLevelRoundKey, std::to_string(campaign->Round)},
                            {kCampaignLevelCampaignKey, campaign->Def().Name}});
        // A level of the running seed was started with the round's advance held back (also when
        // the player holds the slot it won in the stage auction): the round ends here, after its
        // result, as it does after a slot's level.
        const bool seedLevel = campaign->SkipNextAdvance;
        campaign->ApplyLevelResult(*simulation_);
        if (seedLevel) campaign->AdvancePeriod();
        GameSession::SaveCampaignProgress(true);
      }
    } else if (SceneLoader::IsCampaignGame()) {
      SubmitOnlineLevelResult(commands);
    }
  }
  SetFastForwardLatched(false);
  SceneLoader::RunAfterLevel(simulation_->SharedStatistics());
}

int32_t LevelScript::IncomeForCurrentEntry(simulation::Campaign& campaign) {
  try {
    return campaign.GetIncomeForEntry(campaign.Player());
  } catch (const std::exception& e) {
    base::GetLogger("LevelScript")->error("no income for the campaign entry: {}", e.what());
    return 0;
  }
}

void LevelScript::FinishCampaignGame(simulation::Campaign& campaign, int32_t profit,
                                     const std::vector<simulation::RecordedCommand>& commands) {
  const std::string lastArtifact = simulation_->Statistics()->LastArtifactKey;
  // Built now: the level may be gone when a failure arrives.
  std::shared_ptr<ReplayRecord> record =
      simulation_->IsRecording() && !DisableSaving ? BuildReplayRecord() : nullptr;
  const auto failed = [record](const std::exception_ptr& error) {
    StoreReplayRecord(record, /*campaignMode=*/true, SlotKindOfLaunch());
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
    std::rethrow_exception(error);
  };
  const int32_t slot = CampaignSession::Current().CurrentSlot();
  OnlineService::Instance()
      ->GetByIdQuiet(slot)
      .ThenChain([slot, profit, commands, lastArtifact](const nlohmann::json& reply) {
        const auto definition = reply.find(OnlineServiceProtocol::Json::kSlotDefinition);
        if (definition != reply.end() && definition->is_string()) {
          ApplyDefinitionIfSlot(slot, definition->get<std::string>());
        }
        return CampaignSession::Current().CreateLevelResult(profit, commands, !lastArtifact.empty(),
                                                            lastArtifact);
      })
      .Then([statistics = simulation_->SharedStatistics()] {
        SceneLoader::RunAfterLevel(statistics);
      })
      .Catch(failed)
      .ThenOrReport();

  // Booked at once, without waiting for the service, as the service books the posted result:
  // the profit in, the round's loans charged back with their interest (at the rate of no offer,
  // as the service charges them) and the loan count reset. Otherwise the money shown stays too
  // high until the next refresh.
  simulation::Participant& player = campaign.Player();
  const int64_t repayment =
      player.LoanUnits > 0 && campaign.Definition
          ? campaign.Definition->GetLoanRepayment(std::span<const simulation::PricedOffer* const>(),
                                                  player.LoanUnits)
          : 0;
  const int64_t money = static_cast<int64_t>(player.Money()) + profit - repayment;
  player.SetMoney(simulation::campaign_conversions::SaturateToInt(money));
  player.LoanUnits = 0;
  // The round's offers served this level, as a level result applied at home clears them.
  player.AcceptedOffers.clear();
  campaign.Round =
      simulation::campaign_conversions::SaturateToInt(static_cast<int64_t>(campaign.Round) + 1);
  GameSession::SaveCampaignProgress(true);
}

void LevelScript::SubmitOnlineLevelResult(
    const std::vector<simulation::RecordedCommand>& commands) {
  const platform::engine::Ref<OnlineLevelSession> session = OnlineLevelSession::Instance();
  if (!session) return;
  // Built now: the level is gone when a failure arrives; stored again, the finished attempt is
  // posted at the level's next open.
  std::shared_ptr<ReplayRecord> record =
      simulation_->IsRecording() && !DisableSaving ? BuildReplayRecord() : nullptr;
  session->SubmitResult(session->LevelId(), commands)
      .Then([](const HttpResponse&) {})
      .Catch([record](const std::exception_ptr& error) {
        StoreReplayRecord(record, /*campaignMode=*/false, OnlineLevelSession::kAttemptSlotKind);
        SceneLoader::ReturnToMenu(SceneLoader::kMenuPageOnline);
        platform::engine::Debug::LogException(error);
      })
      .ThenOrReport();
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
      .Catch([self](const std::exception_ptr& error) {
        if (!self) return;
        // Offline there is no next replay to wait for: back to the menu without a word (its
        // online page would only say that the service could not be reached).
        if (IsNetworkError(error)) {
          self->logger_->info("no service for the next replay; back to the menu");
          SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
          return;
        }
        self->RetryNextReplay();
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
    // With the market actions of this tick, which the recorder only gets at the next one.
    record->Commands = simulation_->RecordedCommandsWithQueued();
    record->EndTick = recorder->EndTick;
    // A resume replays under these rules, never another build's.
    record->RulesVersion = simulation_->RulesVersion();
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
  if (simulation_ == nullptr || !simulation_->IsRecording() || DisableSaving || TutorialMode) {
    return;
  }
  StoreReplayRecord(BuildReplayRecord(), SceneLoader::IsCampaignMode(), SlotKindOfLaunch());
}

void LevelScript::StoreReplayRecord(std::shared_ptr<ReplayRecord> record, bool campaignMode,
                                    int32_t slotKind) {
  if (record == nullptr) return;
  if (campaignMode) {
    GameSession::SetReplayRecord(std::move(record));
    GameSession::SaveCampaignProgress(true);
    return;
  }
  SlotInfo info;
  info.SlotKind = slotKind;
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
  if (!IsReplay()) StartCoroutine(StartChildAnimations(), "StartChildAnimations");
  if (LevelRebuilt.HasSubscribers()) LevelRebuilt.Raise();
}

platform::engine::IEnumerator LevelScript::StartChildAnimations() {
  co_await WaitCache::FrameWaitA();
  for (auto& child : GetComponentsInChildren<LevelChildAnimation>(false)) child->Restart();
}

void LevelScript::CaptureSnapshot() {
  using platform::engine::Camera;
  using platform::engine::RenderTexture;
  using platform::engine::Texture2D;
  if (simulation_ == nullptr || !simulation_->HasStatistics()) return;
  // Without a renderer that draws (headless) the picture would stay blank, and encoding a
  // blank window-sized picture took longer than a frame: none is kept.
  if (!platform::engine::RenderSystem::Get().renderer().WantsFrames()) return;
  const platform::engine::Ref<Camera> main = Camera::main();
  if (!main) {
    logger_->warn("no main camera: the finished level has no picture");
    return;
  }
  const int32_t width = std::max(main->pixelWidth(), 1);
  const int32_t height = std::max(main->pixelHeight(), 1);
  const platform::engine::Ref<platform::engine::GameObject> object =
      platform::engine::GameObject::Create(kSnapshotCameraName);
  object->transform()->SetParent(main->transform(), false);
  object->transform()->SetLocalPosition(platform::engine::Vector3(0.0f, 0.0f, 0.0f));
  const platform::engine::Ref<Camera> camera = object->AddComponent<Camera>();
  const platform::engine::Ref<RenderTexture> target = RenderTexture::Create(width, height, 24);
  camera->SetOrthographicSize(main->orthographicSize());
  camera->nearClipPlane = main->nearClipPlane;
  camera->farClipPlane = main->farClipPlane;
  camera->cullingMask = kSnapshotCullingMask;
  camera->clearFlags = platform::engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = platform::engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  camera->SetTargetTexture(target);
  camera->Render();
  // Only this render: the camera takes no part in the frame's drawing.
  camera->SetEnabled(false);
  camera->SetTargetTexture(nullptr);

  const platform::engine::Ref<Texture2D> picture = Texture2D::Create(width, height);
  const platform::engine::Ref<RenderTexture> previous = RenderTexture::active();
  RenderTexture::SetActive(target);
  picture->ReadPixels(
      platform::engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0,
      0);
  RenderTexture::SetActive(previous);
  picture->Apply();
  LevelResultsPanel::AttachScreenshot(*simulation_->Statistics(), picture->EncodeToPNG());
  target->Release();
  platform::engine::Object::Destroy(platform::engine::Ref<platform::engine::Object>(object));
  platform::engine::Object::Destroy(platform::engine::Ref<platform::engine::Object>(picture));
  platform::engine::Object::Destroy(platform::engine::Ref<platform::engine::Object>(target));
}

}  // namespace frontend
