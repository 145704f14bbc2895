/*
 * Runs the marker tool as a small state machine over the level's commands. Activate parks the
 * level's marker and enters Preview; Update then polls touches, mouse and bindings each frame, and
 * leads through Drop to Resting and from there to Place. Reset is the way back to None for a
 * cancel, a purchase, a change of tool and a level that stops taking commands, and it leaves the
 * level's own marker untouched. RefreshDisplays copies the charge's radius and price into fields
 * that CanAfford and UpdateLoopSound read, so it has to run before the sound is updated.
 */
#include "frontend/level/area_marker_button.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <typeindex>

#include "base/logging.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/level/world_pointer.h"
#include "frontend/util/ui_raycast.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/event_system.h"
#include "simulation/model/area_marker.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::Input;
using platform::engine::Ref;
using platform::engine::TouchPhase;
using platform::engine::Vector2;
using platform::engine::Vector3;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;

namespace {

// Gives null while the application quits, so that teardown code such as OnDestroy does not ask for
// the singleton then. Callers must check the result.
InputBindings* Bindings() {
  if (InputBindings::IsQuitting()) return nullptr;
  return InputBindings::Instance().get();
}

}  // namespace

void AreaMarkerButton::Start() {
  InputBindings* input = Bindings();
  // Assigned ahead of the base Start, so the shortcut is already in place when that runs.
  if (input != nullptr) shortcut = input->markerToolAction;
  PlacementButton::Start();
  // The marker tool's look follows its marker, not the base's arming: armed, a non-toggle
  // button shows its highlighted sprite when disabled; used up, its disabled one.
  UsesOwnSprites = true;
  ownSprite_ = InitialImageSprite;
  ArmedDisabledSprite = InitialSprites.highlightedSprite;
  ExhaustedSprite = InitialSprites.disabledSprite;
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  // GetPrice also gives 0 when there is no live query, so the tool hides in that case too. Nothing
  // has been subscribed yet at this point, and OnDestroy copes with that.
  if (!(GetPrice() > 0.0f)) {
    // A level whose reveal costs nothing has no area tool.
    if (PriceLabel && PriceLabel->transform()->parent()) {
      PriceLabel->transform()->parent()->gameObject()->SetActive(false);
    }
    gameObject()->SetActive(false);
    return;
  }
  // The handler captures this, so the subscription must not outlive the button; revealBought_
  // holds it until OnDestroy. The level is looked up again at each event, and a timer that comes
  // back while a level is being restored makes no sound.
  revealBought_ = level->Relay().RevealTimerBought.Subscribe(
      [this](simulation::EventSender, const simulation::RevealTimerEventArgs&) {
        LevelScript* l = Level();
        if (l != nullptr && !l->IsRestoring && !l->ViewerMode && placedSource) placedSource->Play();
      });
  if (input != nullptr) {
    input->pointerPressed.AddListener(Ref<AreaMarkerButton>(this),
                                      &AreaMarkerButton::OnPointerPress);
  }
  if (level->ViewerMode) {
    if (loopSource) loopSource->SetEnabled(false);
    if (placedSource) placedSource->SetEnabled(false);
  }
}

void AreaMarkerButton::OnDestroy() {
  if (InputBindings* input = Bindings()) {
    input->pointerPressed.RemoveListener(Ref<AreaMarkerButton>(this),
                                         &AreaMarkerButton::OnPointerPress);
  }
  // Assigning an empty subscription lets go of the handler that captured this, before the base
  // class is torn down.
  revealBought_ = base::Subscription();
  PlacementButton::OnDestroy();
}

// Applies to a marker in Preview as well as one at rest. With no marker out the press is ignored,
// so ordinary HUD use does not disturb the placing state of other tools.
void AreaMarkerButton::OnPointerPress(Vector2 screenPosition) {
  if (state_ != MarkerState::None && UiRaycast::IsPointerOver<HudMarker>(screenPosition)) {
    CancelMarker();
  }
}

