#pragma once

// PlacementButton: the base of the HUD's tool buttons, through which the player buys and places
// objects. Pressing a tool arms it: the WorldPointer is shown with the tool's cursor, band and
// price, follows the finger or mouse and tells the tool whether the spot under it is valid; a
// release over the level calls the tool's Place, which turns the pointer into a level position
// and issues exactly one command through the level's command entry. A refused command (or a spot
// that fails the tool's conditions) plays the level's click sound instead. The tools never change
// the level themselves.
//
//   class PlaceWalkerButton final : public PlacementButton { ... };   // placement_tools.h
//   tool->Refs = refs;   // the level script and the pointer, shared by the HUD's tools
//
// At most one tool is armed: arming raises ToolChanged with the tool as its value, and every
// other tool drops out (so do they on ButtonActivated, which other level buttons raise). A
// toggle tool (ToggleMode) is cancelled by a second press; with RemainPressed it stays armed
// after each placement. A non-toggle tool disarms DisarmDelay seconds after a placement or a
// cancel. Shortcuts act only while the level takes commands (not while a log replays). While the
// level's hint queue shows a hint that blocks the tools, no tool can be pressed. An armed
// toggle shows ActiveSprite; an armed non-toggle keeps the look it was pressed with (its sprite
// transition off) until it is placed or cancelled; an exhausted tool shows ExhaustedSprite.
//
// The statics live in the running engine (each new engine starts without handlers). Main thread
// only.

#include <cstdint>
#include <optional>

#include "base/event.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/level/command_result.h"

namespace frontend {

class HintQueue;
class LevelQuery;

class LevelScript;
class WorldPointer;

// The references the HUD's tools share.
class LevelControlRefs final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelControlRefs);

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<WorldPointer> pointer;
  // The area-marker tool's objects: the marker, its ring, its price and its savings meter.
  platform::engine::Ref<platform::engine::GameObject> areaMarker;
  platform::engine::Ref<platform::engine::GameObject> areaMarkerRing;
  platform::engine::Ref<platform::engine::TMP_Text> areaMarkerPriceLabel;
  platform::engine::Ref<platform::engine::Image> areaMarkerSavings;
  // The level's hint queue, when it has one: a shown hint that blocks the tools disables them.
  platform::engine::Ref<HintQueue> hints;
};

class PlacementButton : public HotkeyButton {
 public:
  ENGINE_COMPONENT(PlacementButton);
  using Sender = platform::engine::Ref<platform::engine::Object>;

  // ---- Statics ----
  // The tool in use changed (a tool was armed or released, or a button acted on the level).
  // This is the tools' "tool selected" event: a tool that arms raises it with itself (a
  // Ref<Object>) as the value, and every other tool drops out.
  static base::Event<Sender, ValueEventArgs>& ToolChanged();
  // A level button was activated: an armed placement tool releases.
  static base::Event<Sender, ValueEventArgs>& ButtonActivated();
  // A placement tool, a node hold or a link drag owns the pointer: the camera pans no more (it
  // edge-scrolls instead) and double taps do not zoom.
  static bool IsPlacing();
  static void SetIsPlacing(bool placing);

  // ---- Settings ----
  platform::engine::Ref<LevelControlRefs> Refs;
  // Shown while the tool is armed and a touch that began off the UI is held.
  platform::engine::Ref<platform::engine::GameObject> ArmedIndicator;
  platform::engine::Color AffordableTextColor = platform::engine::Color::white();
  // The price's colours while the money is below it, top and bottom. The engine's text has no
  // vertex gradient, so the label takes the top colour.
  platform::engine::Color GradientTop{204.0f / 255.0f, 10.0f / 255.0f, 0.0f, 1.0f};
  platform::engine::Color GradientBottom{148.0f / 255.0f, 6.0f / 255.0f, 0.0f, 1.0f};
  // The band given to the pointer, in world units.
  float PointerThreshold = 10.0f;
  platform::engine::Ref<platform::engine::TMP_Text> PriceLabel;
  platform::engine::Ref<platform::engine::Sprite> CursorSprite;
  platform::engine::Vector3 CursorScale{1.0f, 1.0f, 1.0f};
  // Seconds between a placement or a cancel and the tool's disarm.
  float DisarmDelay = 0.05f;
  // A second press cancels the armed tool.
  bool ToggleMode = false;
  // "If enabled, the button will remain pressed and the user can place multiple items without
  // pressing the button again." (only with ToggleMode)
  bool RemainPressed = false;
  bool DisarmAfterPlacing = true;
  // The look of an armed toggle button, and of a used-up tool.
  platform::engine::Ref<platform::engine::Sprite> ActiveSprite;
  platform::engine::Ref<platform::engine::Sprite> ExhaustedSprite;

