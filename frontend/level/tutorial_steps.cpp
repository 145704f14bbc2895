// TutorialController: campaign B's scripted set-ups and their steps. A set-up changes the level
// (configuration values and market 0's price curve, outside the command log, so the level saves
// no replay), hides and locks HUD controls, may freeze the clock, and queues hints whose actions
// are steps: a step points at something, waits for the player to do it, then cleans up and lets
// the next hint come. Each waiting step keeps its subscriptions under its own name in waits_ and
// drops them when it completes; steps never completed wait until the scene ends.

#include <cmath>
#include <limits>

#include "frontend/core/localization.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_event_channel.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/node_view.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_focus_rules.h"
#include "frontend/level/tutorial_texts.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/market.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/storage_attachment.h"
#include "simulation/model/timed_object.h"
#include "simulation/model/walker.h"

namespace frontend {

namespace texts = tutorial_texts;
using platform::engine::Button;
using platform::engine::RectTransform;
using platform::engine::Ref;
using simulation::EventSender;
using simulation::FixedQ16;
using simulation::FixedVector2;

namespace {

// Waiting steps, by name.
constexpr std::string_view kButtonWait = "button";
constexpr std::string_view kWalkerWait = "walker";
constexpr std::string_view kWalkerEventWait = "walker_event";
constexpr std::string_view kStorageWait = "storage";
constexpr std::string_view kLinkWait = "link_to_store";
constexpr std::string_view kLinkDugWait = "link_dug";
constexpr std::string_view kWagonWait = "wagon";
constexpr std::string_view kSaleWait = "sale";
constexpr std::string_view kGoalWait = "money_goal";
constexpr std::string_view kRound1WagonWait = "round1_wagon";
constexpr std::string_view kDepotWait = "depot";
constexpr std::string_view kZoomWait = "zoom";
constexpr std::string_view kSurfaceWait = "surface_object";
constexpr std::string_view kRevealWait = "reveal_timer";
constexpr std::string_view kAttachmentCreatedWait = "attachment_created";
constexpr std::string_view kRootNodeWait = "root_node";

// The values the set-ups give the configuration: the walkers' stop count bounds (both 2, so the
// count is always 2), the factor of their path's wobble, the node option refused.
constexpr int32_t kWalkerPoints = 2;
constexpr double kWobbleFactor = 1.5;
constexpr double kFlatPrice = 0.8;
// Round 1's price curve of market 0: base, amplitudes, periods (in periods), phases.
constexpr double kRoundOneBase = 0.77;
// Entry i of the amplitudes, periods and phases describes the same wave, so the three arrays must
// keep the same length and order.
constexpr double kRoundOneAmplitudes[2] = {0.26, 0.15};
constexpr double kRoundOnePeriods[2] = {2.8, 5.2};
constexpr double kRoundOnePhases[2] = {0.36, 0.73};
// Where the depot search starts and its step, in level units.
constexpr int32_t kDepotSearchStart = -50;
constexpr int32_t kDepotSearchStep = 10;

// Takes x as a fixed-point value so that a store's or market's exact position goes in unrounded;
// the overload below serves whole numbers.
int64_t Cell(FixedQ16 x, int32_t y) { return FixedVector2(x, FixedQ16::FromInt(y)).ToPacked(); }

int64_t Cell(int32_t x, int32_t y) { return Cell(FixedQ16::FromInt(x), y); }

// Accepts null, so callers can pass an unassigned button and test just the result.
Ref<RectTransform> RectOf(const platform::engine::Component* c) {
  return c != nullptr ? c->transform().As<RectTransform>() : nullptr;
}

void SetShown(const Ref<Button>& button, bool shown, bool interactable) {
  if (!button) return;
  button->gameObject()->SetActive(shown);
  button->SetInteractable(interactable);
}

// The panel of market 0 (the level's first view), or none.
Ref<MarketPanel> FirstMarketPanel() {
  // Inactive panels are searched too. ShowPanelObject may have switched off the panel's own
  // object, and without them it could not be found again to be shown.
  for (const Ref<MarketPanel>& panel :
       platform::engine::Object::FindObjectsOfType<MarketPanel>(true)) {
    if (panel->MarketIndex() == 0) return panel;
  }
  return nullptr;
}

void ShowPanelObject(bool shown) {
  const Ref<MarketPanel> panel = FirstMarketPanel();
  if (!panel) return;
  if (panel->openObject) {
    panel->openObject->SetActive(shown);
  } else {
    panel->gameObject()->SetActive(shown);
  }
}

}  // namespace

// ---- Set-ups ----

void TutorialController::StartScriptedLevel() {
  // The level is changed and locked first and the hints are queued last, so the first hint already
  // meets the prepared level. The hints then run as a chain in which a finished step dismisses its
  // own hint.
  levelScript->TutorialMode = true;
  if (tutorialObject) tutorialObject->SetActive(true);
  levelScript->EditConfigOutsideLog([](simulation::LevelConfig& config) {
    config.WalkerPointsMin = FixedQ16::FromInt(kWalkerPoints);
    config.WalkerPointsMax = FixedQ16::FromInt(kWalkerPoints);
    // Multiplies the value the level already has, so a base of 2.0 becomes 3.0; applying the
    // set-up twice would give 4.5.
    config.WalkerWobbleBase =
        FixedQ16::FromDouble(config.WalkerWobbleBase.ToDouble() * kWobbleFactor);
    config.NodeOptionPrice = FixedQ16::FromInt(-1);
  });
  // One wave with amplitude zero adds nothing to the base, which keeps market 0 at 0.8.
  levelScript->SetMarketWavesOutsideLog(0, FixedQ16::FromDouble(kFlatPrice), {FixedQ16::Zero},
                                        {FixedQ16::FromInt(1)}, {FixedQ16::Zero});
  // Hidden and disabled together here; the button steps bring them back one at a time, each when
  // its hint appears.
  for (const Ref<Button>& b : {hudButtonC, hudButtonD, hudButtonE, hudButtonF}) {
    SetShown(b, false, false);
  }
  if (hudButtonG) {
    hudButtonG->gameObject()->SetActive(false);
    hudButtonG->SetInteractable(false);
  }
  TakeBindings(true);
  LevelCameraController* camera = CameraController();
  // The player cannot zoom from here on. The steps that move the camera switch zooming on for
  // their own move and off again.
  if (camera != nullptr) camera->ZoomEnabled = false;
  ShowPanelObject(false);
  MarketInputLocked = true;
  ButtonsLocked = true;
  ClockFrozen = true;

  const auto& keys = texts::kScripted;
  // `next` gives the hint a button to go on with. A hint without one stays until its step calls
  // ClearAll, so it needs an onShown that waits for something.
  auto hint = [&](std::size_t i, bool pause, bool next, std::function<void()> onShown) {
    auto h = MakeHint(texts::kStandard, keys[i]);
    h->PauseGame = pause;
    h->ShowFirstButton = next;
    h->OnShown = std::move(onShown);
    Enqueue(h);
  };
  hint(0, true, true, nullptr);
  // The button is read when the hint appears, not when it is queued.
  hint(1, true, false, [this] { ButtonStep(hudButtonC); });
  hint(2, true, false, [this] { WaitForWalker(); });
  // This hint does not pause the game, because its step ends when a walker reaches a point and the
  // walker has to move for that.
  hint(3, false, false, [this] { WaitForWalkerEvent(); });
  hint(4, true, false, [this] { ButtonStep(hudButtonD); });
  hint(5, true, false, [this] { WaitForStorage(); });
  hint(6, false, false, [this] { ConnectStorageToStore(); });
  if (camera != nullptr) {
    camera->edgeScrollEnabled = false;
    camera->panEnabled = false;
  }
}

void TutorialController::StartRoundOne() {
  levelScript->TutorialMode = true;
  // The wave periods below are multiples of this length. With a day of 60 and a first period of 5
  // days it is 300, so the waves last 2.8 x 300 = 840 and 5.2 x 300 = 1560. An empty list counts
  // as one day.
  const FixedQ16 periodLength =
      levelScript->DayLength() *
      FixedQ16::FromInt(levelScript->Query().Config().PeriodDays.empty()
                            ? 1
                            : levelScript->Query().Config().PeriodDays.front());
  levelScript->EditConfigOutsideLog([](simulation::LevelConfig& config) {
    config.WalkerPointsMin = FixedQ16::FromInt(kWalkerPoints);
    config.WalkerPointsMax = FixedQ16::FromInt(kWalkerPoints);
    config.WalkerWobbleBase =
        FixedQ16::FromDouble(config.WalkerWobbleBase.ToDouble() * kWobbleFactor);
  });
  // Hides the button but hands back its present interactable state, so only its visibility
  // changes. The null test comes first because the argument is evaluated before SetShown can check
  // the button.
  SetShown(hudButtonE, false, hudButtonE && hudButtonE->interactable());
  if (hudButtonG) hudButtonG->gameObject()->SetActive(false);
  ShowPanelObject(false);
  levelScript->SetMarketWavesOutsideLog(
      0, FixedQ16::FromDouble(kRoundOneBase),
      {FixedQ16::FromDouble(kRoundOneAmplitudes[0]), FixedQ16::FromDouble(kRoundOneAmplitudes[1])},
      {FixedQ16::FromDouble(kRoundOnePeriods[0]) * periodLength,
       FixedQ16::FromDouble(kRoundOnePeriods[1]) * periodLength},
      {FixedQ16::FromDouble(kRoundOnePhases[0]), FixedQ16::FromDouble(kRoundOnePhases[1])});
  ButtonsLocked = true;
  // The clock stays frozen through the opening hints; ResumeClockAndWatchPrice releases it.
  ClockFrozen = true;

  const auto& keys = texts::kRoundOne;
  // Returns the queued item so that the caller can still attach an OnHidden to it, as the last
  // hint below does.
  auto hint = [&](std::size_t i, bool next, std::function<void()> onShown) {
    auto h = MakeHint(texts::kStandard, keys[i]);
    h->PauseGame = true;
    h->ShowFirstButton = next;
    h->OnShown = std::move(onShown);
    Enqueue(h);
    return h;
  };
  // The zoom and finger lessons are for touch platforms only; elsewhere the round opens with hint
  // 6.
  if (mobile) {
    hint(0, true, nullptr);
    hint(1, false, [this] { ZoomToLesson(); });
    hint(2, true, [this] {
      const platform::engine::Vector3 at =
          tutorialObject ? tutorialObject->transform()->position() : platform::engine::Vector3{};
      ShowPointerAt(7, at.x, at.y, at.z, 1.0f);
      // Leaves the finger visible but stops RefreshPointer from pinning it to this spot.
      pointerMode = 0;
    });
    hint(3, true, nullptr);
    hint(4, false, [this] { ZoomBackLesson(); });
    hint(5, true, nullptr);
  }
  // The wait for a wagon begins only once this last opening hint has gone, so a purchase before
  // that does not start the wagon hints.
  hint(6, true, nullptr)->OnHidden = [this] { WatchForWagonAfterRound1(); };
  watchDate_ = StartCoroutine(WatchDate(), "TutorialWatchDate");
}

// Rounds 2 and 5 teach only at a level's start: a level resumed from its log has begun already
// (the tutorial begins a frame into the level, so its clock is not what tells).
void TutorialController::StartRoundTwo() {
  if (levelScript->TimeAtStart() > FixedQ16::Zero) return;
  levelScript->TutorialMode = true;
  auto first = MakeHint(texts::kTemplateC, texts::kRoundTwo[0]);
  first->OnShown = [this] {
    // Without the button the hint still appears, just with no pointer.
    if (const auto rect = RectOf(hudButtonG.get())) PointAtRect(*rect, 8, 1.0f);
  };
  first->OnHidden = [this] { ClearOverlays(); };
  first->PauseGame = first->ShowFirstButton = first->ZoomOut = true;
  Enqueue(first);
  auto second = MakeHint(texts::kTemplateH, texts::kRoundTwo[1]);
  second->OnShown = [this] {
    // Looked up when the hint appears. The pointer goes to the second market, so a level with
    // fewer than two shows the text alone.
    const auto& markets = levelScript->Query().State().Markets;
    if (markets.size() > 1) PointAtGrid(Cell(markets[1]->X, -30), 8, 30.0f, 1.0f);
  };
  second->OnHidden = [this] { ClearOverlays(); };
  second->PauseGame = second->ShowFirstButton = second->ZoomOut = true;
  Enqueue(second);
  // Subscribed during the set-up and not after the two hints, so an attachment created while they
  // are still queued counts as well.
  Wait(kAttachmentCreatedWait,
       levelScript->Relay().StorageAttachmentCreated.Subscribe(
           [this](EventSender, const simulation::StorageAttachmentStateEventArgs&) {
             ShowStorageHints();
           }));
}

void TutorialController::StartRoundFive() {
  if (levelScript->TimeAtStart() > FixedQ16::Zero) return;
  auto hint = [&](std::string_view templateKey, std::string_view key,
                  std::function<void()> onShown) {
    auto h = MakeHint(templateKey, key);
    h->OnShown = std::move(onShown);
    // Every hint of this round clears the overlays when it goes, since the next one may point
    // somewhere else or nowhere.
    h->OnHidden = [this] { ClearOverlays(); };
    h->PauseGame = h->ShowFirstButton = h->ZoomOut = true;
    Enqueue(h);
  };
  hint(texts::kTemplateC, texts::kRoundFive[0], [this] {
    if (const auto rect = RectOf(hudButtonG.get())) PointAtRect(*rect, 8, 1.0f);
  });
  hint(texts::kTemplateC, texts::kRoundFive[1], [this] {
    // The element is switched on by the hint that introduces it, not by the set-up.
    if (hudElementC) hudElementC->SetActive(true);
    if (const auto rect = RectOf(hudButtonG.get())) PointAtRect(*rect, 0, 1.0f);
  });
  hint(texts::kStandard, texts::kRoundFive[2], [this] {
    if (!hudElementA) return;
    hudElementA->SetActive(true);
    if (const auto rect = hudElementA->transform().As<RectTransform>()) PointAtRect(*rect, 0, 1.0f);
  });
}

void TutorialController::StartStageTwo() {
  auto h = MakeHint(texts::kStandard, texts::kStageTwo);
  h->PauseGame = h->ShowFirstButton = h->ZoomOut = true;
  Enqueue(h);
}

// ---- Button steps ----

void TutorialController::ButtonStep(const Ref<Button>& button, bool firstVariant) {
  if (!button) return;
  // The first variant unlocks a button that is already visible but was locked by an earlier step;
  // the usual one shows a button the set-up had hidden.
  if (firstVariant) {
    SetButtonLocked(button.get(), false);
  } else {
    button->gameObject()->SetActive(true);
  }
  button->SetInteractable(true);
  if (const auto rect = RectOf(button.get())) {
    FrameRect(*rect);
    PointAtRect(*rect, 0, 1.0f);
  }
  // The listener runs long after this call has returned, so it keeps its own Ref instead of the
  // reference parameter.
  const Ref<Button> target = button;
  clickListeners_.emplace_back(
      button, button->onClick.AddListener([this, target] { ButtonStepDone(target); }));
}

namespace {

// Stops listening to the button's clicks (the first of the listeners kept for it).
template <class List>
void StopListening(List& listeners, const Button* button) {
  // Stops right after the erase, which invalidates the iterator. A second listener kept for the
  // same button would stay in the list.
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (it->first.get() == button) {
      if (it->first) it->first->onClick.RemoveListener(it->second);
      listeners.erase(it);
      return;
    }
  }
}

}  // namespace

