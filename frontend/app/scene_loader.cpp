/*
 * Keeps the launch state in engine-local storage and moves the game between scenes, including the
 * way back once a level ends. Ordinary changes store the target and the preload list in the state
 * and then load the loading scene; direct changes load the named scene at once and blank the
 * target. After a level, RunAfterLevel stores the statistics and either shows the level-end scene
 * or goes on to LeaveLevel, which picks the campaign, the pending launch request or the menu.
 * State is written before the scene load is requested, because the state is how values reach the
 * next scene.
 */
#include "frontend/app/scene_loader.h"

#include <stdexcept>
#include <utility>

#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/grandpump_challenge.h"
#include "frontend/app/loading_screen.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/scriptable_object.h"
#include "simulation/model/command_recorder.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;

namespace {

// GetPlatformText's mapping: key to resource path.
struct PlatformTexts final : platform::engine::ScriptableObject {
  SerializableDictionary<std::string, std::string> texts;
  std::string_view GetTypeName() const override { return "PlatformTexts"; }
  static constexpr auto JsonFields() {
    // The string is the JSON key that fills the map, so it has to match the asset even if the
    // member is renamed.
    return std::make_tuple(platform::engine::JsonField("texts", &PlatformTexts::texts));
  }
};

bool IsLoaded(std::string_view name) {
  for (int32_t i = 0; i < SceneManager::sceneCount(); ++i) {
    if (SceneManager::GetSceneAt(i).name() == name) return true;
  }
  return false;
}

// Has to run before the load is requested, while the scene being left is still active. Leaving
// "Menu" stores "Menu"; a call while "Loading" is active keeps the earlier name.
void RememberPreviousScene(LaunchState& state) {
  const std::string active = SceneManager::GetActiveScene().name();
  if (active != SceneLoader::kLoadingScene) state.PreviousScene = active;
}

}  // namespace

LaunchState& SceneLoader::State() { return platform::engine::EngineLocal<LaunchState>::Get(); }

namespace {
// Gives the map a type of its own for EngineLocal, which is selected by type, so it does not share
// storage with another user of the same map type.
struct PrefabCacheState {
  SceneLoader::PrefabMap prefabs;
};
}  // namespace

SceneLoader::PrefabMap& SceneLoader::PrefabCache() {
  return platform::engine::EngineLocal<PrefabCacheState>::Get().prefabs;
}

// Treats an unset list and an empty one alike: launches store whatever list they are given, so the
// optional can hold a value and still have nothing to replay.
bool SceneLoader::HasRecordedCommands() {
  const LaunchState& state = State();
  return state.RecordedCommands && !state.RecordedCommands->empty();
}

// Tells the two kinds of campaign launch apart: LaunchCampaignStep sets only IsCampaignGame, which
// gives true here, while LaunchCampaignLevel sets both flags, which gives false.
bool SceneLoader::IsStandaloneCampaignLevel() {
  return !State().IsCampaignMode && State().IsCampaignGame;
}

// A launch has to call this before it fills the state, or its own values would be wiped. The
// fields are reset in place, so a LaunchState reference taken earlier stays valid. RecordedEndTick
// goes together with RecordedCommands because it describes that list.
void SceneLoader::ResetLaunchState() {
  PauseState::Resume();
  LaunchState& state = State();
  state.HasLevelSetup = false;
  state.IsChallengeLaunch = false;
  state.IsSecondaryLaunch = false;
  state.IsCampaignGame = false;
  state.IsCampaignMode = false;
  state.ShowSeed = false;
  state.RecordedCommands.reset();
  state.LevelConfig.reset();
  state.LaunchSlot = 0;
  state.LevelId = -1;
  state.SkipIntro = false;
  state.RecordedEndTick.reset();
}

bool SceneLoader::TakeSkipIntro() {
  const bool skip = State().SkipIntro;
  State().SkipIntro = false;
  return skip;
}

void SceneLoader::LoadScene(std::string_view name,
                            std::optional<std::vector<std::string>> arguments) {
  // Comes before the loaded check on purpose of effect: asking for the menu while it is already
  // loaded still clears the state, although no scene change follows.
  if (name == kMenuScene) {
    GrandpumpChallenge::SetCurrent(nullptr);
    ResetLaunchState();
    // Back in the menu, a watched replay is over: the next level is played, not watched. The
    // played level's launch information is over too (its results have read it): a level the
    // menu launches next brings its own or none.
    State().IsWatchingReplay = false;
    State().ReplayCaption.clear();
    State().LaunchInfo.reset();
  }
  if (IsLoaded(name)) return;
  LaunchState& state = State();
  state.SceneArgumentList = arguments ? std::move(*arguments) : std::vector<std::string>();
  state.PreloadedAssets.clear();
  state.TargetScene = std::string(name);
  RememberPreviousScene(state);
  SceneManager::LoadScene(kLoadingScene);
}

// Has no loaded check, unlike LoadScene, so naming the running scene requests it again.
void SceneLoader::LoadSceneDirect(std::string_view name, bool finishLoadingScreen) {
  LaunchState& state = State();
  RememberPreviousScene(state);
  state.SceneArgumentList = std::vector<std::string>();
  state.PreloadedAssets.clear();
  SceneManager::LoadScene(name);
  if (finishLoadingScreen) {
    if (Ref<LoadingScreen> screen = LoadingScreen::Instance()) screen->Finish();
  }
  state.TargetScene.clear();
}

void SceneLoader::ReturnToMenu(int32_t page) {
  LaunchState& state = State();
  state.IsReplay = false;
  state.Replayer.reset();
  // Survives the reset that LoadScene performs for the menu, since ResetLaunchState does not touch
  // MenuPage.
  state.MenuPage = page;
  LoadScene(kMenuScene);
}

