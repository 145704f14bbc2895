#pragma once

// TutorialController: the level scene's teacher. It shows tips (short hints, each at most once
// per saved game, set off by the level's events or by the player's money), introduces the shop
// items the player owns, runs campaign B's scripted first level and round hints, and owns the
// guidance overlay (highlight frames, the finger, the cell frame) through which hints point; the
// frames turn and pulse on game time, and stand still under the pause menu.
// Hints are HintItems handed to the level's HintQueue; this component decides which, when, with
// which flags and what their actions do.
//
//   TutorialController::ClockFrozen = true;     // a scripted step
//   TutorialController::ClearLocks();           // every level's start, and leaving a level
//   TutorialController::SkipTutorial();         // a menu button: tips off, reload unscripted
//
// The four lock flags are process-wide and survive scene changes: a level left while they are
// set keeps them until the next level starts or the pause menu leaves the level.
// MarketInputLocked: the market panel ignores the player and a tap on a pipe neither selects nor
// offers it. NodeInputLocked: a touch on a node view starts nothing. ButtonsLocked: set with the
// others by the scripted set-ups (nothing reads it). ClockFrozen: every frame the level's tick
// counter goes back to 0, so level time does not advance, until a tool of the HUD can be pressed
// (AnyToolCanCharge), which clears it: the clock never stops while the player can spend.
//
// The class is split by concern across files:
//   tutorial_controller.cpp    fields, start, the per-frame update, skipping, hint building
//   tutorial_tips.cpp          the tips table and the item introductions
//   tutorial_overlay.cpp       highlight frames, the finger, the cell frame
//   tutorial_steps.cpp         the scripted set-ups and their steps
//   tutorial_market_hints.cpp  the period and price waiting routines
//   tutorial_focus_rules.h     the match rules and focus actions
// The keys of hint templates and texts are tutorial_texts.h's; the templates are data
// (levels/tutorial.json), the texts the languages'. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/input_action.h"
#include "frontend/ui/popups/hint_item.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/selectable.h"

namespace simulation {
class LevelLink;
}  // namespace simulation