void TutorialController::ButtonStepDone(const Ref<Button>& button) {
  // The listener goes first, so another press cannot complete the step twice. ClearAll comes last:
  // the next hint's step may enable a button, even this one, and locking after it would undo that.
  StopListening(clickListeners_, button.get());
  if (button) button->SetInteractable(false);
  SetButtonLocked(button.get(), true);
  ClearAll();
}

void TutorialController::ItemButtonStep(const Ref<Button>& button) {
  if (!button) return;
  // The item's introduction shows its tool: the early rounds hide it, and the paused hint has no
  // other answer than its press.
  button->gameObject()->SetActive(true);
  if (const auto rect = RectOf(button.get())) {
    FrameRect(*rect);
    PointAtRect(*rect, 0, 1.0f);
  }
  // The raw pointer serves only as a key to find the entry in clickListeners_; it is never
  // dereferenced.
  const Button* key = button.get();
  clickListeners_.emplace_back(button, button->onClick.AddListener([this, key] {
    StopListening(clickListeners_, key);
    // Set when the tool is pressed; the refund steps at the end of the file switch it off again
    // once the purchase is made.
    if (levelScript) levelScript->TutorialMode = true;
    ClearAll();
  }));
}

void TutorialController::DepotButtonStep() {
  TakeBindings(false);
  const simulation::LevelConfig& config = levelScript->Query().Config();
  if (!config.DepotPrices.empty()) {
    const simulation::FixedQ32 first = simulation::FixedQ32::FromQ16(config.DepotPrices.front());
    const simulation::FixedQ32 money = levelScript->Query().Money();
    // Tops the money up so that the first depot price can be paid, with one unit to spare: a price
    // of 500 and 320 in hand add 181 and leave 501. With 500 or more nothing is added.
    if (money < first) {
      levelScript->AddMoney(static_cast<float>((first - money).ToDouble() + 1.0));
    }
  }
  // Leaves hudButtonE as the only one of these tools that can be used; OnObject200Placed enables
  // the others again.
  for (const Ref<Button>& b : {hudButtonC, hudButtonD, hudButtonF}) {
    if (!b) continue;
    b->SetInteractable(false);
    SetButtonLocked(b.get(), true);
  }
  if (hudButtonG) hudButtonG->SetInteractable(false);
  if (!hudButtonE) return;
  hudButtonE->gameObject()->SetActive(true);
  hudButtonE->SetInteractable(true);
  if (const auto rect = RectOf(hudButtonE.get())) {
    FrameRect(*rect);
    PointAtRect(*rect, 0, 1.0f);
  }
  const Button* key = hudButtonE.get();
  clickListeners_.emplace_back(hudButtonE, hudButtonE->onClick.AddListener([this, key] {
    StopListening(clickListeners_, key);
    ClearAll();
  }));
}

