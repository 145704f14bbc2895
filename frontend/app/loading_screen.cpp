/*
 * Runs the screen between two scenes: it performs the registered load tasks, preloads the scene
 * arguments, loads the target scene behind a tip and finally lets that scene take over. One
 * instance outlives scene changes and is woken when the loading scene is loaded; StartScreen then
 * starts the tasks and the LoadRoutine coroutine side by side. The two meet at waitingForTasks_,
 * ready_ and failed_, which decide whether the player may continue. Finish, called when the target
 * scene has loaded, runs the callbacks, hides the screen and clears the target. A failure takes
 * GoBack to the previous scene or the menu instead.
 */
#include "frontend/app/loading_screen.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_service.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;

namespace {

// Shared by the static methods and the live screen, and kept outside the component so that tasks
// and callbacks can be registered before any screen exists.
struct ScreenState {
  Ref<LoadingScreen> instance;
  std::vector<LoadingScreen::Task> tasks;
  std::vector<LoadingScreen::Callback> loadedCallbacks;
};

ScreenState& LoadingScreenLocals() { return platform::engine::EngineLocal<ScreenState>::Get(); }

// The screen's object: always on; the rest of the screen hangs from it.
const char* const kRootName = "LoadingScreen";

}  // namespace

// ---- Statics ----

Ref<LoadingScreen> LoadingScreen::Instance() { return LoadingScreenLocals().instance; }

// An empty task is dropped here. Tasks have to be registered before the screen starts, because
// StartScreen works on a copy of the list.
void LoadingScreen::Register(Task task) {
  if (task) LoadingScreenLocals().tasks.push_back(std::move(task));
}

std::vector<LoadingScreen::Task>& LoadingScreen::LoadTasks() { return LoadingScreenLocals().tasks; }

std::vector<LoadingScreen::Callback>& LoadingScreen::LoadedCallbacks() {
  return LoadingScreenLocals().loadedCallbacks;
}

// LoadRoutine asks this twice, first to decide whether a tip is worth showing and at the end to
// choose between activating and prompting, so a change during the load affects the second answer
// only.
bool LoadingScreen::AutoContinue() {
  return PrefsHelper::GetBool(kAutoContinuePreference,
                              DisplayOptions::AutoContinueDefault(PlatformHelpers::IsMobile()));
}

// ---- Lifecycle ----

void LoadingScreen::Awake() {
  // BuildLoadingScene assigns root only after it has added the component, so a root that is still
  // empty falls back to the object the component sits on.
  if (!root) root = gameObject();
  ScreenState& state = LoadingScreenLocals();
  // A second screen destroys itself and leaves before it subscribes, so just one screen reacts to
  // loaded scenes.
  if (state.instance && state.instance.get() != this) {
    Object::Destroy(root);
    return;
  }
  state.instance = Ref<LoadingScreen>(this);
  Object::DontDestroyOnLoad(root);
  // The subscription lasts while the root is hidden; that is how a sleeping screen hears that the
  // loading scene has come up again.
  sceneLoaded_ = SceneManager::sceneLoaded().Subscribe(
      [this](const platform::engine::Scene& scene, platform::engine::LoadSceneMode) {
        OnSceneLoaded(scene);
      });
}

void LoadingScreen::OnDestroy() {
  // The handler captures this, so it must go before the object does.
  sceneLoaded_.Reset();
  ScreenState& state = LoadingScreenLocals();
  // A duplicate that is being destroyed must not clear the entry of the screen that stays.
  if (state.instance.get() == this) state.instance = nullptr;
}

void LoadingScreen::OnEnable() {
  // A duplicate on its way out can still be enabled; it must not start a load.
  if (LoadingScreenLocals().instance.get() != this) return;
  // Nothing to load: Update hides the root (it cannot be hidden while it is being activated).
  if (SceneLoader::State().TargetScene.empty()) return;
  StartScreen();
}

// Two events matter here: the loading scene wakes or restarts the screen, and the target scene
// ends it. Other scenes pass without effect.
void LoadingScreen::OnSceneLoaded(const platform::engine::Scene& scene) {
  const std::string name = scene.name();
  if (name == SceneLoader::kLoadingScene) {
    if (!root->activeSelf()) {
      root->SetActive(true);  // starts the screen (OnEnable)
    } else if (startedFrame_ != platform::engine::Time::frameCount()) {
      StartScreen();  // loaded again while it was up: the newer target
    }
  }
  // The empty check keeps a nameless scene from matching a cleared target.
  if (!name.empty() && name == SceneLoader::State().TargetScene) Finish();
}

