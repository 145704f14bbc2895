#pragma once

// The game's button base class: a UI button that the release of a keyboard or mouse shortcut
// (an InputAction, usually one of InputBindings) presses too, that shows a hover tooltip with a
// localised description and the shortcut's key, and that clears the level's pointer-consumed
// flag when clicked. The level's buttons derive from it: they assign shortcut, call RefreshLabel
// and, once the shortcut is set, RefreshTooltip, override OnClick (calling this base first) and
// call the base steps first where they override the engine callbacks.
//
//   class ExtendTimeButton final : public HotkeyButton {
//     void OnClick() override { HotkeyButton::OnClick(); level->Commands().Issue(...); }
//   };
//   HotkeyButton::ShortcutKeyText(*input->markerToolAction);   // "C"
//
// The shortcut presses the button once per release, and only while it is interactable; a
// disabled button neither clicks nor answers its shortcut (its Update does not run). The tooltip
// never shows where no mouse points (a touch has no hover: PlatformHelpers::UsesMouse). The
// shortcut's text is the first key binding's name cut to three characters ("Alp" for Alpha1, "A"
// for A); mouse bindings show nothing, and then the text's parent is hidden. Main thread only.

#include <memory>
#include <string>

#include "frontend/level/input_action.h"
#include "frontend/level/palette_colored_graphics.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace frontend {

class HotkeyButton : public platform::engine::Button {
 public:
  ENGINE_COMPONENT(HotkeyButton);

  // May be empty.
  std::shared_ptr<InputAction> shortcut;
  // The hover tooltip; the one on the same object when not set.
  platform::engine::Ref<PaletteColoredGraphics> tooltip;
  // Localisation key of the tooltip's description.
  std::string labelKey;

  // While set, the level's buttons take no shortcut of their own (FastForwardButton). It lives
  // in the running engine.
  static bool HideShortcuts();
  static void SetHideShortcuts(bool hide);

  // The description text becomes the localised labelKey (while playing, with a key and a
  // description text).
  void RefreshLabel();
  // The shortcut's key text, or its parent hidden when there is no key to show.
  void RefreshTooltip();
  static std::string ShortcutKeyText(const InputAction& action);

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The click: clears PointerUtil's pointer-consumed flag. Derived buttons call it first.
  virtual void OnClick();

 private:
  platform::engine::ListenerId clickListener_ = 0;
};

// The hover tooltip of a HUD or tool-bar button, made its tooltip: a dark panel centred `offset`
// from the button's middle, the description on its left and, in a frame on its right, the
// shortcut's key (the frame hidden when there is no key to show). Hidden until the pointer is
// over the button; labelKey is the description's key.
platform::engine::Ref<PaletteColoredGraphics> AddHotkeyTooltip(
    const platform::engine::Ref<HotkeyButton>& button, platform::engine::Vector2 offset,
    std::string labelKey);

}  // namespace frontend