// ---- Event steps of the scripted first level ----

void TutorialController::WaitForWalker() {
  // The wait is registered before anything is pointed at, so the purchase cannot come too early.
  // The handler drops its own subscription, which makes the first walker bought the one that
  // counts.
  Wait(kWalkerWait, levelScript->Relay().WalkerBought.Subscribe(
                        [this](EventSender, const simulation::WalkerEventArgs&) {
                          StopWaiting(kWalkerWait);
                          ClearAll();
                        }));
  // The mask frame and the pointer get the same cell and size and must be changed together, or the
  // open area and the arrows would no longer agree.
  if (cellFrame) cellFrame->MoveTo(Cell(0, -20), 0.0f, 30.0f);
  PointAtGrid(Cell(0, -20), 0, 30.0f, 1.0f);
}

void TutorialController::WaitForWalkerEvent() {
  const auto& walkers = levelScript->Query().State().Walkers;
  if (cellFrame) cellFrame->MoveTo(Cell(0, 0), 0.0f, 0.0f);
  if (walkers.empty()) return;
  // Listens to the last walker in the list and not to the relay, so points reached by other
  // walkers do not end the step.
  Wait(kWalkerEventWait, walkers.back()->PointReached.Subscribe(
                             [this](EventSender, const simulation::WalkerEventArgs&) {
                               StopWaiting(kWalkerEventWait);
                               ClearAll();
                             }));
}

