/*
 * Starts the tutorial once the level's simulation exists, picks the set-up for the current
 * campaign and round, and then drives the running lessons frame by frame. Start and Update both
 * lead to Begin, which resolves scene references and resets the process-wide locks and bindings
 * before a set-up may change them again. Hints are built from a template and a localised text and
 * handed to the hint queue. Steps park their event subscriptions by name until they complete, and
 * OnDestroy drops what is left.
 */
#include "frontend/level/tutorial_controller.h"

#include <algorithm>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/hud_components.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_tools_scene.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/tutorial_texts.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

using platform::engine::Button;
using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Ref;

namespace texts = tutorial_texts;

// alive_ is a shared flag so that a queued action holding its own copy of the pointer can still
// read it after this object is gone; OnDestroy turns it false.
TutorialController::TutorialController()
    : mobile(PlatformHelpers::IsMobile()), alive_(std::make_shared<bool>(true)) {}

void TutorialController::ClearLocks() {
  MarketInputLocked = false;
  NodeInputLocked = false;
  ButtonsLocked = false;
  ClockFrozen = false;
}

// Option C makes the tips condition in Begin false, so the reloaded level enqueues no hints there
// and subscribes to no tips.
void TutorialController::SkipTutorial() {
  GameSession::SetOptionC(true);
  RestartWithoutTutorial();
}

// Turns off option A alone, so tips may still run after the reload: Begin then chooses by round
// number instead of starting the scripted level.
void TutorialController::RestartWithoutTutorial() {
  GameSession::SetOptionA(false);
  SceneLoader::ReloadCurrentLevel();
}

// ---- Start ----

void TutorialController::Start() {
  if (!levelScript) levelScript = GetComponent<LevelScript>();
  // The level script sets the level up in its own start (and clears the locks there): the
  // tutorial begins once the level exists.
  if (levelScript && levelScript->Simulation() != nullptr) Begin();
}

// Runs once, from Start or from the first Update that finds a simulation; started_ is set first
// and keeps Update from entering again.
void TutorialController::Begin() {
  started_ = true;
  PlaceHintAnchor();
  FindObjectReferences();
  BuildTutorialActions();
  // Read before any set-up can show the finger, so this is the scale the scene gave it.
  if (mobile && fingerPointer) fingerBaseScale = fingerPointer->transform()->localScale();
  BuildHighlightMesh();

  // Locks and saved bindings are static and can be left over from a level abandoned mid-step. Both
  // resets must precede the set-ups below, or they would undo what a set-up has just locked or
  // taken.
  ClearLocks();
  RestoreBindings(true);

  const bool tips = SceneLoader::IsCampaignMode() && !SceneLoader::IsCampaignGame() &&
                    !GameSession::IsOptionCEnabled();
  if (tips && hintQueue && levelScript) {
    IntroduceOwnedItems();
    SubscribeTips();
    const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
    // Without a campaign the round is 0, which matches none of the fixed rounds tested below but
    // still passes the round <= 5 test.
    const int32_t round = campaign ? campaign->Round : 0;
    const bool hasDefinition = GameSession::HasCampaignDefinition();
    if (hasDefinition && GameSession::IsCampaignNamedB()) {
      if (GameSession::Options().OptionB) {
        const std::shared_ptr<const simulation::CampaignDefinition> definition =
            GameSession::CampaignDefinition();
        // The order decides: option A wins over any round number, and round 5 wins over stage two
        // should that stage begin on round 5.
        if (GameSession::OptionA()) {
          StartScriptedLevel();
        } else if (round == 1) {
          StartRoundOne();
        } else if (round == 2) {
          StartRoundTwo();
        } else if (round == 5) {
          StartRoundFive();
        } else if (definition && round == definition->GetFirstRoundOfStage(2)) {
          StartStageTwo();
        }
        if (round <= 5) {
          if (hudElementA) hudElementA->SetActive(false);
          if (hudElementC) hudElementC->SetActive(false);
        }
        SubscribeCampaignTips(true);
      }
    } else if (hasDefinition && GameSession::IsCampaignNamedA()) {
      const std::string_view roundTexts[] = {texts::kRoundA1, texts::kRoundA2, texts::kRoundA3};
      const std::string_view roundTemplates[] = {texts::kTemplateD, texts::kTemplateE,
                                                 texts::kTemplateF};
      // Its first round hides what the scene marks as for later rounds.
      if (round == 1) {
        for (const Ref<LookupMarker>& marked : Object::FindObjectsOfType<LookupMarker>()) {
          marked->gameObject()->SetActive(false);
        }
      }
      // Guards the zero-based arrays: round 2 reads index 1, kTemplateE with kRoundA2, while round
      // 0 or 4 gets no opening hint.
      if (round >= 1 && round <= 3) {
        auto hint = MakeHint(roundTemplates[round - 1], roundTexts[round - 1]);
        hint->PauseGame = true;
        hint->ShowFirstButton = true;
        hint->ZoomOut = true;
        Enqueue(hint);
      }
      SubscribeCampaignTips(false);
    }
  }
  // Reached with tips on or off, and after the opening hints have been enqueued.
  if (hintQueue) hintQueue->Resume();
}

