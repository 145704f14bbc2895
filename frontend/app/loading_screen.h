#pragma once

// LoadingScreen: the persistent screen of the loading scene that carries the player across every
// scene change made through SceneLoader::LoadScene. Each time the loading scene loads, it shows a
// progress display with a random loading tip, preloads SceneLoader's scene arguments, loads the
// target scene with activation held, and waits for the target to reach 0.9 (loaded) and for the
// load tasks registered beforehand; then it enters the target, at once when AutoContinue is set,
// otherwise when the player taps the continue prompt. Once the target has loaded it runs the
// loaded callbacks and hides itself. A failed task shows a popup and goes back to the previous
// scene (or the menu); the target is never entered.
//
//   LoadingScreen::Register([] { return campaign.FetchState(); });   // before the scene change
//   SceneLoader::LoadScene(SceneLoader::kCampaignScene, {{mapPrefab}});
//
// The first screen (built by the loading scene) keeps its root across scene loads; a later copy
// destroys its own root when it wakes. A second scene change while the screen is loading follows
// the newer target. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/event.h"
#include "frontend/app/regional_content.h"
#include "frontend/core/display_options.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/async_operation.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LoadingScreen final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LoadingScreen);

  using Task = std::function<Promise<>()>;
  using Callback = std::function<void()>;

  // The failed-task popup: the message of a network error (key N) and of any other error
  // (key G).
  static constexpr const char* kNetworkErrorKey = "loading.error.network";
  static constexpr const char* kGeneralErrorKey = "loading.error.general";
  // The on/off preference of AutoContinue (default: on where the device is not mobile).
  // The continue prompt's label; with a mouse (PlatformHelpers::UsesMouse) its desktop variant,
  // which names a click instead of a tap.
  static constexpr std::string_view kContinueKey = "loading.continue";
  static constexpr std::string_view kContinueDesktopKey = "loading.continue.desktop";
  static constexpr const char* kAutoContinuePreference = DisplayOptions::kAutoContinueOption.data();
  // Degrees per second of the spinners.
  static constexpr float kDefaultSpinnerSpeed = 100.0f;

  // ---- Wired by the loading scene (BuildLoadingScene) ----
  // The object kept across scene loads and hidden between loads (this component's own object
  // unless a scene sets another).
  platform::engine::Ref<platform::engine::GameObject> root;
  platform::engine::Ref<platform::engine::Transform> firstSpinner;
  platform::engine::Ref<platform::engine::Transform> secondSpinner;
  float firstSpinnerSpeed = kDefaultSpinnerSpeed;
  float secondSpinnerSpeed = kDefaultSpinnerSpeed;
  platform::engine::Ref<platform::engine::Image> tipPicture;
  // Shows the tip's linked object (FollowedTarget).
  platform::engine::Ref<platform::engine::GameObject> tipFollower;
  platform::engine::Ref<platform::engine::GameObject> progressGroup;
  platform::engine::Ref<platform::engine::GameObject> continuePrompt;
  // The prompt's label (optional): its key follows the pointing device each time it shows.
  platform::engine::Ref<KeyedText> continueLabel;
  platform::engine::Ref<platform::engine::Text> tipText;
  platform::engine::Ref<platform::engine::GameObject> tipFrameA;
  platform::engine::Ref<platform::engine::GameObject> tipFrameB;
  std::vector<platform::engine::Ref<RegionalContent>> tips;

  // ---- Statics ----
  // The live screen, or none.
  static platform::engine::Ref<LoadingScreen> Instance();
  // Appends a task that runs (once) when the next load starts; the target is entered only after
  // every task's promise has resolved.
  static void Register(Task task);
  static std::vector<Task>& LoadTasks();
  // Callbacks run once when the target scene has loaded.
  static std::vector<Callback>& LoadedCallbacks();
  static bool AutoContinue();

  // ---- Operations ----
  // Runs the loaded callbacks in order, clears them, hides the root and clears the target name.
  void Finish();
  // The continue prompt's action.
  void Continue() { Activate(); }
  // Lets the target scene activate: only when ready, not waiting for tasks and not failed.
  void Activate();

  bool IsReady() const { return ready_; }
  bool IsWaitingForTasks() const { return waitingForTasks_; }
  void SetWaitingForTasks(bool waiting) { waitingForTasks_ = waiting; }
  bool HasFailed() const { return failed_; }
  const platform::engine::Ref<RegionalContent>& CurrentTip() const { return currentTip_; }
  const platform::engine::Ref<platform::engine::Object>& FollowedTarget() const {
    return followedTarget_;
  }
  // The tip the choice would pick now (uniformly among the eligible ones), or none.
  platform::engine::Ref<RegionalContent> ChooseTip() const;
  // Whether a tip passes the tip rules now.
  static bool IsEligible(const RegionalContent& tip);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartScreen();
  void OnSceneLoaded(const platform::engine::Scene& scene);
  void OnTasksDone();
  void OnTasksFailed(const std::exception_ptr& error);
  void GoBack();
  void UpdateContinueState();
  platform::engine::IEnumerator LoadRoutine();

  bool ready_ = false;
  bool waitingForTasks_ = false;
  bool failed_ = false;
  std::shared_ptr<platform::engine::AsyncOperation> sceneOperation_;
  platform::engine::Ref<RegionalContent> currentTip_;
  platform::engine::Ref<platform::engine::Object> followedTarget_;
  platform::engine::Coroutine routine_;
  // The frame the routine last started in (a load that starts twice in one frame starts once).
  int32_t startedFrame_ = -1;
  // Bumped at each start: the task promises of an earlier start settle into nothing.
  uint32_t generation_ = 0;
  base::Subscription sceneLoaded_;
};

// The loading scene's builder: the screen's root with its overlay canvas, progress group,
// spinners, tip parts and continue prompt (a button wired to Continue).
void BuildLoadingScene(platform::engine::Scene& scene);

}  // namespace frontend