void TutorialController::WaitForStorage() {
  Wait(kStorageWait, levelScript->Relay().StorageAttachmentBought.Subscribe(
                         [this](EventSender, const simulation::StorageAttachmentEventArgs&) {
                           StopWaiting(kStorageWait);
                           ClearAll();
                         }));
  const auto& stores = levelScript->Query().State().Stores;
  // Aims at the first store's x, or at 0 in a level without stores.
  const FixedQ16 x = stores.empty() ? FixedQ16::Zero : stores.front()->Position.X;
  if (cellFrame) cellFrame->MoveTo(Cell(x, -20), 0.0f, 30.0f);
  PointAtGrid(Cell(x, -20), 0, 30.0f, 1.0f);
}

void TutorialController::ZoomCameraTo(platform::engine::Vector2 world, bool clearSecondGesture) {
  LevelCameraController* camera = CameraController();
  if (camera == nullptr) return;
  // Zooming is switched on just for this move and off again after it, so the player cannot zoom
  // away from what the step shows.
  camera->ZoomEnabled = true;
  PlacementButton::SetIsPlacing(false);
  camera->ZoomTo(world);
  camera->ZoomEnabled = false;
  // Turns off panning as well; ShowStorageHints asks for this, ConnectStorageToStore does not.
  if (clearSecondGesture) camera->panEnabled = false;
}