void TutorialController::PlaceHintAnchor() {
  LevelCameraController* camera = CameraController();
  if (!hintAnchorStart || camera == nullptr) return;
  const platform::engine::Vector3 p = hintAnchorStart->position();
  // Moves x alone, to 2 units right of the camera's left limit: a limit of -10 puts the anchor at
  // -8.
  hintAnchorStart->SetPosition({camera->GetLeftLimit()[0] + 2.0f, p.y, p.z});
}

namespace {

template <class T>
Ref<T> FindOnPath(const char* path) {
  const Ref<GameObject> found = GameObject::Find(path);
  return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace

// Fills in the references that are still empty, so whatever the scene assigned is kept. The
// elements taken from hudButtonA, B and F must come after those buttons are looked up.
void TutorialController::FindObjectReferences() {
  namespace tools = level_tools_scene;
  if (!hudButtonA) hudButtonA = FindOnPath<Button>(tools::kScannerPath);
  if (!hudButtonB) hudButtonB = FindOnPath<Button>(tools::kMarkerPath);
  if (!hudButtonC) hudButtonC = FindOnPath<Button>(tools::kWalkerPath);
  if (!hudButtonD) hudButtonD = FindOnPath<Button>(tools::kAttachmentPath);
  if (!hudButtonE) hudButtonE = FindOnPath<Button>(tools::kDepotPath);
  if (!hudButtonF) hudButtonF = FindOnPath<Button>(tools::kWagonPath);
  if (!hudButtonG) hudButtonG = FindOnPath<platform::engine::Selectable>(tools::kTierPath);
  if (!hudElementA && hudButtonA) hudElementA = hudButtonA->gameObject();
  if (!hudElementC && hudButtonB) hudElementC = hudButtonB->gameObject();
  if (!hudElementB) {
    hudElementB = FindOnPath<RectTransform>(pause_menu_scene::kPauseButtonPath);
  }
  if (!hudElementD && hudButtonF) hudElementD = hudButtonF->transform().As<RectTransform>();
  if (!hudRect) hudRect = FindOnPath<RectTransform>(tools::kToolBarPath);
}

// May return null, so callers check it. A controller found by the search is not stored in the
// member.
LevelCameraController* TutorialController::CameraController() const {
  if (cameraController) return cameraController.get();
  return platform::engine::Object::FindObjectOfType<LevelCameraController>().get();
}

void TutorialController::HideTutorialObject() {
  if (tutorialObject) tutorialObject->SetActive(false);
}

// ---- Hints ----

std::shared_ptr<HintItem> TutorialController::MakeHint(std::string_view templateKey,
                                                       std::string_view textKey) const {
  const platform::engine::Vector3 start =
      hintAnchorStart ? hintAnchorStart->position() : platform::engine::Vector3{};
  const platform::engine::Vector3 end =
      hintAnchorEnd ? hintAnchorEnd->position() : platform::engine::Vector3{};
  auto hint = std::make_shared<HintItem>(std::string(templateKey), start, end);
  hint->Message = TextFor(textKey);
  // The tutorial points with its own overlay: the queue's pointer does not travel.
  hint->UsePointer = false;
  return hint;
}

// Update recognises a shown hint by comparing its message with this result, so hint texts must be
// resolved through here as well for that match to work.
std::string TutorialController::TextFor(std::string_view key) {
  if (PlatformHelpers::UsesMouse()) {
    const std::string desktop = std::string(key) + std::string(texts::kDesktopSuffix);
    if (Localization::HasKey(desktop)) return Localization::Get(desktop);
  }
  return Localization::Get(key);
}

// A locked tool does not count, which lets a scripted step keep the clock frozen while the button
// is visible. hudButtonG skips the lock test because it is a Selectable and the lock list holds
// Button pointers.
bool TutorialController::AnyToolCanCharge() const {
  for (const Ref<Button>& tool :
       {hudButtonA, hudButtonB, hudButtonC, hudButtonD, hudButtonE, hudButtonF}) {
    if (tool && tool->gameObject()->activeInHierarchy() && tool->interactable() &&
        !IsButtonLocked(tool.get())) {
      return true;
    }
  }
  return hudButtonG && hudButtonG->gameObject()->activeInHierarchy() && hudButtonG->interactable();
}

void TutorialController::Enqueue(const std::shared_ptr<HintItem>& hint) {
  if (hintQueue) hintQueue->Enqueue(hint);
}

// ---- Waiting steps ----

void TutorialController::Wait(std::string_view step, base::Subscription subscription) {
  // Appends, so one step can wait on several events at once; StopWaiting ends them together.
  waits_[std::string(step)].push_back(std::move(subscription));
}

void TutorialController::StopWaiting(std::string_view step) {
  const auto it = waits_.find(step);
  // Looked up first and erased by iterator, which lets the string_view key work without building a
  // string. An unknown step is ignored.
  if (it != waits_.end()) waits_.erase(it);
}

bool TutorialController::IsWaiting(std::string_view step) const {
  const auto it = waits_.find(step);
  return it != waits_.end() && !it->second.empty();
}

// ---- Bindings and button locks ----

void TutorialController::TakeBindings(bool includeB) {
  const Ref<InputBindings> input = InputBindings::Instance();
  // Copies the bindings before clearing the action, since Clear would lose them. A second take
  // without a restore finds the action empty and leaves the earlier saved bindings in place.
  auto take = [](const InputBindings::Action& action, std::vector<InputBinding>& saved) {
    if (!action) return;
    for (const InputBinding& b : action->GetBindings()) saved.push_back(b);
    action->Clear();
  };
  take(input->tool50Action, SavedBindingsA);
  if (includeB) take(input->fastForwardAction, SavedBindingsB);
  take(input->tool200Action, SavedBindingsC);
}

void TutorialController::RestoreBindings(bool includeB) {
  const Ref<InputBindings> input = InputBindings::Instance();
  auto give = [](const InputBindings::Action& action, std::vector<InputBinding>& saved) {
    if (action) {
      for (const InputBinding& b : saved) action->Add(b);
    }
    // Emptying the list keeps a second restore from adding the same bindings twice.
    saved.clear();
  };
  give(input->tool50Action, SavedBindingsA);
  give(input->tool200Action, SavedBindingsC);
  // Restoring with includeB false leaves the fast forward bindings saved until a later call passes
  // true, as Begin does.
  if (includeB) give(input->fastForwardAction, SavedBindingsB);
}

// Holds a button at most once, so locking twice and unlocking once leaves it unlocked. The
// pointers are compared, not owned or dereferenced.
void TutorialController::SetButtonLocked(const Button* button, bool locked) {
  if (button == nullptr) return;
  const auto it = std::find(lockedButtons_.begin(), lockedButtons_.end(), button);
  if (locked && it == lockedButtons_.end()) lockedButtons_.push_back(button);
  if (!locked && it != lockedButtons_.end()) lockedButtons_.erase(it);
}

bool TutorialController::IsButtonLocked(const Button* button) const {
  return std::find(lockedButtons_.begin(), lockedButtons_.end(), button) != lockedButtons_.end();
}

// ---- Per frame ----

bool TutorialController::FramesHold() const {
  if (!LevelScript::IsPaused()) return false;
  // A bubble counts as shown when the queue has no canvas set, but not when its canvas is
  // disabled.
  const bool bubbleShown =
      hintQueue && hintQueue->IsShown() && (!hintQueue->Canvas || hintQueue->Canvas->enabled());
  return !bubbleShown;
}

void TutorialController::Update() {
  // Covers a simulation that was not ready during Start; the frame that begins the tutorial goes
  // on with the rest of the update.
  if (!started_) {
    if (levelScript && levelScript->Simulation() != nullptr) {
      Begin();
    } else {
      return;
    }
  }
  // Screen pixels per overlay unit: the overlay's canvas scale factor (a screen-space canvas).
  if (overlayRect) {
    if (const auto canvas = overlayRect->GetComponentInParent<platform::engine::Canvas>()) {
      const float scale = canvas->scaleFactor();
      // A scale of zero or less is replaced by 1, so canvasScale stays positive.
      canvasScale = scale > 0.0f ? scale : 1.0f;
    }
  }
  // At a spinSpeed of 20, a frame of 0.05 seconds adds 1 to the angle; a held frame adds nothing.
  if (!framesTime_.Hold(FramesHold())) spinAngle += spinSpeed * platform::engine::Time::deltaTime();
  // Held only while the player cannot spend: once a tool is offered the clock runs for good (a
  // level whose money goes while its periods stand still could never end).
  if (ClockFrozen && AnyToolCanCharge()) ClockFrozen = false;
  // Tested after the release above, so the frame that offers a tool already lets the tick counter
  // run.
  if (ClockFrozen && levelScript) levelScript->ResetTickCounter();
  // A zoom lesson ends however the player zoomed: a double tap, two fingers or the wheel.
  if (zoomLessonTarget_) {
    LevelCameraController* camera = CameraController();
    if (camera != nullptr && camera->IsZoomedIn() == *zoomLessonTarget_ && !camera->IsAnimating()) {
      FinishZoomLesson();
    }
  }
  // The comparison is strict: 499 sets the tip off, 500 does not. HasLevel is checked before the
  // money is read.
  if (lowMoneyTipPending && levelScript && levelScript->Query().HasLevel() &&
      levelScript->Query().Money() < simulation::FixedQ32::FromInt(kLowMoneyThreshold)) {
    // Cleared before queueing, because the money may stay low and would otherwise queue the tip
    // again next frame.
    lowMoneyTipPending = false;
    QueueTipHint(
        texts::kTemplateC, texts::kTipLowMoney,
        [this] {
          // Runs when the hint is shown, which can be later than now, so the target is tested here
          // and not at queueing.
          if (hudElementB) PointAtRect(*hudElementB, 0, 1.0f);
        },
        true, false);
    RecordTip(texts::kTipLowMoney);
  }
  // Comes after the canvas scale and spin angle are updated, so the frames can use this frame's
  // values.
  UpdateHighlights();
  if (fingerPointer && fingerPointer->activeInHierarchy() && pointerMode != 0) RefreshPointer();
  LevelCameraController* cameraController = CameraController();
  // Dragging the camera while the third round-one text is on screen clears the overlays a second
  // later. The delayedAction test keeps the following drag frames from starting more coroutines.
  if (hintQueue && hintQueue->IsShown() && hintQueue->Current && hintQueue->Current->Message &&
      *hintQueue->Current->Message == TextFor(texts::kRoundOne[2]) && cameraController != nullptr &&
      cameraController->IsDragging() && !delayedAction) {
    // The lambda takes the controller as a parameter because the coroutine frame copies
    // parameters, while a capture would live in the temporary lambda, gone by the time the wait
    // ends.
    delayedAction = StartCoroutine(
        [](TutorialController* self) -> platform::engine::IEnumerator {
          co_await platform::engine::WaitForSeconds{1.0f};
          self->ClearOverlays();
        }(this),
        "TutorialDelayedClear");
  }
}

void TutorialController::OnDestroy() {
  *alive_ = false;
  for (auto& [button, id] : clickListeners_) {
    // A button may have been destroyed before this component, so each is tested before its
    // listener is removed by id.
    if (button) button->onClick.RemoveListener(id);
  }
  clickListeners_.clear();
  waits_.clear();
}

}  // namespace frontend
