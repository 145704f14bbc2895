/*
 * Runs the cycle of arming, placing and cancelling for one tool button, on top of HotkeyButton.
 * Activate arms the tool, announces it through an event shared by the buttons, and then installs
 * the callbacks that lead from the shared pointer back into HandlePlaceInput and Cancel.
 * StartDisarm ends the armed state after a short delay, while OnToolSelected ends it at once when
 * something else takes over. Update reconciles interactability, sprites, price colour and the
 * pointer with the current level each frame, so a change made elsewhere may be overwritten there.
 * Pointer and level are reached through Refs and can be null.
 */
#include "frontend/level/placement_button.h"

#include <any>
#include <typeindex>
#include <typeinfo>

#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/world_pointer.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Input;
using platform::engine::Ref;
using platform::engine::TouchPhase;
using platform::engine::Vector3;

namespace {
struct PlacementEvents {
  base::Event<PlacementButton::Sender, ValueEventArgs> toolChanged;
  base::Event<PlacementButton::Sender, ValueEventArgs> buttonActivated;
  bool isPlacing = false;
};
PlacementEvents& Events() { return platform::engine::EngineLocal<PlacementEvents>::Get(); }
}  // namespace

base::Event<PlacementButton::Sender, ValueEventArgs>& PlacementButton::ToolChanged() {
  return Events().toolChanged;
}

base::Event<PlacementButton::Sender, ValueEventArgs>& PlacementButton::ButtonActivated() {
  return Events().buttonActivated;
}

bool PlacementButton::IsPlacing() { return Events().isPlacing; }

void PlacementButton::SetIsPlacing(bool placing) { Events().isPlacing = placing; }

LevelScript* PlacementButton::Level() const {
  if (!Refs || !Refs->levelScript) return nullptr;
  return Refs->levelScript.get();
}

WorldPointer* PlacementButton::Pointer() const {
  if (!Refs || !Refs->pointer) return nullptr;
  return Refs->pointer.get();
}

void PlacementButton::Awake() {
  HotkeyButton::Awake();
  // Both handlers capture this, so the subscriptions are kept as members and dropped in OnDestroy.
  toolChanged_ = ToolChanged().Subscribe(
      [this](const Sender& sender, const ValueEventArgs& args) { OnToolSelected(sender, args); });
  buttonActivated_ = ButtonActivated().Subscribe(
      [this](const Sender& sender, const ValueEventArgs& args) { OnToolSelected(sender, args); });
  if (PriceLabel) PriceLabel->SetColor(AffordableTextColor);
}

void PlacementButton::Start() {
  HotkeyButton::Start();
  WorkingSprites = spriteState;
  // The snapshot must be taken before anything calls ApplySprites: RestoreInitialLook, Update and
  // Exhaust all build on InitialSprites as the untouched look.
  InitialSprites = spriteState;
  initialTransition_ = transition;
  ArmedDisabledSprite = ActiveSprite;
  if (const Ref<platform::engine::Image> face = image()) InitialImageSprite = face->sprite();
  RefreshPrice();
  RefreshTooltip();
}

void PlacementButton::ApplySprites(const platform::engine::SpriteState& sprites) {
  // WorkingSprites and spriteState are kept equal, because callers edit WorkingSprites and then
  // apply it. They may pass WorkingSprites itself, which makes this first line a plain
  // self-assignment.
  WorkingSprites = sprites;
  spriteState = sprites;
}

void PlacementButton::SetImageSprite(const Ref<platform::engine::Sprite>& sprite) {
  if (const Ref<platform::engine::Image> face = image()) face->SetSprite(sprite);
}

void PlacementButton::RestoreInitialLook() {
  if (UsesOwnSprites) return;
  ApplySprites(InitialSprites);
  // A button whose image had no sprite at start keeps the sprite it shows now instead of being
  // blanked.
  if (InitialImageSprite) SetImageSprite(InitialImageSprite);
  transition = initialTransition_;
}