void TutorialController::PointAtRootNode() {
  const auto& attachments = levelScript->Query().State().StorageAttachments;
  // An attachment can be without a root node, so both are tested before its position is read.
  if (attachments.empty() || attachments.front()->RootNode() == nullptr) return;
  const int64_t root = attachments.front()->RootNode()->Position.ToPacked();
  HidePointer();
  if (mobile) {
    const platform::engine::Vector3 world = GridMath::GridToWorld(root);
    // Entry 2 is the drag gesture: the player has to pull a link out of this node, not tap it.
    ShowPointerAt(2, world.x, world.y, world.z, 1.0f);
  } else {
    ShowMarkerAtGrid(root, 15.0f);
  }
  if (cellFrame) cellFrame->MoveTo(root, 0.0f, 15.0f);
}

void TutorialController::ConnectStorageToStore() {
  const auto& attachments = levelScript->Query().State().StorageAttachments;
  if (attachments.empty()) return;
  const platform::engine::Vector3 world = GridMath::GridToWorld(Cell(attachments.front()->X, 10));
  ZoomCameraTo({world.x, world.y}, false);
  // Lets a drag that starts at the node go on over interface elements.
  NodeView::SetIgnoreUiDuringDrag(true);
  // Subscribed before NodeInputLocked is released below, so no link can be built without this step
  // hearing of it.
  Wait(kLinkWait, levelScript->Relay().LinkBought.Subscribe(
                      [this](EventSender, const simulation::LevelLinkEventArgs& e) {
                        OnLinkToStore(e.Link);
                      }));
  NodeInputLocked = false;
  PointAtRootNode();
  // The root node's view: its first press marks the deposit, a drag that ends without a link
  // points back at the node, one that built a link lets drags stop at the interface again.
  const simulation::LevelNode* root = attachments.front()->RootNode();
  const auto& stores = levelScript->Query().State().Stores;
  // Null in a level without stores; the Touched callback tests it before use.
  const simulation::ObservableStore* store = stores.empty() ? nullptr : stores.front().get();
  for (const Ref<NodeView>& view : LevelViews::For(*levelScript).NodeViews) {
    if (!view || view->Node() != root || root == nullptr) continue;
    // The callbacks live in the node's view, which may outlast this controller. They look at this
    // flag before they touch `this`, and do nothing once the controller is gone.
    std::weak_ptr<bool> alive = alive_;
    view->Touched = [this, alive, store] {
      const std::shared_ptr<bool> live = alive.lock();
      if (live && *live && store != nullptr) tutorial_focus::FocusBelowStore(*this, *store);
    };
    view->LinkDragEnded = [this, alive, root](bool built) {
      const std::shared_ptr<bool> live = alive.lock();
      if (live && *live) tutorial_focus::FocusOnNode(*this, *root, built);
    };
  }
}

void TutorialController::OnLinkToStore(simulation::LevelLink* link) {
  // A link to a node without a deposit leaves the step waiting.
  if (link == nullptr || link->To == nullptr || link->To->Store() == nullptr) return;
  // Nodes are locked again as soon as the right link is bought, so no second link can be drawn
  // while this one is being dug.
  NodeInputLocked = true;
  StopWaiting(kLinkWait);
  ClearAll();
  if (LevelCameraController* camera = CameraController()) {
    camera->ZoomEnabled = true;
    PlacementButton::SetIsPlacing(false);
    camera->ZoomBack();
    camera->ZoomEnabled = false;
  }
  // Waits on this link's own event: the next hints come when it is dug, not when it is bought, and
  // other links do not matter.
  Wait(kLinkDugWait, link->DigCompleted.Subscribe([this](EventSender, const auto&) {
    StopWaiting(kLinkDugWait);
    ShowLinkHints();
  }));
}

void TutorialController::ShowLinkHints() {
  auto first = MakeHint(texts::kTemplateE, texts::kLinkHints[0]);
  first->PauseGame = true;
  first->OnShown = [this] { ButtonStep(hudButtonF); };
  Enqueue(first);
  auto second = MakeHint(texts::kTemplateE, texts::kLinkHints[1]);
  second->PauseGame = true;
  second->OnShown = [this] { WaitForWagon(); };
  Enqueue(second);
  // The press in the first hint locks hudButtonF. On touch platforms this third hint unlocks it
  // through the first variant; elsewhere OnWagonPlaced disables and locks it again and the chain
  // has two hints.
  if (mobile) {
    auto third = MakeHint(texts::kTemplateE, texts::kLinkHints[2]);
    third->PauseGame = true;
    third->OnShown = [this] { ButtonStep(hudButtonF, true); };
    Enqueue(third);
  }
}

void TutorialController::WaitForWagon() {
  Wait(kWagonWait,
       levelScript->Relay().TimedObjectBought.Subscribe(
           [this](EventSender, const simulation::TimedObjectEventArgs&) { OnWagonPlaced(); }));
  const auto& stores = levelScript->Query().State().Stores;
  // A spot 40 units left of the first store: a store at 100 gives 60, and no store gives -40.
  const FixedQ16 x =
      (stores.empty() ? FixedQ16::Zero : stores.front()->Position.X) - FixedQ16::FromInt(40);
  if (cellFrame) cellFrame->MoveTo(Cell(x, -20), 0.0f, 20.0f);
  PointAtGrid(Cell(x, -20), 0, 20.0f, 1.0f);
}