void SceneLoader::ReloadCurrentLevel() {
  LaunchState& state = State();
  if (state.Replayer != nullptr && state.Replayer->Recorder() != nullptr) {
    // A resumed level was launched with its replayer alone (the level cleared the replay flag
    // when it took it): its set-up and configuration, the launch's overrides applied, start it
    // again.
    const simulation::CommandRecorder& recorder = *state.Replayer->Recorder();
    state.LevelSetup = recorder.Setup;
    state.HasLevelSetup = true;
    state.LevelConfig = std::make_shared<simulation::LevelConfig>(recorder.Config);
  }
  state.IsReplay = false;
  state.Replayer.reset();
  // LoadScene leaves a scene that is loaded alone: the game scene is the one running here.
  state.SceneArgumentList = std::vector<std::string>();
  state.PreloadedAssets.clear();
  state.TargetScene = kGameScene;
  RememberPreviousScene(state);
  SceneManager::LoadScene(kLoadingScene);
}

void SceneLoader::ReturnToCampaign() {
  LaunchState& state = State();
  state.IsReplay = false;
  state.Replayer.reset();
  // A save-slot game is started again from the session's own slot, definition, selected value and
  // stored state. Otherwise the campaign scene is loaded for the definition the game session
  // holds, and having none is an error.
  if (state.IsCampaignGame) {
    CampaignSession& campaign = CampaignSession::Current();
    campaign
        .StartGame(campaign.CurrentSlot(), campaign.Definition(), campaign.SelectedValue(),
                   campaign.StoredState())
        .ThenOrReport();
    return;
  }
  const auto definition = GameSession::CampaignDefinition();
  if (!definition) throw std::logic_error("SceneLoader: no campaign runs to return to");
  LoadScene(kCampaignScene, std::vector<std::string>{GetPlatformText(definition->Name)});
}

std::string SceneLoader::GetPlatformText(std::string_view key) {
  const Ref<PlatformTexts> mapping = Resources::Load<PlatformTexts>(kPlatformTextsAsset);
  if (!mapping) {
    throw std::runtime_error("SceneLoader: the scene texts (" + std::string(kPlatformTextsAsset) +
                             ") cannot be loaded to look up '" + std::string(key) + "'");
  }
  const auto found = mapping->texts.find(std::string(key));
  if (found == mapping->texts.end()) {
    throw std::out_of_range("SceneLoader: the scene texts have no key '" + std::string(key) + "'");
  }
  std::string text = found->second;
  if (PlatformHelpers::IsOverseas()) text += kOverseasSuffix;
  if (text.empty()) {
    throw std::runtime_error("SceneLoader: the scene text of '" + std::string(key) + "' is empty");
  }
  return text;
}

void SceneLoader::LoadLevelEndScene(bool mode) {
  State().LevelEndSceneMode = mode;
  LoadSceneDirect(kLevelEndScene, true);
}

void SceneLoader::LaunchFromPublisherBridge(bool firstBoot) {
  State().IsFirstBoot = firstBoot;
  SceneManager::LoadScene(kTitleScene);
}

void SceneLoader::RunAfterLevel(std::shared_ptr<simulation::LevelStatistics> statistics) {
  LaunchState& state = State();
  // With statistics and SkipLevelEndScene unset, the level-end scene opens and LeaveLevel is not
  // called here. With the flag set, it is used up and the level is left directly. Null statistics
  // also leave directly, but keep the flag for a later call.
  if (statistics) {
    if (state.IsChallengeLaunch || state.IsCampaignMode) state.CampaignLevelEnded = true;
    state.LevelStatistics = std::move(statistics);
    state.LevelEnded = true;
    if (!state.SkipLevelEndScene) {
      LoadLevelEndScene(false);
      return;
    }
    state.SkipLevelEndScene = false;
  }
  LeaveLevel();
}

void SceneLoader::LeaveLevel() {
  LaunchState& state = State();
  if (state.IsCampaignMode) {
    state.LevelEnded = true;
    ReturnToCampaign();
  } else if (HasRecordedCommands() && state.PendingRequest) {
    FollowLaunchRequest();
  } else {
    ReturnToMenu(state.IsCampaignGame ? kMenuPageOnline : kMenuPageNone);
  }
}

void SceneLoader::FollowLaunchRequest() {
  LaunchState& state = State();
  if (!state.PendingRequest) return;
  // A copy, so the request stays readable after mode 0 clears the pending one. The other modes
  // leave it pending.
  const LaunchRequest request = *state.PendingRequest;
  switch (request.mode) {
    case 0:
      state.PendingRequest.reset();
      ReturnToMenu(kMenuPageNone);
      return;
    case 1:
      ReturnToMenu(kMenuPagePanel);
      return;
    case 2:
      switch (request.returnSelector) {
        case 0:
          // Steers ReturnToCampaign into its save-slot branch; with the flag unset it would use
          // the game session's definition instead.
          state.IsCampaignGame = true;
          ReturnToCampaign();
          return;
        case 1:
          ReturnToMenu(kMenuPagePanel);
          return;
        case 2:
          ReturnToMenu(kMenuPageOnline);
          return;
        default:
          return;
      }
    case 3:
      ReturnToMenu(kMenuPageOnline);
      return;
    default:
      Debug::LogException(std::logic_error("SceneLoader: a launch request of mode " +
                                           std::to_string(request.mode) + " has no way back"));
      return;
  }
}

}  // namespace frontend