float AreaMarkerButton::GetPrice() const {
  const LevelQuery* query = LiveQuery();
  return query != nullptr ? static_cast<float>(query->ComputeHelperPrice(FixedQ16::Zero).ToDouble())
                          : 0.0f;
}

bool AreaMarkerButton::CanAfford() const {
  const LevelQuery* query = LiveQuery();
  if (query == nullptr) return false;
  const float money = static_cast<float>(query->Money().ToDouble());
  // Idle, the tool's price is the reveal's base price; while a marker charges, its charge.
  if (state_ == MarkerState::None || query->State().AreaMarker == nullptr) {
    return GetPrice() <= money;
  }
  // currentPrice_ is rounded up, so the comparison is slightly strict: a charge of 120.3 counts as
  // 121, and money of 120.5 does not reach it. This matches the price that the labels show.
  return currentPrice_ <= money;
}

Ref<platform::engine::Camera> AreaMarkerButton::LevelCamera() const {
  if (WorldPointer* pointer = Pointer(); pointer != nullptr && pointer->LevelCamera) {
    return pointer->LevelCamera;
  }
  return platform::engine::Camera::main();
}

// Gives the origin when there is no camera. Callers use only x and y and put MarkerDepth in for z.
Vector3 AreaMarkerButton::WorldAt(Vector2 screen) const {
  const Ref<platform::engine::Camera> camera = LevelCamera();
  if (!camera) return Vector3();
  return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f));
}

// Works as a switch: a press while a marker is out only puts it away. touchCounter_ is cleared
// here and not in Reset, so the rule about the first touch counts anew for each arming.
void AreaMarkerButton::Activate() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  isDragging_ = false;
  touchCounter_ = 0;
  if (state_ != MarkerState::None) {
    CancelMarker();
    ClearSelection();
    return;
  }
  // Checked before the command is issued, so that no placement is recorded when there is no marker
  // object to show for it.
  if (!Refs || !Refs->areaMarker) return;
  // The level's marker waits outside the level, recorded, until the player drops it.
  const FixedVector2 park = FixedVector2::FromPacked(GridMath::WorldToGrid(kParkX, kParkY));
  // Acceptance alone is not enough, since the later steps read the marker from the level's state.
  // On failure the tool is still in None and has nothing to undo.
  if (!level->Commands()
           .Issue(CommandType::PlaceAreaMarker, LevelCommandEntry::kNoTarget,
                  {park.X.raw, park.Y.raw})
           .Accepted() ||
      level->Query().State().AreaMarker == nullptr) {
    base::GetLogger("AreaMarkerButton")->error("the level gave no area marker");
    return;
  }
  IsArmed = true;
  state_ = MarkerState::Preview;
  if (Refs->areaMarkerRing) Refs->areaMarkerRing->SetActive(false);
  currentPoint_ = Vector3(kParkX, kParkY, MarkerDepth);
  Refs->areaMarker->transform()->SetPosition(currentPoint_);
  Refs->areaMarker->SetActive(true);
  // Drop refuses and the loop sound stays silent until Preview has shown the marker at a real
  // pointer position.
  visible_ = false;
  lastRadius_ = currentRadius_;
  if (WorldPointer* pointer = Pointer()) pointer->ActiveToolType = std::type_index(typeid(*this));
  SetIsPlacing(true);
  RefreshLook();
  ClearSelection();
  const Sender self(this);
  // Raised last, so listeners find the tool fully armed. The button names itself both as sender
  // and as value, and OnToolSelected uses either one to ignore its own announcement.
  ToolChanged().Raise(self, ValueEventArgs(std::any(self)));
}

void AreaMarkerButton::ClearSelection() {
  // The pressed button keeps no selection: a later confirm key must not press it again.
  if (platform::engine::EventSystem* events = platform::engine::EventSystem::current()) {
    events->SetSelectedGameObject(nullptr);
  }
}