// Starts a load from the beginning, also while an earlier one is running. Everything the earlier
// run left, its coroutine, flags and pending promises, is stopped, reset or made stale before the
// new work starts.
void LoadingScreen::StartScreen() {
  startedFrame_ = platform::engine::Time::frameCount();
  // Promises cannot be stopped like the coroutine, so their callbacks compare this number. If run
  // 4 is replaced by run 5, a late result of run 4 finds 5 and does nothing.
  ++generation_;
  if (routine_) StopCoroutine(routine_);
  routine_ = platform::engine::Coroutine();
  (void)Resources::UnloadUnusedAssets();
  const LaunchState& launch = SceneLoader::State();
  if (launch.TargetScene.empty() || LoadingScreenLocals().instance.get() != this) {
    root->SetActive(false);
    return;
  }
  failed_ = false;
  ready_ = false;
  // A copy, so that a task which registers another one cannot invalidate the loop below.
  std::vector<Task> tasks = LoadingScreenLocals().tasks;
  if (tasks.empty()) {
    waitingForTasks_ = false;
  } else {
    // Set before the tasks run: a callback may clear it as soon as the promises settle, and
    // setting it afterwards would leave the load waiting for ever.
    waitingForTasks_ = true;
    std::vector<Promise<>> promises;
    promises.reserve(tasks.size());
    for (const Task& task : tasks) {
      // A task that throws, or returns an empty promise, becomes a rejected promise, so each kind
      // of failure arrives at OnTasksFailed and the remaining tasks are still started.
      try {
        Promise<> promise = task();
        promises.push_back(promise ? promise
                                   : Promise<>::Rejected(std::make_exception_ptr(
                                         std::logic_error("a load task returned no promise"))));
      } catch (...) {
        promises.push_back(Promise<>::Rejected(std::current_exception()));
      }
    }
    // The callbacks may outlive the screen, so they hold a Ref that they test before use.
    const Ref<LoadingScreen> self(this);
    const uint32_t generation = generation_;
    Promise<>::All(std::move(promises))
        .Then(
            [self, generation] {
              if (self && self->generation_ == generation) self->OnTasksDone();
            },
            [self, generation](const std::exception_ptr& error) {
              if (self && self->generation_ == generation) self->OnTasksFailed(error);
            });
  }
  // Hides what the last load's tip left behind until the routine has chosen a new one.
  SetActive(tipFollower, false);
  if (tipPicture) tipPicture->gameObject()->SetActive(false);
  routine_ = StartCoroutine(LoadRoutine());
}

// ready_ is still false at this point, since LoadRoutine sets it only after waitingForTasks_ has
// cleared. The refresh therefore keeps the progress display, and the prompt appears later from the
// routine.
void LoadingScreen::OnTasksDone() {
  waitingForTasks_ = false;
  UpdateContinueState();
  LoadingScreenLocals().tasks.clear();
}

// Clearing waitingForTasks_ lets LoadRoutine leave its wait, and failed_ then keeps it from
// activating the scene or offering to continue. The way out is the popup, whose buttons all lead
// to GoBack.
void LoadingScreen::OnTasksFailed(const std::exception_ptr& error) {
  LoadingScreenLocals().tasks.clear();
  waitingForTasks_ = false;
  failed_ = true;
  const char* message = kGeneralErrorKey;
  // Rethrowing is the way to learn the type behind an exception_ptr. An HTTP error that is not a
  // network error keeps the general message, as do unknown types.
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    if (e.IsNetworkError) message = kNetworkErrorKey;
  } catch (const ReplayRulesError&) {
    message = ReplayRulesError::kMessageKey;
  } catch (...) {
  }
  GlobalPopupArgs args;
  args.Message = Localization::Get(message);
  args.FirstButtonText = Localization::Get(GlobalPopup::kAcknowledgeKey);
  args.ShowFirstButton = true;
  const Ref<LoadingScreen> self(this);
  // The popup can still be open when the screen is gone, hence the tested Ref.
  args.OnAnyButton = [self](const std::string&) {
    if (self) self->GoBack();
  };
  GlobalPopup::Show(std::move(args));
  Debug::LogException(error);
}

// Returns to the scene the player came from. The loading scene does not count as one, since going
// back to it would only start this screen again; then, or with no previous scene, the menu is the
// fallback.
void LoadingScreen::GoBack() {
  LaunchState& launch = SceneLoader::State();
  // A copy, because the calls below work on the same launch state.
  const std::string previous = launch.PreviousScene;
  if (!previous.empty() && previous != SceneLoader::kLoadingScene) {
    SceneLoader::LoadSceneDirect(previous, false);
    // Makes the previous scene the target, so that OnSceneLoaded recognises it and Finish hides
    // the screen.
    launch.TargetScene = previous;
  } else {
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
  }
}

