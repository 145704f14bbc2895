/*
 * Runs one level inside the engine: Start sets up or resumes a simulation, Update turns the pause,
 * viewer and fast-forward state into the engine's time scale and fixed step, and FixedUpdate
 * advances the simulation or its replayer by at most one step per call. AttachSimulation rewires
 * the relay, the query and the command entry whenever the simulation changes. The current level
 * and the fast-forward latch are kept per engine, not per component. A failure in Start or in a
 * replay step sets HasFailed, after which Update and FixedUpdate do nothing.
 */
#include "frontend/level/level_script.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "frontend/app/achievements.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/accessibility_options.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_view_table.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"

namespace frontend {

using platform::engine::Time;

namespace {

// What belongs to the running engine: the running level and the fast-forward latch.
struct LevelScriptState {
  // Not owning: Start sets it for a level that is no preview, and OnDestroy and the destructor
  // clear it, so it must not be kept by callers beyond the component's life.
  LevelScript* current = nullptr;
  bool fastForwardLatched = false;
};
LevelScriptState& ScriptState() { return platform::engine::EngineLocal<LevelScriptState>::Get(); }

// The cosmetic generator's seed is drawn below this.
constexpr int32_t kLevelRandomSeedLimit = 50000;

}  // namespace

// The generator gets the fixed seed 0 only as a valid start; SetupLevel replaces it with one drawn
// from the engine's random source.
LevelScript::LevelScript()
    : levelRandom_(simulation::LcgRandom::CreateFromInt(0)),
      logger_(base::GetLogger("LevelScript")) {
  Palette = LevelColours::Load();
}

LevelScript::~LevelScript() {
  // The relay's handlers point into this component: they go before the simulation does.
  relay_.Detach();
  // The component can be destroyed when its thread has no engine, and then there is no per-engine
  // state to reach. The comparison keeps a level that has since become current from being cleared
  // by an older one.
  if (platform::engine::Engine::CurrentOnThisThread() != nullptr && ScriptState().current == this) {
    ScriptState().current = nullptr;
  }
}

LevelScript* LevelScript::Current() {
  if (platform::engine::Engine::CurrentOnThisThread() == nullptr) return nullptr;
  return ScriptState().current;
}

// The latch belongs to the engine's state, and neither Start nor OnDestroy resets it, so a level
// can begin with fast-forward already on.
bool LevelScript::FastForwardLatched() { return ScriptState().fastForwardLatched; }
void LevelScript::SetFastForwardLatched(bool latched) {
  ScriptState().fastForwardLatched = latched;
}

bool LevelScript::NameContains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool LevelScript::IsPaused() { return PauseState::IsPaused(); }

bool LevelScript::IsReplay() const { return IsReplayMode || SceneLoader::HasRecordedCommands(); }

// IsRestoring is set while recorded commands run in bulk, so that their sounds are not all played
// at once.
bool LevelScript::CanPlaySounds() const { return !ViewerMode && !IsRestoring; }

void LevelScript::SetTargetFrameRate(int32_t value) {
  targetFrameRate_ = value;
  platform::engine::Application::SetTargetFrameRate(value);
}

// Returns 0 without a simulation; SetTimeForSpeed, Update and OnDestroy take that as the sign to
// leave the fixed step alone.
float LevelScript::TickLength() const {
  return simulation_ == nullptr ? 0.0f : simulation_->Config().SecondsPerTick.ToFloat();
}

int32_t LevelScript::Tick() const { return simulation_ == nullptr ? 0 : simulation_->State().Tick; }

void LevelScript::ResetTickCounter() {
  if (simulation_ != nullptr) simulation_->ResetTickCounter();
}

// Edits a copy and then swaps it in, so the simulation never sees a half-edited configuration. The
// change is in no recorded command, so a replay of the log would run differently; that is why
// saving is turned off for the level.
void LevelScript::EditConfigOutsideLog(const std::function<void(simulation::LevelConfig&)>& edit) {
  if (simulation_ == nullptr) return;
  auto config = std::make_shared<simulation::LevelConfig>(simulation_->Config());
  edit(*config);
  simulation_->ReplaceConfig(std::move(config));
  DisableSaving = true;
}

void LevelScript::SetMarketWavesOutsideLog(std::size_t market, simulation::FixedQ16 basePrice,
                                           std::vector<simulation::FixedQ16> amplitudes,
                                           std::vector<simulation::FixedQ16> periods,
                                           std::vector<simulation::FixedQ16> phases) {
  if (simulation_ == nullptr) return;
  // An index beyond the markets throws std::out_of_range here, before saving is turned off and
  // with nothing changed.
  simulation_->State().Markets.at(market)->SetWaves(basePrice, std::move(amplitudes),
                                                    std::move(periods), std::move(phases));
  DisableSaving = true;
}

int32_t LevelScript::PeriodDay() const {
  return simulation_ != nullptr ? simulation_->CurrentPeriodDay() : 0;
}

simulation::FixedQ16 LevelScript::DayLength() const {
  return simulation_ != nullptr ? simulation_->DayLength() : simulation::FixedQ16::Zero;
}

void LevelScript::AddMoney(float amount) {
  if (simulation_ != nullptr) simulation_->AddMoney(simulation::FixedQ16::FromFloat(amount));
}

// ---- Palette and sounds ----

bool LevelScript::UsesAltPalette() {
  // A cached false counts as an answer too, so the background name is searched only once. The
  // search is for a part of the themed name, case-sensitive, not for an equal name.
  if (AltPaletteCache.has_value()) return *AltPaletteCache;
  if (simulation_ == nullptr) {
    // Asked before the level exists: the answer is not kept, so the level's own theme decides
    // once it is set up.
    platform::engine::Debug::LogError(kNoPaletteYetLog);
    return false;
  }
  AltPaletteCache = NameContains(ThemedName(BackgroundName), kAltPaletteTheme);
  return *AltPaletteCache;
}

platform::engine::Color LevelScript::GetPaletteColor() {
  return Palette->ThemeColor[UsesAltPalette() ? 1 : 0];
}

platform::engine::Color LevelScript::GetPaletteColor2() {
  return Palette->ThemeColor2[UsesAltPalette() ? 1 : 0];
}

void LevelScript::PlayClip(const platform::engine::Ref<platform::engine::AudioClip>& clip) {
  if (!CanPlaySounds() || !Audio || !clip) return;
  Audio->PlayOneShot(clip);
}

// The flag is up as soon as this returns; the coroutine takes it down after ClickGuardSeconds.
void LevelScript::StartClickGuard() {
  ClickGuard = true;
  StartCoroutine(ClearFlagAfterDelay(), "ClearFlagAfterDelay");
}

platform::engine::IEnumerator LevelScript::ClearFlagAfterDelay() {
  co_await platform::engine::WaitForSeconds{ClickGuardSeconds};
  ClickGuard = false;
}

// ---- Start and set-up ----

void LevelScript::Start() {
  // A preview does not become the current level, and below it leaves the pause state, the
  // tutorial's locks, the frame rate and the skip-intro request untouched, since these are shared
  // with the real level.
  if (!IsPreview) ScriptState().current = this;
  try {
    if (!IsPreview) {
      PauseState::Resume();
      TutorialController::ClearLocks();
      SetTargetFrameRate(DisplayOptions::StoredFrameRate());
      skipsIntro_ = SceneLoader::TakeSkipIntro();
    }
    if (!Audio) Audio = GetComponent<platform::engine::AudioSource>();
    if (SurfaceMesh) SurfaceMesh->levelScript = platform::engine::Ref<LevelScript>(this);
    SetupLevel();
    LaunchState& launch = SceneLoader::State();
    if (launch.IsReplay && !ViewerMode) {
      // A level left early: its recorded commands run to the recorded end at once, the views
      // follow silently, then play goes on live with the same simulation.
      IsRestoring = true;
      // Cleared only after SetupLevel, which reads it to pick the resumed replayer, and before the
      // commands run, so that a failure among them does not leave the launch marked for resuming.
      launch.IsReplay = false;
      replayer_->FinishAtTick();
      IsRestoring = false;
    }
    // Taken after the catch-up, so for a resumed level it is the time at which live play goes on,
    // not the recording's start.
    timeAtStart_ = simulation_->Time();
    ReportLevelStart();
  } catch (const std::exception& e) {
    // An exception can leave SetupLevel or the catch-up while the flag is still set; without this
    // the level would stay silent.
    IsRestoring = false;
    platform::engine::Debug::LogException(e, platform::engine::Ref<platform::engine::Object>(this));
    failureReason_ = e.what();
    failedOnRules_ = dynamic_cast<const ReplayRulesError*>(&e) != nullptr;
    HasFailed = true;
    // With saving disabled or in the viewer the failure is only logged and kept in failureReason_,
    // with no popup.
    if (!DisableSaving && !ViewerMode) {
      SaveOutcome();
      ShowFailurePopup();
    }
  }
}

void LevelScript::SetupLevel() {
  previousSetup_.reset();
  // Copied before the simulation is replaced further down, as the setup lives in the old
  // simulation's state. On the first set-up there is none and previousSetup_ stays empty.
  if (simulation_ != nullptr) previousSetup_ = simulation_->State().Setup;
  IsSetUp = false;
  levelRandom_ = simulation::LcgRandom::CreateFromInt(
      platform::engine::Random::Range(0, kLevelRandomSeedLimit));
  if (ReplayIndicator) {
    ReplayIndicator->SetActive(!ViewerMode && (IsReplayMode || SceneLoader::HasRecordedCommands()));
  }

  ReportLevelSetup();
  const LaunchState& launch = SceneLoader::State();
  if (launch.IsReplay && !ViewerMode) {
    if (launch.Replayer == nullptr || launch.Replayer->Simulation() == nullptr) {
      throw std::logic_error("LevelScript: the level to resume has no replayer");
    }
    replayer_ = launch.Replayer;
    // The replayer and this component share one simulation, so play can go on live with it once
    // the replayer has reached the recorded end.
    AttachSimulation(replayer_->Simulation());
    SetBackground(SetupName());
  } else {
    CreateSimulationByLaunch();
  }

  // The steps from here on need a simulation, whichever branch supplied it.
  GridMath::SetLevelWidth(simulation_->Config().HalfWidth.ToFloat());
  LevelViewTable::Build(*this);
  // A level on the same grid keeps the mesh it has.
  if (SurfaceMesh) SurfaceMesh->BuildMesh();

  if (ViewerMode) {
    // The viewer shows only a part of a recording: everything before Director.StartTick is run
    // through silently here, and FixedUpdate ends the level at Director.EndTick.
    IsRestoring = true;
    replayer_->RunUntil(Director.StartTick);
    IsRestoring = false;
  }
  IsSetUp = true;
}

// Accepts null, which leaves the script without a simulation and the relay detached. The relay is
// detached first, because the assignment may release the last reference to the old simulation.
void LevelScript::AttachSimulation(std::shared_ptr<simulation::LevelSimulation> simulation) {
  relay_.Detach();
  simulation_ = std::move(simulation);
  // Both are built on a plain pointer, so they must be made again with every change of
  // simulation_.
  query_ = LevelQuery(simulation_.get());
  commands_ = LevelCommandEntry(simulation_.get());
  if (simulation_ == nullptr) return;
  relay_.Attach(*simulation_);
  finishedSubscription_ = relay_.LevelFinished.Subscribe(
      [this](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
        OnLevelFinished();
      });
  priceAchieved_[0] = priceAchieved_[1] = priceAchieved_[2] = false;
}

void LevelScript::SetBackground(std::string_view name) { BackgroundName = std::string(name); }

// Returns a view into either the override's stored text or the caller's own, so the result is
// valid only as long as both are.
std::string_view LevelScript::ThemedName(std::string_view name) const {
  const auto found = ThemeNameOverrides.find(name);
  return found == ThemeNameOverrides.end() ? name : std::string_view(found->second);
}

void LevelScript::ReportLevelSetup() const {
  // A challenge launch that replays recorded commands reports nothing here.
  if (!SceneLoader::State().IsChallengeLaunch) {
    PlatformService::Instance().SetActivity(PlatformActivity::LevelStarted);
  } else if (!SceneLoader::HasRecordedCommands()) {
    PlatformService::Instance().SetActivity(PlatformActivity::RecordChallenge);
  }
}

void LevelScript::ReportLevelStart() const {
  const std::optional<simulation::LevelSetup>& setup = simulation_->State().Setup;
  // SetupName returns a temporary that the themed view may point into; it lives to the end of this
  // statement, so the view must not be stored in a variable of its own.
  PlatformService::Instance().SetBackgroundCode(
      PlatformService::GetBackgroundCode(ThemedName(SetupName())));
  PlatformService::Instance().SetSeed(setup.has_value() ? setup->Seed : 0);
}

std::string LevelScript::SetupName() const {
  if (simulation_ == nullptr || !simulation_->State().Setup.has_value()) return {};
  return simulation_->State().Setup->BackgroundName;
}

// ---- Time ----

void LevelScript::SetTimeForSpeed(float speed) {
  const float tick = TickLength();
  speed_ = speed;
  Time::SetTimeScale(speed);
  if (tick > 0.0f) Time::SetFixedDeltaTime(tick / speed * kFixedStepFactor);
}

void LevelScript::Update() {
  if (HasFailed) return;
  const float tick = TickLength();
  if (IsPaused()) {
    isFastForward_ = false;
    speed_ = 1.0f;
    // A fixed step that differs shows that another speed is still in force. Once normal speed is
    // restored the test fails, and later paused frames write nothing.
    if (tick > 0.0f && Time::fixedDeltaTime() != kFixedStepFactor * tick) {
      Time::SetTimeScale(1.0f);
      Time::SetFixedDeltaTime(kFixedStepFactor * tick);
    }
    return;
  }
  if (ViewerMode) {
    isFastForward_ = false;
    SetTimeForSpeed(ReplayElementRecord.PlaybackSpeed);
    return;
  }
  // Pause and viewer mode have returned by now, so neither fast-forward nor the market wheel acts
  // in them.
  const platform::engine::Ref<InputBindings> input = InputBindings::Instance();
  // An ending the player asked for plays fast: the results come in seconds, not half a period.
  isFastForward_ = FastForwardLatched() ||
                   (input && input->fastForwardAction && input->fastForwardAction->IsHeld()) ||
                   (simulation_ != nullptr && simulation_->IsEndingRequested() &&
                    !simulation_->State().IsFinished);
  if (!isFastForward_) {
    SetTimeForSpeed(1.0f);
  } else {
    SetTimeForSpeed(IsReplay() ? kFastReplaySpeed : kFastSpeed);
  }
  if (input && input->scrollWheel) UpdateMarketWheel(input->scrollWheel->Value());
}

void LevelScript::UpdateMarketWheel(float wheel) {
  if (simulation_ == nullptr || simulation_->State().Markets.empty()) return;
  // In a replay the commands come from the recording; one issued by the wheel would make the run
  // depart from it.
  if (TutorialController::MarketInputLocked || ViewerMode || IsReplayMode ||
      AccessibilityOptions::MarketScrollOff() || !commands_.CanIssue() || wheel == 0.0f) {
    return;
  }
  const auto& markets = simulation_->State().Markets;
  // The market under the pointer: elsewhere the wheel zooms the view (the level camera).
  const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  if (!camera) return;
  const platform::engine::Vector3 mouse = platform::engine::Input::mousePosition();
  const platform::engine::Ref<MarketPanel> panel =
      MarketPanel::AtScreenPoint(*camera, platform::engine::Vector2(mouse.x, mouse.y));
  // The index is checked before it is cast to an unsigned type below, where a negative one would
  // turn into a huge position.
  if (!panel || panel->MarketIndex() < 0 ||
      panel->MarketIndex() >= static_cast<int32_t>(markets.size())) {
    return;
  }
  const int32_t index = panel->MarketIndex();
  const int32_t mode = wheel > 0.0f ? simulation::LevelSimulation::MarketSendMode
                                    : simulation::LevelSimulation::MarketCallBackMode;
  if (!simulation_->CanQueueMarketAction(*markets[static_cast<std::size_t>(index)], mode)) return;
  using simulation::CommandType;
  // The sign of the wheel picks the direction and the panel picks the market: a wheel value of -1
  // over the panel with index 1 issues CallBackFromMarket1.
  const CommandType code =
      index == 0 ? (wheel > 0.0f ? CommandType::SendToMarket0 : CommandType::CallBackFromMarket0)
                 : (wheel > 0.0f ? CommandType::SendToMarket1 : CommandType::CallBackFromMarket1);
  commands_.Issue(code);
}

void LevelScript::FixedUpdate() {
  // A finished simulation is not stepped again, so its final state stays as it is.
  if (HasFailed || simulation_ == nullptr || IsPaused() || simulation_->State().IsFinished) {
    return;
  }
  if (reachedRecordedEnd_) return;
  if (IsReplayMode && replayer_ != nullptr) {
    try {
      // With a recorded end at tick 500, steps run while the tick is below 500; the call that
      // finds 500 applies the remaining commands and sets the flag, and later calls return above.
      if (!ViewerMode && recordedEndTick_ && simulation_->State().Tick >= *recordedEndTick_) {
        // Where the recording ends: the commands given after its last tick, and no tick more.
        replayer_->ApplyCommandsForTick();
        reachedRecordedEnd_ = true;
        return;
      }
      replayer_->StepOnce();
      if (ViewerMode && replayer_->Tick() >= Director.EndTick) {
        EndLevel();
        return;
      }
    } catch (const std::exception& e) {
      StopFailedReplay(e);
      return;
    }
  } else {
    simulation_->Tick();
  }
  if (!simulation_->IsStrict()) UnlockPriceAchievements();
}

void LevelScript::UnlockPriceAchievements() {
  for (const auto& market : simulation_->State().Markets) {
    const float price = market->Price.ToFloat();
    // Each threshold is tested by itself, so one jump in price can unlock several at once. A price
    // equal to a threshold is enough.
    for (int i = 0; i < 3; ++i) {
      if (priceAchieved_[i] || price < kPriceAchievementThresholds[i]) continue;
      // The flag only spares the profile's list a search at every step: an id unlocked in an
      // earlier level stays unlocked, a second Unlock does nothing.
      priceAchieved_[i] = true;
      Achievements::Unlock(kPriceAchievementIds[i]);
    }
  }
}

void LevelScript::StopFailedReplay(const std::exception& e) {
  const int32_t tick = replayer_ != nullptr ? replayer_->Tick() : Tick();
  failureReason_ = "the replay failed at tick " + std::to_string(tick) + ": " + e.what();
  logger_->error("{}", failureReason_);
  platform::engine::Debug::LogException(e, platform::engine::Ref<platform::engine::Object>(this));
  // A replay that went wrong is not the recorded level any more: it stops here, books nothing
  // and goes back to the menu.
  HasFailed = true;
  ShowFailurePopup();
}

void LevelScript::ShowFailurePopup() {
  GlobalPopupArgs args;
  const bool replay = IsReplay();
  args.Title = replay ? kReplayFailedTitleKey : kLevelFailedTitleKey;
  // A breach of the replay rules has its own message and wins over the other two, whether or not
  // the level counts as a replay.
  args.Message = failedOnRules_ ? ReplayRulesError::kMessageKey
                 : replay       ? kReplayFailedMessageKey
                                : kLevelFailedMessageKey;
  args.FirstButtonText = kFailedButtonKey;
  args.ShowFirstButton = true;
  // Captures nothing, so the button still works if this component is gone by then. The campaign
  // mode is read when the button is pressed, not when the popup opens.
  args.OnAnyButton = [](const std::string&) {
    if (SceneLoader::IsCampaignMode()) {
      SceneLoader::ReturnToCampaign();
    } else {
      SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    }
  };
  try {
    GlobalPopup::Show(std::move(args));
  } catch (const std::exception& e) {
    // A scene without the popup's prefab (the headless game) still has the log line.
    logger_->warn("no failure popup: {}", e.what());
  }
}

// ---- Engine messages ----

void LevelScript::OnApplicationPause(bool paused) {
  // A mobile system may end a paused app without any quit message, so the recording is saved now;
  // elsewhere OnApplicationQuit does it.
  if (paused && PlatformHelpers::IsMobile() && simulation_ != nullptr &&
      simulation_->IsRecording()) {
    SaveReplay();
  }
}

void LevelScript::OnApplicationQuit() {
  if (simulation_ != nullptr && simulation_->IsRecording()) SaveReplay();
}

void LevelScript::OnDestroy() {
  const float tick = TickLength();
  // Time scale and fixed step belong to the whole engine: left as they are, a level closed during
  // fast-forward would speed up the next scene.
  Time::SetTimeScale(1.0f);
  if (tick > 0.0f) Time::SetFixedDeltaTime(kFixedStepFactor * tick);
  relay_.Detach();
  if (ScriptState().current == this) ScriptState().current = nullptr;
}

}  // namespace frontend