// Picks the sprites from state_ and IsArmed, so both must be set before the call. A toggle button
// without an ActiveSprite takes the plain branch, where only the disabled sprite changes.
void AreaMarkerButton::RefreshLook() {
  if (state_ != MarkerState::None && IsArmed) {
    platform::engine::SpriteState armed = WorkingSprites;
    if (ToggleMode && ActiveSprite) {
      armed.highlightedSprite = armed.pressedSprite = armed.disabledSprite = ActiveSprite;
      ApplySprites(armed);
      SetImageSprite(ActiveSprite);
    } else {
      armed.disabledSprite = ArmedDisabledSprite;
      ApplySprites(armed);
    }
    return;
  }
  if (WorkingSprites.disabledSprite != InitialSprites.disabledSprite ||
      WorkingSprites.highlightedSprite != InitialSprites.highlightedSprite ||
      WorkingSprites.pressedSprite != InitialSprites.pressedSprite) {
    ApplySprites(InitialSprites);
  }
  // The image's own sprite is separate from the state sprites, and the toggle look replaces it as
  // well, so it is compared and restored on its own.
  if (const Ref<platform::engine::Image> face = image(); face && face->sprite() != ownSprite_) {
    ApplySprites(InitialSprites);
    SetImageSprite(ownSprite_);
  }
}

// The surface lies at y = 0: a point at y = -3 shows the marker, one at y = 2 hides it. The
// position is updated even while hidden, so visible_ is what tells Drop whether the point may be
// used. With checkUi set the marker also hides over the UI; the mouse passes false, because Update
// already ignores a confirm there.
void AreaMarkerButton::Preview(Vector2 screen, bool checkUi) {
  previousPoint_ = currentPoint_;
  const Vector3 world = WorldAt(screen);
  ShowMarker(world.y <= 0.0f && !(checkUi && PointerUtil::IsPointerOverUi()));
  currentPoint_ = Vector3(world.x, world.y, MarkerDepth);
  if (Refs && Refs->areaMarker) Refs->areaMarker->transform()->SetPosition(currentPoint_);
  // The ring shows the reveal's reach around the marker: it goes where the marker goes.
  if (Refs && Refs->areaMarkerRing) Refs->areaMarkerRing->transform()->SetPosition(currentPoint_);
}

void AreaMarkerButton::ShowMarker(bool visible) {
  visible_ = visible;
  if (!Refs) return;
  if (Refs->areaMarker) Refs->areaMarker->SetActive(visible);
  if (Refs->areaMarkerRing) Refs->areaMarkerRing->SetActive(visible);
  if (Refs->areaMarkerPriceLabel) Refs->areaMarkerPriceLabel->SetEnabled(visible);
}

// When nothing is dropped, state_ stays in Preview and isDragging_ keeps its value, so after a
// lift above the surface the next touch goes on moving the same marker.
void AreaMarkerButton::Drop() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue() || !visible_) return;
  const FixedVector2 at =
      FixedVector2::FromPacked(GridMath::WorldToGrid(currentPoint_.x, currentPoint_.y));
  // The drop is the marker's move: one command, as the replay will see it.
  if (level->Commands()
          .Issue(CommandType::PlaceAreaMarker, LevelCommandEntry::kNoTarget, {at.X.raw, at.Y.raw})
          .Accepted()) {
    state_ = MarkerState::Resting;
    isDragging_ = false;
  }
}

// Position and charge are read from the level's marker and not from currentPoint_, so the command
// carries exactly the raw values the simulation holds. Affordability is not tested here: a refused
// command just skips the disarm.
void AreaMarkerButton::Place() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return;
  const simulation::AreaMarker* marker = level->Query().State().AreaMarker.get();
  if (marker == nullptr) return;
  if (level->Commands()
          .Issue(CommandType::PlaceRevealTimer, LevelCommandEntry::kNoTarget,
                 {marker->Point.X.raw, marker->Point.Y.raw, marker->Amount.raw})
          .Accepted()) {
    StartDisarm();
  }
}

// Clears the placing flag and the active tool type, which Reset deliberately leaves alone: when
// OnToolSelected calls Reset, another tool has taken over and these may already be its own.
void AreaMarkerButton::CancelMarker() {
  Reset();
  SetIsPlacing(false);
  if (WorldPointer* pointer = Pointer()) pointer->ActiveToolType.reset();
}