bool PlacementButton::HintBlocksTools() const {
  if (!Refs || !Refs->hints) return false;
  const HintQueue& hints = *Refs->hints;
  return hints.IsShown() && hints.Current && hints.Current->BlocksTools;
}

void PlacementButton::OnDestroy() {
  toolChanged_ = base::Subscription();
  buttonActivated_ = base::Subscription();
  if (WorldPointer* pointer = Pointer()) {
    // The callbacks set by Activate capture this, so they must not stay on the shared pointer once
    // the button is gone.
    pointer->PlaceCallback = nullptr;
    pointer->CancelCallback = nullptr;
  }
  HotkeyButton::OnDestroy();
}

void PlacementButton::OnPointerDown(platform::engine::PointerEventData& e) {
  // Recorded before the base handles the press, so nothing the base does can change the answer.
  armedAtPress_ = IsArmed || IsToggledOn;
  HotkeyButton::OnPointerDown(e);
}

void PlacementButton::OnClick() {
  HotkeyButton::OnClick();
  // Pressing an armed tool again puts it away: the press may have cancelled it already (and a
  // click slower than the disarm delay would find it disarmed and arm it once more).
  const bool wasArmed = armedAtPress_;
  // Used once, so a later click with no press before it is not judged by an old one.
  armedAtPress_ = false;
  if (wasArmed) {
    if (IsArmed || IsToggledOn) Activate();  // an armed tool's activation disarms it
    return;
  }
  Activate();
}

void PlacementButton::RefreshPrice() {
  RefreshLabel();
  if (PriceLabel) PriceLabel->SetText(PlatformHelpers::FormatMoneyRounded(GetPrice()));
}

void PlacementButton::Activate() {
  WorldPointer* pointer = Pointer();
  if (pointer == nullptr) return;
  // Clears a suppression that an earlier tool's Update may have left on the shared pointer.
  pointer->IsSuppressed = false;
  if (ToggleMode) {
    if (IsToggledOn) {
      if (pointer->CancelCallback) pointer->CancelCallback();
      return;
    }
    IsToggledOn = true;
    if (!UsesOwnSprites && ActiveSprite) {
      platform::engine::SpriteState active = WorkingSprites;
      // All three states get the same sprite, so hovering, pressing or disabling the button does
      // not hide that the tool is on.
      active.highlightedSprite = active.pressedSprite = active.disabledSprite = ActiveSprite;
      ApplySprites(active);
      SetImageSprite(ActiveSprite);
    }
  } else if (IsArmed) {
    if (!UsesOwnSprites) {
      WorkingSprites.highlightedSprite = InitialImageSprite;
      ApplySprites(WorkingSprites);
    }
    if (pointer->CancelCallback) pointer->CancelCallback();
    return;
  }
  // Set before the event is raised. If a handler arms another tool, the nested event reaches
  // OnToolSelected here and clears IsArmed, which is what the check after Raise looks for.
  IsArmed = true;
  SetIsPlacing(true);
  // The class is polymorphic, so typeid of the object gives the derived tool's type, not
  // PlacementButton.
  pointer->ActiveToolType = std::type_index(typeid(*this));
  const Sender self(this);
  ToolChanged().Raise(self, ValueEventArgs(std::any(self)));
  // The tool selected just now may have been replaced by one selected in a handler.
  if (!IsArmed) return;
  pointer->CancelCallback = [this] { Cancel(); };
  pointer->PlaceCallback = [this] { HandlePlaceInput(); };
  pointer->FollowPointer();
  if (pointer->Cursor) {
    pointer->Cursor->SetSprite(CursorSprite);
    pointer->Cursor->transform()->SetLocalScale(CursorScale);
  }
  // Shown only after the event: a tool that drops out hides this same pointer in its handler,
  // which would undo an earlier SetActive(true).
  pointer->gameObject()->SetActive(true);
  // Comes last, so a derived tool can override the cursor and callbacks set above.
  ConfigurePointer(*pointer);
}