namespace frontend {

class HintQueue;
class LevelCameraController;
class LevelScript;

// What the tutorial asks of the level's cell frame (the focus mask around a cell): the scene
// hands it one; without one the calls do nothing.
class TutorialCellFrame {
 public:
  virtual ~TutorialCellFrame() = default;
  // The frame on the cell at the packed level position.
  virtual void MoveTo(int64_t position, float duration, float size) = 0;
  // The frame at a point of the overlay's canvas.
  virtual void FrameScreenPoint(float x, float y, float size) = 0;
  virtual void Hide() = 0;
  // The frame's first corner stretched over its rectangle.
  virtual void CoverPanel() = 0;
};

// One highlight frame: four arrows circling and pulsing around a point.
struct HighlightEntry {
  std::array<platform::engine::Ref<platform::engine::GameObject>, 4> arrows;
  platform::engine::Ref<platform::engine::RectTransform> root;
  // A world point, read only when worldAnchored.
  platform::engine::Vector2 position;
  float size = 0.0f;
  // Follows its world point and scales with the zoom; else a fixed canvas point and radius.
  bool worldAnchored = false;
};

// A hint's actions and flags, looked up by key.
struct TutorialAction {
  std::function<void()> onShown;
  bool keepsTimeRunning = false;
  std::optional<std::string> textKeyOverride;
  bool showsContinueButton = false;
  std::shared_ptr<HintItem> followUpHint;
};

class TutorialController final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TutorialController);

  // ---- Process-wide locks and taken bindings ----
  static inline bool MarketInputLocked = false;
  static inline bool NodeInputLocked = false;
  static inline bool ButtonsLocked = false;
  static inline bool ClockFrozen = false;
  // Bindings taken from the pointer's action (A), fast forward (B) and one tool's shortcut (C).
  static inline std::vector<InputBinding> SavedBindingsA;
  static inline std::vector<InputBinding> SavedBindingsB;
  static inline std::vector<InputBinding> SavedBindingsC;

  // All four false.
  static void ClearLocks();
  // Tips off for the saved game, then RestartWithoutTutorial.
  static void SkipTutorial();
  // The scripted tutorial option off, the restart flag set, the level reloaded.
  static void RestartWithoutTutorial();

  // ---- Values chosen once ----
  // The low-money tip fires below this much money.
  static constexpr int32_t kLowMoneyThreshold = 500;
  // The money goal of the scripted first level.
  static constexpr int32_t kMoneyGoal = 1350;
  // The round-1 price watch: the hints come at this price, the watch ends at the second.
  static constexpr float kPriceHintLevel = 0.55f;
  static constexpr float kPriceWatchEnd = 0.51f;
  // Where the hint bubble stands (the hint queue's panel, reference units of its canvas): in
  // the sky at the left or at the right, under the pause button and the money, the side away
  // from what a hint points at.
  static constexpr platform::engine::Vector2 kBubbleLeft{-560.0f, 270.0f};
  static constexpr platform::engine::Vector2 kBubbleRight{560.0f, 270.0f};
  // The date hint: period 1, day 14.
  static constexpr int32_t kDateHintPeriod = 1;
  static constexpr int32_t kDateHintDay = 14;

  // ---- Object references (the scene sets them) ----
  platform::engine::Ref<HintQueue> hintQueue;
  platform::engine::Ref<platform::engine::Transform> hintAnchorStart;
  platform::engine::Ref<platform::engine::Transform> hintAnchorEnd;
  platform::engine::Ref<platform::engine::GameObject> tutorialObject;
  platform::engine::Ref<LevelScript> levelScript;
  // The level's camera controller; searched for in the scene at each use when not set.
  platform::engine::Ref<LevelCameraController> cameraController;
  std::shared_ptr<TutorialCellFrame> cellFrame;
  // The space of the highlight frames (a rectangle under a screen-space canvas).
  platform::engine::Ref<platform::engine::RectTransform> overlayRect;
  // Found at start: the scanner, marker, walker, attachment, depot and wagon tools.
  platform::engine::Ref<platform::engine::Button> hudButtonA;
  platform::engine::Ref<platform::engine::Button> hudButtonB;
  platform::engine::Ref<platform::engine::Button> hudButtonC;
  platform::engine::Ref<platform::engine::Button> hudButtonD;
  platform::engine::Ref<platform::engine::Button> hudButtonE;
  platform::engine::Ref<platform::engine::Button> hudButtonF;
  // The tier button (a selectable with a target graphic).
  platform::engine::Ref<platform::engine::Selectable> hudButtonG;
  // Hidden in campaign B's early rounds: the scanner and marker tools' objects.
  platform::engine::Ref<platform::engine::GameObject> hudElementA;
  platform::engine::Ref<platform::engine::GameObject> hudElementC;
  // The low-money tip's target (the money counter) and T5's (the wagon tool).
  platform::engine::Ref<platform::engine::RectTransform> hudElementB;
  platform::engine::Ref<platform::engine::RectTransform> hudElementD;
  platform::engine::Ref<platform::engine::RectTransform> hudRect;

  // ---- Highlights ----
  float pulseSpeed = 5.0f;
  float spinSpeed = 20.0f;
  float pulseAmount = 0.2f;
  float arrowLength = 30.0f;
  float arrowHalfWidth = 12.0f;
  platform::engine::Ref<platform::engine::Material> highlightMaterial;
  platform::engine::Color32 highlightColorLight{255, 255, 255, 255};
  platform::engine::Color32 highlightColorShade{222, 222, 222, 255};
  platform::engine::Ref<platform::engine::GameObject> fingerPointer;
  platform::engine::Ref<platform::engine::Animator> fingerAnimator;
  platform::engine::Vector3 fingerBaseScale{1.0f, 1.0f, 1.0f};
  // 0: the finger not tracked; 1: on an interface rectangle; 2: at a world point.
  int32_t pointerMode = 0;
  platform::engine::Vector3 pointerPosition;
  std::vector<HighlightEntry> activeHighlights;
  float spinAngle = 0.0f;
  platform::engine::Ref<platform::engine::Mesh> highlightMesh;
  std::map<std::string, TutorialAction, std::less<>> tutorialActions;
  float canvasScale = 1.0f;
  bool lowMoneyTipPending = false;
  platform::engine::Coroutine delayedAction;
  // The finger serves on touch platforms, highlight frames elsewhere (PlatformHelpers::IsMobile;
  // the scene may choose).
  bool mobile = true;

  TutorialController();

  // ---- Overlay ----
  void BuildHighlightMesh();
  void DrawHighlight(HighlightEntry& entry);
  void ShowMarkerAtGrid(int64_t position, float size);
  void ShowHighlightAt(float x, float y, float size);
  void ShowHighlightAtRect(const platform::engine::RectTransform& rect);
  void FrameRect(const platform::engine::RectTransform& rect);
  void ShowPointerAt(int32_t trigger, float x, float y, float z, float scale);
  void ShowPointerAtRect(const platform::engine::RectTransform& rect, int32_t trigger, float scale);
  void PointAtGrid(int64_t position, int32_t trigger, float size, float fingerScale);
  void PointAtRect(const platform::engine::RectTransform& rect, int32_t trigger, float fingerScale);
  void HidePointer();
  void ClearOverlays();
  void ClearMarkers();
  void ClearAll();
  void RefreshPointer();
  void UpdateHighlights();
  // The bubble to the side of the screen away from the screen point's x (or the world point's).
  void KeepBubbleClearOfScreenX(float screenX);
  void KeepBubbleClearOfWorld(platform::engine::Vector3 world);

  // ---- Inner operations ----
  void PlaceHintAnchor();
  void FindObjectReferences();
  void BuildTutorialActions();
  bool IntroduceOwnedItems();
  const TutorialAction* FindItemAction(std::string_view itemName) const;
  const TutorialAction* FindTutorialAction(std::string_view key) const;
  void HideTutorialObject();
  LevelCameraController* CameraController() const;

  // ---- Tips ----
  void SubscribeTips();
  void SubscribeCampaignTips(bool campaignB);

  // ---- Scripted set-ups and steps ----
  void StartScriptedLevel();
  void StartRoundOne();
  void StartRoundTwo();
  void StartRoundFive();
  void StartStageTwo();
  // The first variant (hudButtonF on mobile) keeps the button's visibility and clears its lock.
  void ButtonStep(const platform::engine::Ref<platform::engine::Button>& button,
                  bool firstVariant = false);
  void ButtonStepDone(const platform::engine::Ref<platform::engine::Button>& button);
  void ItemButtonStep(const platform::engine::Ref<platform::engine::Button>& button);
  void DepotButtonStep();
  void WaitForWalker();
  void WaitForWalkerEvent();
  void WaitForStorage();
  void ConnectStorageToStore();
  void OnLinkToStore(simulation::LevelLink* link);
  void ShowLinkHints();
  void WaitForWagon();
  void OnWagonPlaced();
  void ShowMoneyGoal();
  void WatchMoneyGoal();
  void CheckMoneyGoal();
  void ZoomToLesson();
  void ZoomBackLesson();
  void WatchForWagonAfterRound1();
  void ShowWagonHints();
  void ResumeClockAndWatchPrice();
  void FinishTutorial();
  void PlaceAtFreeSpot();
  void OnObject200Placed();
  void ShowStorageHints();
  void OnRootNodeEvent();
  void RefundNextSurfaceObject();
  void RefundNextRevealTimer();
  platform::engine::IEnumerator WatchDate();
  platform::engine::IEnumerator WatchPrice();

  // A hint of the template with the localised text of the key (TextFor), at the two anchors.
  std::shared_ptr<HintItem> MakeHint(std::string_view templateKey, std::string_view textKey) const;
  // The localised text of the key; with a mouse (PlatformHelpers::UsesMouse) its desktop
  // variant (the key + kDesktopSuffix) where the languages have one: "click" for "tap", "the
  // wheel" for "pinch".
  static std::string TextFor(std::string_view key);
  // A placement tool of the HUD can be pressed, so money can go: the update then clears
  // ClockFrozen (a frozen clock with a working shop froze campaign round 1 for ever).
  bool AnyToolCanCharge() const;
  void Enqueue(const std::shared_ptr<HintItem>& hint);
  // Whether the locks of the tools hold the button (a locked tool takes no press).
  bool IsButtonLocked(const platform::engine::Button* button) const;
  // The steps that are waiting, by name (tests and the debug panel read it).
  bool IsWaiting(std::string_view step) const;
  // Whether round 1's price watch runs.
  bool IsWatchingPrice() const { return watchPrice_.isRunning(); }
  // Whether round 1's watch for the date hint runs.
  bool IsWatchingDate() const { return watchDate_.isRunning(); }
  // Whether the tutorial's start ran (it waits for the level to be set up).
  bool HasStarted() const { return started_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Begin();
  void RestoreBindings(bool includeB);
  void TakeBindings(bool includeB);
  void SetButtonLocked(const platform::engine::Button* button, bool locked);
  void Wait(std::string_view step, base::Subscription subscription);
  void StopWaiting(std::string_view step);
  void RecordTip(std::string_view key);
  bool IsTipShown(std::string_view key) const;
  void QueueTipHint(std::string_view templateKey, std::string_view key,
                    std::function<void()> onShown, bool clearsOnClose, bool zoom);
  void PointAtRootNode();
  void ZoomCameraTo(platform::engine::Vector2 world, bool clearSecondGesture);
  // The highlight frames stand still: the level is paused and no hint bubble is on screen (a
  // page of the pause menu hides it). A hint that pauses the level still points with moving
  // frames.
  bool FramesHold() const;

  bool started_ = false;
  // The zoom lesson that waits: the camera's zoomed-in state that completes it (a double tap, a
  // pinch or the wheel), or none.
  std::optional<bool> zoomLessonTarget_;
  void FinishZoomLesson();
  // The waiting steps' subscriptions by step name; a step that completes drops its own.
  std::map<std::string, std::vector<base::Subscription>, std::less<>> waits_;
  std::vector<const platform::engine::Button*> lockedButtons_;
  std::vector<
      std::pair<platform::engine::Ref<platform::engine::Button>, platform::engine::ListenerId>>
      clickListeners_;
  // Set while alive: actions handed to the main-thread queue call nothing once it is gone.
  std::shared_ptr<bool> alive_;
  platform::engine::Coroutine watchDate_;
  platform::engine::Coroutine watchPrice_;
  // The frames' pulse and turn go on from where they held.
  HeldTime framesTime_;
};

}  // namespace frontend