// Shows either the progress group or the continue prompt, never both. The prompt needs the scene
// to be ready and the tasks to be done.
void LoadingScreen::UpdateContinueState() {
  const bool busy = !ready_ || waitingForTasks_;
  SetActive(progressGroup, busy);
  if (firstSpinner) firstSpinner->gameObject()->SetActive(busy);
  if (secondSpinner) secondSpinner->gameObject()->SetActive(busy);
  if (!busy && continueLabel) {
    // Chosen when shown, not when built: a mouse can come or go between loads.
    continueLabel->key =
        std::string(PlatformHelpers::UsesMouse() ? kContinueDesktopKey : kContinueKey);
    continueLabel->Refresh();
  }
  SetActive(continuePrompt, !busy);
}

void LoadingScreen::Update() {
  // Woken with nothing to load: hide the root, or it stays over the scene and takes its input.
  if (SceneLoader::State().TargetScene.empty() && root && root->activeSelf()) {
    root->SetActive(false);
    return;
  }
  // The speeds are degrees per second, scaled by the frame time: 90 at 0.02 s turns a spinner by
  // 1.8 degrees. The second spinner turns the other way.
  const float dt = platform::engine::Time::deltaTime();
  using platform::engine::Quaternion;
  if (firstSpinner) {
    firstSpinner->SetRotation(firstSpinner->rotation() *
                              Quaternion::Euler(0.0f, 0.0f, firstSpinnerSpeed * dt));
  }
  if (secondSpinner) {
    secondSpinner->SetRotation(secondSpinner->rotation() *
                               Quaternion::Euler(0.0f, 0.0f, -secondSpinnerSpeed * dt));
  }
}

// ---- Operations ----

void LoadingScreen::Finish() {
  std::vector<Callback> callbacks;
  // The list is emptied before the calls, so each callback runs once, and one that registers
  // another leaves it for the next load without disturbing this loop.
  callbacks.swap(LoadingScreenLocals().loadedCallbacks);
  for (const Callback& callback : callbacks) {
    if (callback) callback();
  }
  // The screen is hidden and the target cleared only after the callbacks, which can therefore
  // still read which scene was loaded.
  if (root) root->SetActive(false);
  SceneLoader::State().TargetScene.clear();
}

void LoadingScreen::Activate() {
  // Repeats all conditions itself, so a call that comes too early or after a failure does nothing.
  if (!ready_ || waitingForTasks_ || failed_ || !sceneOperation_) return;
  // The tip is released before the new scene is let in.
  if (currentTip_) currentTip_->Unload();
  sceneOperation_->SetAllowSceneActivation(true);
}

// ---- Tips ----

bool LoadingScreen::IsEligible(const RegionalContent& tip) {
  // A tip is eligible as soon as one of its rules holds; a tip with no rule in use is never shown.
  // A threshold of -1 switches its rule off. Since counter A starts at -1 and C at 0, a threshold
  // of 0 is not met by a new profile under A but is met under C, unless restrictC applies.
  const SaveProfile& profile = SaveProfile::Current();
  // The profile's counters A and B start at -1, C at 0.
  const int32_t counterA = profile.ProgressB;
  const int32_t counterB = profile.ProgressC;
  const int32_t counterC = profile.ProgressA;
  const LaunchState& launch = SceneLoader::State();
  bool flag1 = false;
  bool flag2 = false;
  bool definitionRule = false;
  if (launch.IsCampaignGame) {
    // For a campaign game the family comes from the name of the cached online record whose id
    // equals the current slot. Without the service or a matching record both flags stay false, and
    // the restricted rules then fail in campaign mode.
    const int32_t slot = CampaignSession::Current().CurrentSlot();
    if (const Ref<OnlineService> online = OnlineService::Instance()) {
      for (const auto& record : online->CachedList()) {
        // The records are loose JSON, so each type is tested before it is read; a malformed record
        // is passed over.
        if (!record.is_object()) continue;
        const auto id = record.find("id");
        if (id == record.end() || !id->is_number_integer() || id->get<int64_t>() != slot) continue;
        const auto named = record.find("name");
        const std::string name =
            named != record.end() && named->is_string() ? named->get<std::string>() : "";
        flag1 = name.find(GameSession::kFamilyA) != std::string::npos;
        flag2 = name.find(GameSession::kFamilyB) != std::string::npos;
        break;
      }
    }
  } else if (GameSession::HasCampaignDefinition()) {
    flag1 = GameSession::IsCampaignNamedA();
    flag2 = GameSession::IsCampaignNamedB();
    // The stage rule at the end needs a loaded definition, so it applies in this branch only.
    definitionRule = true;
  }
  const bool campaignMode = launch.IsCampaignMode;
  if (tip.thresholdA != -1 && counterA >= tip.thresholdA) return true;
  // A restricted threshold counts freely outside campaign mode; inside it, the campaign must also
  // belong to the matching family.
  if (tip.thresholdB != -1 && (!tip.restrictB || !campaignMode || flag1) &&
      counterB >= tip.thresholdB) {
    return true;
  }
  if (tip.thresholdC != -1 && (!tip.restrictC || !campaignMode || flag2) &&
      counterC >= tip.thresholdC) {
    return true;
  }
  if (!tip.requiredFlagId.empty() && std::find(profile.MarkedIds.begin(), profile.MarkedIds.end(),
                                               tip.requiredFlagId) != profile.MarkedIds.end()) {
    return true;
  }
  if (definitionRule && tip.campaignKind != 0) {
    // Outside campaign mode there is no stage to compare, so the loaded definition is enough.
    if (!campaignMode) return true;
    // The campaign's named entries are its stages: the tip's kind names a stage (lower case)
    // that the running campaign has reached.
    std::string kind = tip.campaignKindName;
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto campaign = GameSession::Campaign();
    const int32_t stage = GameSession::CampaignDefinition()->IndexOfStageKey(kind);
    // A stage key that the definition lacks gives a negative index and must not count as reached.
    // With the key at index 2, the tip is eligible from the current stage 2 onwards.
    if (stage >= 0 && campaign && campaign->GetCurrentStageIndex() >= stage) return true;
  }
  return false;
}