void PlacementButton::Update() {
  LevelScript* level = Level();
  if (level == nullptr || !level->Query().HasLevel()) return;
  if (HintBlocksTools()) {
    if (interactable()) SetInteractable(false);
    blockedByHint_ = true;
  } else if (blockedByHint_) {
    blockedByHint_ = false;
    // An exhausted tool stays disabled when the hint goes away.
    if (!IsExhausted) SetInteractable(true);
  }
  // The shortcut: only while the level takes the player's commands.
  if (shortcut && shortcut->WasReleased() && interactable() && !level->Query().IsStrict()) {
    onClick.Invoke();
  }
  for (const platform::engine::Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Began && !PointerUtil::IsPositionOverUi(touch)) {
      TouchStartedOnLevel = true;
    } else if (touch.phase == TouchPhase::Ended) {
      TouchStartedOnLevel = false;
    }
  }
  WorldPointer* pointer = Pointer();
  if (ArmedIndicator) {
    ArmedIndicator->SetActive(pointer != nullptr && TouchStartedOnLevel && IsArmed);
  }
  if (PriceLabel) {
    // The base CanAfford returns false, so a tool that does not override it shows its price in
    // GradientTop.
    PriceLabel->SetColor(CanAfford() ? AffordableTextColor : GradientTop);
  }
  if (!UsesOwnSprites) {
    // An armed non-toggle keeps the look it was pressed with.
    if ((pointer == nullptr || pointer->gameObject()->activeSelf()) && IsArmed && !ToggleMode &&
        transition != Transition::None) {
      // Setting the transition to None also marks this step as done: the condition then fails
      // until RestoreInitialLook or HandlePlaceInput gives the transition back.
      WorkingSprites.highlightedSprite = InitialSprites.highlightedSprite;
      ApplySprites(WorkingSprites);
      transition = Transition::None;
    }
  }
  if (IsExhausted && interactable()) SetInteractable(false);
  if (IsExhausted && !UsesOwnSprites && ExhaustedSprite && image() &&
      image()->sprite() != ExhaustedSprite) {
    // Starts from the initial sprites, so nothing of an armed look carries over. The image
    // comparison above keeps this from running again every frame.
    platform::engine::SpriteState exhausted = InitialSprites;
    exhausted.disabledSprite = ExhaustedSprite;
    ApplySprites(exhausted);
    SetImageSprite(ExhaustedSprite);
  }
  // Tools that do not use the pointer leave here, so a hidden pointer does not disarm them.
  if (pointer == nullptr || !UsesPointer()) return;
  const bool shown = pointer->gameObject()->activeInHierarchy();
  if (shown && IsArmed) pointer->Price = GetPrice();
  // A pointer hidden by any route disarms the tool here, often before DisarmLater does: at 60
  // frames a second the next Update comes after about 17 ms, against the default delay of 50 ms.
  if (!shown) IsArmed = false;
  if (IsArmed) {
    const std::optional<int64_t> at = PointerLevelPosition();
    // Without a level camera there is no position, and that counts as an invalid spot.
    pointer->IsSuppressed = !at || !IsValidAt(*at);
  }
}

const LevelQuery* PlacementButton::LiveQuery() const {
  const LevelScript* level = Level();
  return level != nullptr && level->Query().HasLevel() ? &level->Query() : nullptr;
}

std::optional<int64_t> PlacementButton::AffordableSpot() const {
  LevelScript* level = Level();
  if (level == nullptr || !level->Commands().CanIssue()) return std::nullopt;
  WorldPointer* pointer = Pointer();
  const std::optional<int64_t> at = PointerLevelPosition();
  // IsValidAt is not asked here; its result goes to the pointer as IsSuppressed, set in Update.
  if (pointer == nullptr || !at || !pointer->CanAffordPrice() || !pointer->IsActive()) {
    PlayRefusal();
    return std::nullopt;
  }
  return at;
}