void TutorialController::OnWagonPlaced() {
  const auto& markets = levelScript->Query().State().Markets;
  // The send goes through the queue's own test: a refused send leaves the chain going on.
  if (!markets.empty() && levelScript->Commands().CanIssue() &&
      levelScript->Query().CanQueueMarketAction(*markets.front(), 2)) {
    levelScript->Commands().Issue(static_cast<simulation::CommandType>(151));
  }
  StopWaiting(kWagonWait);
  if (!mobile && hudButtonF) {
    hudButtonF->SetInteractable(false);
    SetButtonLocked(hudButtonF.get(), true);
  }
  ClearAll();
  // Tested only after the clean-up, so the overlays and the hint go even in a level without a
  // market, where there is no sale to wait for.
  if (markets.empty()) return;
  Wait(kSaleWait,
       markets.front()->Sold.Subscribe([this](EventSender, const auto&) { ShowMoneyGoal(); }));
}

void TutorialController::ShowMoneyGoal() {
  // Only the first sale brings the goal hint; WatchMoneyGoal then listens to the same event under
  // another name.
  StopWaiting(kSaleWait);
  auto hint = MakeHint(texts::kStandard, texts::kMoneyGoal);
  // Replaces the message from MakeHint, because this text has a placeholder for the amount.
  hint->Message = Localization::GetWithParams(
      texts::kMoneyGoal, {texts::kMoneyGoalParameter,
                          PlatformHelpers::FormatMoneyRounded(static_cast<float>(kMoneyGoal))});
  // The hint has no button and does not pause the game. It stays until CheckMoneyGoal finds the
  // goal reached.
  hint->OnShown = [this] { WatchMoneyGoal(); };
  Enqueue(hint);
}

void TutorialController::WatchMoneyGoal() {
  const auto& markets = levelScript->Query().State().Markets;
  if (markets.empty()) return;
  // The money is checked when the first market sells, so income from elsewhere counts only at that
  // market's next sale.
  Wait(kGoalWait,
       markets.front()->Sold.Subscribe([this](EventSender, const auto&) { CheckMoneyGoal(); }));
}

void TutorialController::CheckMoneyGoal() {
  // Reaching the goal exactly is enough. Below it the method returns with the subscription still
  // in place, and the next sale checks again.
  if (levelScript->Query().Money().ToDouble() < static_cast<double>(kMoneyGoal)) return;
  StopWaiting(kGoalWait);
  ClearAll();
  auto hint = MakeHint(texts::kStandard, texts::kGoalReached);
  hint->PauseGame = hint->ShowFirstButton = true;
  hint->OnHidden = [this] { ClearOverlays(); };
  Enqueue(hint);
}

// ---- Round 1 ----

// The zoom lessons end on the camera's animation events (a double tap) or, in the per-frame
// update, once the camera is in the lesson's state (a pinch or the wheel, which animate nothing).
void TutorialController::ZoomToLesson() {
  LevelCameraController* camera = CameraController();
  if (camera == nullptr) return;
  // Here the player has to zoom, so zooming stays enabled until FinishZoomLesson.
  camera->ZoomEnabled = true;
  Wait(kZoomWait, camera->ZoomInStarted.Subscribe([this] { HidePointer(); }));
  Wait(kZoomWait, camera->ZoomedIn.Subscribe([this] { FinishZoomLesson(); }));
  // True stands for the lesson of zooming in, false for zooming back, and an empty value for no
  // lesson.
  zoomLessonTarget_ = true;
  const platform::engine::Vector3 at = GridMath::GridToWorld(Cell(0, 0));
  ShowPointerAt(1, at.x, at.y, at.z, 1.0f);
  // Stops RefreshPointer from holding the finger at the start point; it stays visible until the
  // zoom begins and HidePointer is called.
  pointerMode = 0;
}

void TutorialController::ZoomBackLesson() {
  LevelCameraController* camera = CameraController();
  if (camera == nullptr) return;
  camera->ZoomEnabled = true;
  Wait(kZoomWait, camera->ZoomOutStarted.Subscribe([this] { HidePointer(); }));
  Wait(kZoomWait, camera->ZoomedOut.Subscribe([this] { FinishZoomLesson(); }));
  zoomLessonTarget_ = false;
  // The view may be anywhere after zooming in, so the finger goes to the camera's own x and y. Its
  // z is set to 0 and not taken from the camera.
  const platform::engine::Vector3 at = camera->transform()->position();
  ShowPointerAt(1, at.x, at.y, 0.0f, 1.0f);
  pointerMode = 0;
}

void TutorialController::FinishZoomLesson() {
  // A lesson can end by event or by the per-frame check. Whichever comes first empties the target,
  // and the other one returns here.
  if (!zoomLessonTarget_) return;
  // Zoomed in, the view stays so until the lesson of zooming back.
  if (*zoomLessonTarget_) {
    if (LevelCameraController* c = CameraController()) c->ZoomEnabled = false;
  }
  // The target and the subscriptions are cleared before ClearAll, because a following hint can
  // start the other lesson, which uses the same field and the same wait name.
  zoomLessonTarget_.reset();
  StopWaiting(kZoomWait);
  ClearAll();
}