// Picks one eligible tip at random, or null when there is none, which LoadRoutine shows as a
// screen without tip frames.
Ref<RegionalContent> LoadingScreen::ChooseTip() const {
  for (std::size_t i = 0; i < tips.size(); ++i) {
    if (!tips[i]) {
      Debug::LogError("LoadingScreen: the tip list holds an empty entry at " + std::to_string(i));
      // One message is enough to point at the bad list; the loop below skips empty entries.
      break;
    }
  }
  std::vector<Ref<RegionalContent>> eligible;
  for (const Ref<RegionalContent>& tip : tips) {
    if (tip && IsEligible(*tip)) eligible.push_back(tip);
  }
  if (eligible.empty()) return nullptr;
  // The draw is used as an index, so it has to stay below the number of eligible tips. The early
  // return above rules out an empty range.
  const int32_t pick = platform::engine::Random::Range(0, static_cast<int32_t>(eligible.size()));
  return eligible[static_cast<std::size_t>(pick)];
}

// ---- The load routine ----

IEnumerator LoadingScreen::LoadRoutine() {
  // LoadingScreenLocals 0: the progress display and the tip.
  ready_ = false;
  SetActive(progressGroup, true);
  SetActive(continuePrompt, false);
  if (firstSpinner) firstSpinner->gameObject()->SetActive(true);
  if (secondSpinner) secondSpinner->gameObject()->SetActive(true);
  // Without a pause before the scene starts there is no time to read a tip, so none is chosen and
  // the old one is released.
  if (AutoContinue()) {
    if (currentTip_) currentTip_->Unload();
    currentTip_ = nullptr;
  } else {
    currentTip_ = ChooseTip();
  }
  followedTarget_ = nullptr;
  if (currentTip_) {
    SetActive(tipFrameA, true);
    SetActive(tipFrameB, true);
    // A tip is shown in one of two ways: the follower with the tip's Target, or the picture with
    // its loaded sprite. Each branch hides the other's object, because the last load may have used
    // it.
    if (currentTip_->HasAsset()) {
      followedTarget_ = currentTip_->Target;
      SetActive(tipFollower, true);
      if (tipPicture) tipPicture->gameObject()->SetActive(false);
    } else {
      // Load has to come before Asset, whose result goes into the picture below.
      currentTip_->Load();
      SetActive(tipFollower, false);
      if (tipPicture) {
        tipPicture->gameObject()->SetActive(true);
        tipPicture->SetSprite(currentTip_->Asset());
      }
    }
    if (tipText) {
      tipText->SetText(currentTip_->captionKey.empty()
                           ? std::string()
                           : Localization::Get(currentTip_->captionKey));
    }
  } else {
    SetActive(tipFrameA, false);
    SetActive(tipFrameB, false);
  }
  // Gives the engine a frame to draw the screen before the loading work begins.
  co_yield nullptr;

  // States 1 and 2: the scene arguments, one by one.
  const std::vector<std::string> paths =
      SceneLoader::State().SceneArgumentList.value_or(std::vector<std::string>());
  // Loads the arguments strictly one after another, from a copy of the list that cannot change
  // during the waits.
  for (const std::string& path : paths) {
    const std::shared_ptr<platform::engine::ResourceRequest> request =
        Resources::LoadAsync<Object>(path);
    while (!request->isDone()) co_yield nullptr;
    auto& preloaded = SceneLoader::State().PreloadedAssets;
    // An asset already stored under the same path is kept, so a path listed twice does not replace
    // the first result.
    if (!preloaded.contains(path)) preloaded.emplace(path, request->asset());
  }

  // LoadingScreenLocals 3: the target, held at 0.9.
  const std::string target = SceneLoader::State().TargetScene;
  sceneOperation_ = SceneManager::LoadSceneAsync(target);
  // Without an operation there is nothing to wait for. GoBack leaves at once and without a popup,
  // unlike a failed task.
  if (!sceneOperation_) {
    Debug::LogError("LoadingScreen: the scene '" + target + "' cannot be loaded");
    failed_ = true;
    GoBack();
    co_return;
  }
  // While activation is held back, the progress stops at 0.9 and isDone stays false, so the wait
  // below has to end on the progress value.
  sceneOperation_->SetAllowSceneActivation(false);
  while (!sceneOperation_->isDone() && sceneOperation_->progress() < 0.9f) co_yield nullptr;
  while (!SceneLoader::State().HoldActivation) co_yield nullptr;
  // This wait also ends after a failed task, which is why failed_ is tested next.
  const platform::engine::WaitUntil tasksDone([this] { return !waitingForTasks_; });
  co_await tasksDone;

  // LoadingScreenLocals 4.
  if (!failed_) {
    // Set before the calls below, since both Activate and UpdateContinueState read it.
    ready_ = true;
    if (AutoContinue()) {
      Activate();
    } else {
      UpdateContinueState();
    }
  }
}