void AreaMarkerButton::Reset() {
  if (Refs && Refs->areaMarker) Refs->areaMarker->SetActive(false);
  if (Refs && Refs->areaMarkerRing) Refs->areaMarkerRing->SetActive(false);
  // The charge's price and meter go with the marker (they stayed, stale, over the button).
  if (Refs && Refs->areaMarkerPriceLabel) Refs->areaMarkerPriceLabel->SetEnabled(false);
  if (Refs && Refs->areaMarkerSavings) Refs->areaMarkerSavings->gameObject()->SetActive(false);
  state_ = MarkerState::None;
  isDragging_ = false;
  visible_ = false;
  IsArmed = false;
  // Without a charge the button shows the reveal's base price again.
  if (PriceLabel) PriceLabel->SetText(PlatformHelpers::FormatMoneyRounded(GetPrice()));
  // Must come after state_ and IsArmed are cleared, or the armed sprites would be applied again.
  RefreshLook();
}

void AreaMarkerButton::OnToolSelected(const Sender& sender, const ValueEventArgs& args) {
  // The pointer form of any_cast gives null for a value of another type instead of throwing, so
  // events with other contents fall through to the sender test.
  if (const auto* tool = std::any_cast<Sender>(&args.Value);
      tool != nullptr && tool->get() == static_cast<const platform::engine::Object*>(this)) {
    return;
  }
  if (sender.get() == static_cast<const platform::engine::Object*>(this)) return;
  if (state_ != MarkerState::None) Reset();
  RefreshLook();
}

void AreaMarkerButton::Update() {
  PlacementButton::Update();
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel() || state_ == MarkerState::None) {
    UpdateLoopSound();
    return;
  }
  if (!level->Commands().CanIssue()) {
    // The return skips the sound update; the next frame finds the state None and stops the loop
    // there.
    Reset();
    return;
  }
  InputBindings* input = Bindings();
  const bool confirmed = input != nullptr && input->confirmAction &&
                         input->confirmAction->WasReleased() && !PointerUtil::IsPointerOverUi();
  const bool cancelled = input != nullptr && input->cancelAction &&
                         input->cancelAction->WasReleased() && !PointerUtil::IsPointerOverUi();

  if (state_ == MarkerState::Preview) {
    bool fingerLifted = false;
    for (const platform::engine::Touch& touch : Input::touches()) {
      // Once a drag has begun, the first entry in the touch list moves the marker and the break
      // ignores further fingers. The position is applied before the lift is acted on, so the drop
      // uses the point where the finger left.
      if (isDragging_) {
        Preview(touch.position, true);
        fingerLifted = touch.phase == TouchPhase::Ended;
        break;
      }
      if (touchCounter_ > 0) continue;
      // Only the first touch after arming takes the marker.
      touchCounter_ = 1;
      isDragging_ = true;
      Preview(touch.position, true);
      break;
    }
    // The mouse is read only without touches, so it cannot pull the marker away from a finger.
    if (Input::touchCount() == 0) {
      const Vector3 mouse = Input::mousePosition();
      Preview(Vector2(mouse.x, mouse.y), false);
    }
    // While a finger is down, only its lift drops the marker. The last test lets a click work even
    // if isDragging_ is still set from a lift that dropped nothing.
    if (fingerLifted || (confirmed && !isDragging_) || (confirmed && Input::touchCount() == 0)) {
      Drop();
    } else if (cancelled) {
      CancelMarker();
    }
  } else if (state_ == MarkerState::Resting) {
    const simulation::AreaMarker* marker = level->Query().State().AreaMarker.get();
    // A confirm outside the play area is ignored and the marker goes on resting.
    if (confirmed && marker != nullptr && marker->IsWithinPlayArea()) {
      SetIsPlacing(true);
      if (WorldPointer* pointer = Pointer()) pointer->ActiveToolType.reset();
      // Reset runs first so that the tool is put away even if the purchase is refused; Place still
      // finds the charge, because it reads the level's marker. The return matters too:
      // RefreshDisplays could write the charge's price back over the base price that Reset has
      // just shown.
      Reset();
      Place();
      return;
    }
    if (cancelled) CancelMarker();
  }
  RefreshDisplays();
  UpdateLoopSound();
}