void TutorialController::WatchForWagonAfterRound1() {
  Wait(kRound1WagonWait, levelScript->Relay().TimedObjectBought.Subscribe(
                             [this](EventSender, const simulation::TimedObjectEventArgs&) {
                               StopWaiting(kRound1WagonWait);
                               ShowWagonHints();
                             }));
}

void TutorialController::ShowWagonHints() {
  const auto& markets = levelScript->Query().State().Markets;
  const int64_t first = markets.empty() ? Cell(0, 0) : Cell(markets.front()->X, 0);
  // With a single market both hints point at it; with none, both point at cell (0, 0). The cells
  // are fixed when the hints are queued.
  const int64_t second = markets.size() < 2 ? first : Cell(markets[1]->X, 0);
  auto one = MakeHint(texts::kTemplateE, texts::kWagonHints[0]);
  one->PauseGame = one->ShowFirstButton = one->ZoomOut = true;
  one->OnShown = [this, first] {
    PointAtGrid(first, 4, 30.0f, 1.0f);
    // Brings back the market panel that StartRoundOne hid.
    ShowPanelObject(true);
  };
  // The clock starts again when the first of the two hints goes, not at the end of the tutorial.
  one->OnHidden = [this] { ResumeClockAndWatchPrice(); };
  Enqueue(one);
  auto two = MakeHint(texts::kTemplateE, texts::kWagonHints[1]);
  two->PauseGame = two->ShowFirstButton = two->ZoomOut = true;
  two->OnShown = [this, second] { PointAtGrid(second, 8, 20.0f, 1.0f); };
  two->OnHidden = [this] { FinishTutorial(); };
  Enqueue(two);
}

void TutorialController::ResumeClockAndWatchPrice() {
  ClearOverlays();
  ClockFrozen = false;
  // Both the wagon hints and the depot step end up here. Stopping a running watch first keeps two
  // of them from queueing the same hints.
  if (watchPrice_.isRunning()) StopCoroutine(watchPrice_);
  watchPrice_ = StartCoroutine(WatchPrice(), "TutorialWatchPrice");
}

void TutorialController::FinishTutorial() {
  if (LevelCameraController* camera = CameraController()) {
    // Gives the player back the zoom and pan that earlier steps took away; zooming is enabled
    // before the camera is sent back.
    camera->ZoomEnabled = true;
    camera->panEnabled = true;
    camera->ZoomBack();
  }
  NodeInputLocked = false;
  if (cellFrame) cellFrame->Hide();
  ClearOverlays();
  // These two subscriptions from round 2 are not dropped by their own handlers, so they end here.
  StopWaiting(kRootNodeWait);
  StopWaiting(kAttachmentCreatedWait);
  if (!PlatformHelpers::IsOverseas()) {
    if (const std::shared_ptr<IEventChannel> channel = QuorvelEventChannel::Current()) {
      const auto& login = QuorvelSdkBase::Instance().LoginResult();
      // Without a login the report still goes out, with an empty user in the text.
      const std::string user = login ? login->userId : std::string();
      std::string parameter = texts::kFinishedFormat;
      // Puts the user in place of the first {} of the format. The format must contain that marker:
      // without it find returns npos and replace throws.
      parameter.replace(parameter.find("{}"), 2, user);
      channel->Report(texts::kFinishedEvent, parameter);
    }
  }
}

void TutorialController::PlaceAtFreeSpot() {
  // Subscribed before the search, and dropped in OnObject200Placed whether a depot was bought or
  // no spot was found.
  Wait(kDepotWait,
       levelScript->Relay().DepotBought.Subscribe(
           [this](EventSender, const simulation::DepotEventArgs&) { OnObject200Placed(); }));
  const LevelQuery& query = levelScript->Query();
  const int32_t halfWidth = query.Config().HalfWidth.FloorToInt();
  std::optional<int32_t> found;
  // Searches left from -50 first, then right from 0, and keeps the first spot allowed. The bounds
  // are exclusive: a half width of 80 tries -50, -60, -70, then 0 to 70 in tens. At 50 or less the
  // left search tries nothing.
  for (int32_t x = kDepotSearchStart; x > -halfWidth && !found; x -= kDepotSearchStep) {
    if (query.CanPlaceDepotAt(FixedQ16::FromInt(x))) found = x;
  }
  for (int32_t x = 0; x < halfWidth && !found; x += kDepotSearchStep) {
    if (query.CanPlaceDepotAt(FixedQ16::FromInt(x))) found = x;
  }
  if (found) {
    if (cellFrame) cellFrame->MoveTo(Cell(*found, -20), 0.0f, 20.0f);
    PointAtGrid(Cell(*found, -20), 0, 20.0f, 1.0f);
    return;
  }
  auto hint = MakeHint(texts::kStandard, texts::kNoFreeSpot);
  hint->ShowFirstButton = true;
  Enqueue(hint);
  // As if a depot had been placed, in a later frame; nothing once this controller is gone.
  std::weak_ptr<bool> alive = alive_;
  MainThreadDispatcher::Enqueue([this, alive] {
    const std::shared_ptr<bool> live = alive.lock();
    if (live && *live) OnObject200Placed();
  });
}