  // ---- State ----
  bool IsArmed = false;
  bool IsExhausted = false;
  bool TouchStartedOnLevel = false;
  bool IsToggledOn = false;
  // The button's sprites as last applied, and as they were at start (with the image's sprite).
  platform::engine::SpriteState WorkingSprites;
  platform::engine::SpriteState InitialSprites;
  platform::engine::Ref<platform::engine::Sprite> ArmedDisabledSprite;
  platform::engine::Ref<platform::engine::Sprite> InitialImageSprite;
  // Set by tools that keep their own look; the base then leaves the sprites alone.
  bool UsesOwnSprites = false;

  // ---- Accessors (null without Refs) ----
  LevelScript* Level() const;
  WorldPointer* Pointer() const;

  // ---- Operations ----
  // Arms the tool, or cancels it when it is armed (the button's click and its shortcut).
  virtual void Activate();
  // Issues the tool's command at the pointer; nothing in the base.
  virtual void Place() {}
  virtual bool CanAfford() const { return false; }
  virtual float GetPrice() const { return 0.0f; }
  // Another tool (or another level button) took over: this one drops out.
  virtual void OnToolSelected(const Sender& sender, const ValueEventArgs& args);
  // The price label shows the rounded price.
  void RefreshPrice();
  // The tool is used up for the rest of the level: the button takes no more presses.
  void Exhaust();
  // The pointer's callbacks while the tool is armed.
  void HandlePlaceInput();
  void Cancel();
  // The pointer's screen position as a packed level position (through the level camera).
  std::optional<int64_t> PointerLevelPosition() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnClick() override;
  // Notes whether the tool was armed when its button went down: the press itself may cancel it
  // (a press on the HUD puts an armed tool away) before the click, which must not arm it again.
  void OnPointerDown(platform::engine::PointerEventData& e) override;

  // The tool's pointer set-up when it arms (threshold, mode, label).
  virtual void ConfigurePointer(WorldPointer&) {}
  // Whether the tool may act at the packed level position (the pointer is suppressed where not).
  virtual bool IsValidAt(int64_t) const { return true; }
  // Whether the tool drives the world pointer each frame.
  virtual bool UsesPointer() const { return true; }
  // Plays the level's click sound unless the command was accepted; whether it was.
  bool Accepted(const simulation::CommandResult& result) const;
  void PlayRefusal() const;
  // A shown hint of the level's queue keeps the tools from being pressed.
  bool HintBlocksTools() const;
  // The level's records while a level runs, else null (prices and affordability read them).
  const LevelQuery* LiveQuery() const;
  // Where an armed pointer tool places now: the pointer's level position when the pointer is
  // active and the price affordable. Nothing (and no click) while no command may be issued;
  // otherwise nothing after the refusal click.
  std::optional<int64_t> AffordableSpot() const;
  void StartDisarm();
  platform::engine::IEnumerator DisarmLater();
  void HidePointer();
  // The sprite state onto the button, and the start look back (sprite swapping again).
  void ApplySprites(const platform::engine::SpriteState& sprites);
  void RestoreInitialLook();
  void SetImageSprite(const platform::engine::Ref<platform::engine::Sprite>& sprite);

 private:
  // The transition the button started with, given back after an armed tool's pressed look.
  Transition initialTransition_ = Transition::SpriteSwap;
  // The button was made non-interactable by a blocking hint (and is given back when it goes).
  bool blockedByHint_ = false;
  // The tool was armed when the press that ends in the next click began.
  bool armedAtPress_ = false;
  base::Subscription toolChanged_;
  base::Subscription buttonActivated_;
};

}  // namespace frontend