std::optional<int64_t> PlacementButton::PointerLevelPosition() const {
  WorldPointer* pointer = Pointer();
  if (pointer == nullptr || !pointer->LevelCamera) return std::nullopt;
  const Vector3 mouse = Input::mousePosition();
  const Vector3 world = pointer->LevelCamera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0.0f));
  // Only x and y of the world point are used; the depth is dropped.
  return GridMath::WorldToGrid(world.x, world.y);
}

void PlacementButton::HidePointer() {
  if (WorldPointer* pointer = Pointer()) pointer->gameObject()->SetActive(false);
}

void PlacementButton::HandlePlaceInput() {
  if (ToggleMode) {
    if (!RemainPressed) {
      if (WorldPointer* pointer = Pointer(); pointer != nullptr && pointer->CancelCallback) {
        pointer->CancelCallback();
      }
    }
  } else {
    HidePointer();
    if (DisarmAfterPlacing) StartDisarm();
    if (!UsesOwnSprites) {
      WorkingSprites.highlightedSprite = InitialSprites.highlightedSprite;
      ApplySprites(WorkingSprites);
      // Gives back the transition that Update switched off while the tool was armed.
      transition = initialTransition_;
    }
  }
  // Reached in both modes. A toggle with RemainPressed skips everything above and so stays armed
  // for the next placement.
  Place();
}

void PlacementButton::Cancel() {
  HidePointer();
  StartDisarm();
  // Cleared at once, while IsArmed waits for the disarm, so the next Activate of a toggle takes
  // the arming path.
  if (ToggleMode) IsToggledOn = false;
  RestoreInitialLook();
}

void PlacementButton::OnToolSelected(const Sender& sender, const ValueEventArgs& args) {
  // The pointer form of any_cast gives null for a value of another type instead of throwing, so
  // such events fall through to the sender check.
  if (const auto* tool = std::any_cast<Sender>(&args.Value);
      tool != nullptr && tool->get() == static_cast<const platform::engine::Object*>(this)) {
    return;
  }
  if (sender.get() == static_cast<const platform::engine::Object*>(this)) return;
  if (Pointer() != nullptr) {
    if (ToggleMode) IsToggledOn = false;
    // Only the armed tool hides the pointer; the idle tools get the same event and must leave it
    // alone.
    if (IsArmed) HidePointer();
    RestoreInitialLook();
  }
  // No delay here. IsPlacing is left as it is, since a tool that takes over has set it to true
  // before raising ToolChanged.
  IsArmed = false;
}

void PlacementButton::Exhaust() {
  // Nothing in this class clears the flag again, and Update uses it to keep the button disabled.
  // Calling Exhaust twice does no harm, as the sprite check below skips the second swap.
  IsExhausted = true;
  SetInteractable(false);
  if (!UsesOwnSprites && ExhaustedSprite && spriteState.disabledSprite != ExhaustedSprite) {
    platform::engine::SpriteState exhausted = InitialSprites;
    exhausted.disabledSprite = ExhaustedSprite;
    ApplySprites(exhausted);
    SetImageSprite(ExhaustedSprite);
  }
}

bool PlacementButton::Accepted(const simulation::CommandResult& result) const {
  if (result.Accepted()) return true;
  PlayRefusal();
  return false;
}

void PlacementButton::PlayRefusal() const {
  if (LevelScript* level = Level()) level->PlayClickSound();
}

void PlacementButton::StartDisarm() {
  // An inactive button disarms immediately instead of starting the coroutine.
  if (!gameObject()->activeInHierarchy()) {
    IsArmed = false;
    SetIsPlacing(false);
    return;
  }
  StartCoroutine(DisarmLater(), "DisarmLater");
}

platform::engine::IEnumerator PlacementButton::DisarmLater() {
  co_await platform::engine::WaitForSeconds{DisarmDelay};
  IsArmed = false;
  SetIsPlacing(false);
  // The pointer keeps the tool's type during the delay and loses it only here.
  if (WorldPointer* pointer = Pointer()) pointer->ActiveToolType.reset();
  co_yield nullptr;
}

}  // namespace frontend