// ---- The loading scene ----

void BuildLoadingScene(platform::engine::Scene&) {
  using platform::engine::Vector2;
  const Ref<GameObject> root = popup_parts::OverlayCanvas(kRootName, 900);
  const Ref<LoadingScreen> screen = root->AddComponent<LoadingScreen>();
  screen->root = root;
  const Ref<GameObject> progress = popup_parts::Child(root, "Progress");
  screen->progressGroup = progress;
  const Ref<GameObject> first = popup_parts::Child(progress, "SpinnerA");
  popup_parts::PlaceCentred(first, {0.0f, -300.0f}, {120.0f, 120.0f});
  first->AddComponent<platform::engine::Image>();
  screen->firstSpinner = first->transform();
  // Both spinners share one centre; the second is smaller, 80 against 120, and turns against the
  // first.
  const Ref<GameObject> second = popup_parts::Child(progress, "SpinnerB");
  popup_parts::PlaceCentred(second, {0.0f, -300.0f}, {80.0f, 80.0f});
  second->AddComponent<platform::engine::Image>();
  screen->secondSpinner = second->transform();
  screen->tipFrameA = popup_parts::Child(root, "TipFrame");
  popup_parts::PlaceCentred(screen->tipFrameA, {0.0f, 100.0f}, {1200.0f, 600.0f});
  screen->tipFrameB = popup_parts::Child(root, "TipCaptionFrame");
  popup_parts::PlaceCentred(screen->tipFrameB, {0.0f, -150.0f}, {1200.0f, 120.0f});
  // Picture and follower share the frame because LoadRoutine shows at most one of them at a time.
  const Ref<GameObject> picture = popup_parts::Child(screen->tipFrameA, "TipPicture");
  screen->tipPicture = picture->AddComponent<platform::engine::Image>();
  screen->tipFollower = popup_parts::Child(screen->tipFrameA, "TipFollower");
  screen->tipText =
      popup_parts::CentredText(screen->tipFrameB, "TipText", {0.0f, 0.0f}, {1160.0f, 100.0f}, 36);
  const popup_parts::LabelledButton prompt =
      popup_parts::MakeButton(root, "Continue", {0.0f, -420.0f}, {480.0f, 110.0f});
  screen->continuePrompt = prompt.button->gameObject();
  // The key given here is only a start value: UpdateContinueState picks the mouse or the touch
  // wording when the prompt appears.
  screen->continueLabel = KeyedText::Attach(prompt.label, LoadingScreen::kContinueKey);
  prompt.button->onClick.AddListener(Ref<LoadingScreen>(screen), &LoadingScreen::Continue);
  // Hidden until a load is ready, so the player cannot continue too early.
  screen->continuePrompt->SetActive(false);
}

}  // namespace frontend