void TutorialController::OnObject200Placed() {
  // Undoes what DepotButtonStep took: the bindings are restored with the same argument, and the
  // other tools are enabled and unlocked. The two methods must be changed as a pair.
  StopWaiting(kDepotWait);
  ClearAll();
  RestoreBindings(false);
  for (const Ref<Button>& b : {hudButtonC, hudButtonD, hudButtonF}) {
    if (!b) continue;
    b->SetInteractable(true);
    SetButtonLocked(b.get(), false);
  }
  if (hudButtonG) hudButtonG->SetInteractable(true);
  const auto& markets = levelScript->Query().State().Markets;
  const int64_t first = markets.empty() ? Cell(0, 0) : Cell(markets.front()->X, 0);
  auto hint = MakeHint(texts::kStandard, texts::kDepotPlaced);
  hint->PauseGame = hint->ShowFirstButton = hint->ZoomOut = true;
  hint->OnShown = [this, first] {
    const platform::engine::Vector3 at = GridMath::GridToWorld(first);
    // Calls the finger directly and not PointAtGrid, so on platforms without touch this hint
    // appears without arrows.
    ShowPointerAt(5, at.x, at.y, at.z, 1.0f);
  };
  hint->OnHidden = [this] { ResumeClockAndWatchPrice(); };
  Enqueue(hint);
}

// ---- Round 2 ----

void TutorialController::ShowStorageHints() {
  const auto& attachments = levelScript->Query().State().StorageAttachments;
  if (attachments.empty() || attachments.front()->RootNode() == nullptr) return;
  const simulation::StorageAttachment* attachment = attachments.front().get();
  // The position and x are copied, so the hints' actions do not hold the attachment, which may be
  // gone when they run.
  const int64_t root = attachment->RootNode()->Position.ToPacked();
  const FixedQ16 x = attachment->X;
  const auto& keys = texts::kStorageHints;
  auto one = MakeHint(texts::kStandard, keys[0]);
  one->PauseGame = one->ShowFirstButton = one->ZoomOut = true;
  one->OnShown = [this, root] {
    ShowMarkerAtGrid(root, 10.0f);
    NodeInputLocked = true;
    if (cellFrame) cellFrame->CoverPanel();
  };
  Enqueue(one);
  // This hint has no button: the player changes the root node's option, and OnRootNodeEvent
  // dismisses it.
  auto two = MakeHint(texts::kStandard, keys[1]);
  two->PauseGame = true;
  two->OnShown = [this, root, x] {
    const platform::engine::Vector3 world = GridMath::GridToWorld(Cell(x, 10));
    ZoomCameraTo({world.x, world.y + 2.0f}, true);
    if (cellFrame) cellFrame->MoveTo(root, 0.0f, 15.0f);
    // Fetches the attachments again, because the list may have changed since the hints were
    // queued.
    const auto& list = levelScript->Query().State().StorageAttachments;
    if (list.empty() || list.front()->RootNode() == nullptr) return;
    Wait(kRootNodeWait, list.front()->RootNode()->OptionChanged.Subscribe(
                            [this](EventSender, const auto&) { OnRootNodeEvent(); }));
  };
  Enqueue(two);
  // Has no button and no step of its own. The subscription made by the second hint is still
  // active, so another change of the node's option dismisses this one.
  auto three = MakeHint(texts::kStandard, keys[2]);
  three->PauseGame = true;
  three->OnHidden = [this] { ClearOverlays(); };
  Enqueue(three);
  auto four = MakeHint(texts::kStandard, keys[3]);
  four->PauseGame = four->ShowFirstButton = true;
  four->OnHidden = [this] { ClearOverlays(); };
  Enqueue(four);
}

void TutorialController::OnRootNodeEvent() {
  if (hintQueue) hintQueue->Dismiss();
  // Gives back the configured option price on each change, so trying the options in the lesson
  // costs the player nothing.
  levelScript->AddMoney(levelScript->Query().Config().NodeOptionPrice.ToFloat());
}

// ---- Refunds of the item introductions ----

void TutorialController::RefundNextSurfaceObject() {
  // Applies to one purchase: the handler drops the wait before it pays, so later objects are
  // charged as usual.
  Wait(kSurfaceWait,
       levelScript->Relay().MovingObjectBought.Subscribe(
           [this](EventSender, const simulation::MovingObjectEventArgs& e) {
             StopWaiting(kSurfaceWait);
             levelScript->TutorialMode = false;
             // Refunds the full cost up to 32767: a cost of 500 returns 500, a cost of 40000
             // returns 32767.
             levelScript->AddMoney(static_cast<float>(std::min(
                 e.Cost.ToDouble(), static_cast<double>(std::numeric_limits<int16_t>::max()))));
             ClearAll();
           }));
}

void TutorialController::RefundNextRevealTimer() {
  // Works like the refund above but waits under its own name, so both can be pending at once and
  // neither ends the other's wait.
  Wait(kRevealWait,
       levelScript->Relay().RevealTimerBought.Subscribe(
           [this](EventSender, const simulation::RevealTimerEventArgs& e) {
             StopWaiting(kRevealWait);
             levelScript->TutorialMode = false;
             levelScript->AddMoney(static_cast<float>(std::min(
                 e.Cost.ToDouble(), static_cast<double>(std::numeric_limits<int16_t>::max()))));
             ClearAll();
           }));
}

}  // namespace frontend