void AreaMarkerButton::RefreshDisplays() {
  LevelScript* level = Level();
  const simulation::AreaMarker* marker =
      level != nullptr ? level->Query().State().AreaMarker.get() : nullptr;
  if (marker == nullptr) return;
  currentRadius_ = marker->RevealRadius().ToFloat();
  // Rounded up before it is compared or shown: 41.2 becomes 42, so the tool never displays less
  // than the charge.
  currentPrice_ = std::ceil(static_cast<float>(marker->MarkerPrice().ToDouble()));
  if (Refs && Refs->areaMarkerRing) {
    // The radius is in grid units and the ring has a radius of one world unit, so the product is
    // the scale itself: radius 4 at a grid scale of 0.5 gives 2.
    const float radius = currentRadius_ * GridMath::GetScale();
    Refs->areaMarkerRing->transform()->SetLocalScale(Vector3(radius, radius, 1.0f));
  }
  const float money = static_cast<float>(level->Query().Money().ToDouble());
  const bool affordable = currentPrice_ <= money;
  // The price shown is the price the reveal will charge: the button's own price follows the
  // charge, and the charge's label stands over the marker, where the player looks.
  if (PriceLabel) PriceLabel->SetText(PlatformHelpers::FormatMoneyRounded(currentPrice_));
  if (Refs && Refs->areaMarkerPriceLabel) {
    const platform::engine::Ref<platform::engine::Camera> camera =
        Refs->pointer && Refs->pointer->LevelCamera ? Refs->pointer->LevelCamera
                                                    : platform::engine::Camera::main();
    if (Refs->areaMarker && camera) {
      // Its canvas is an overlay: its world units are screen pixels.
      const Vector3 screen = camera->WorldToScreenPoint(Refs->areaMarker->transform()->position() +
                                                        Vector3(0.0f, kPriceAboveMarker, 0.0f));
      Refs->areaMarkerPriceLabel->transform()->SetPosition(Vector3(screen.x, screen.y, 0.0f));
    }
    Refs->areaMarkerPriceLabel->SetText(PlatformHelpers::FormatMoney(false, currentPrice_));
    // As the touch devices' price (this build is one): white over the level when affordable.
    const platform::engine::Color within = PlatformHelpers::IsMobile()
                                               ? platform::engine::Color::white()
                                               : platform::engine::Color::black();
    Refs->areaMarkerPriceLabel->SetColor(affordable ? within : SecondaryColor);
  }
  if (Refs && Refs->areaMarkerSavings) {
    Refs->areaMarkerSavings->gameObject()->SetActive(!affordable);
    // Money of 30 against a price of 120 fills a quarter of the meter. The test for a positive
    // price keeps zero out of the division.
    if (!affordable && currentPrice_ > 0.0f)
      Refs->areaMarkerSavings->SetFillAmount(money / currentPrice_);
  }
}

// A change in radius since the last update counts as growth. From 2.0 to 2.1 the clip starts and
// loops; at 2.1 again only looping is switched off, so the clip runs to its end instead of being
// cut. A hidden or absent marker stops it at once. In viewer mode the source is neither started
// nor stopped here.
void AreaMarkerButton::UpdateLoopSound() {
  if (!loopSource) return;
  LevelScript* level = Level();
  const bool viewer = level != nullptr && level->ViewerMode;
  if (state_ == MarkerState::None || !visible_) {
    if (!viewer) loopSource->Stop();
    return;
  }
  if (currentRadius_ != lastRadius_) {
    if (!loopSource->isPlaying() && !viewer) loopSource->Play();
    loopSource->loop = true;
  } else {
    loopSource->loop = false;
  }
  lastRadius_ = currentRadius_;
}

}  // namespace frontend
