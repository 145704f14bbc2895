#pragma once

// The pieces the popups' prefabs are built from, over the widgets' prefab parts: objects on the
// UI layer placed from the middle of their parent, centred texts, buttons with a label, and the
// own overlay canvas of a popup (for the reference screen of 1920 x 1080 pixels).
//
//   Ref<GameObject> root = popup_parts::OverlayCanvas("Popup", 1000);
//   Ref<GameObject> window = popup_parts::Child(root, "Window");
//   popup_parts::PlaceCentred(window, {0, 0}, {1000, 600});
//   auto ok = popup_parts::MakeButton(window, "Ok", {0, -200}, {280, 100});   // .button, .label

#include <cstdint>
#include <string>

#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend::popup_parts {

// The colours of windows, buttons and entry fields, from the theme: dark, under the texts'
// default white, so that every label reads over any scene.
inline constexpr platform::engine::Color kPanelColour = UiTheme::kPanel;
inline constexpr platform::engine::Color kButtonColour = UiTheme::kButton;
inline constexpr platform::engine::Color kFieldColour = UiTheme::kField;

// A window's background: an image of kPanelColour on the object.
platform::engine::Ref<platform::engine::Image> Panel(
    const platform::engine::Ref<platform::engine::GameObject>& go);

// A UI object under the parent (or a root), stretched over it.
platform::engine::Ref<platform::engine::GameObject> Child(
    const platform::engine::Ref<platform::engine::GameObject>& parent, std::string name);
// A rectangle of `size` centred at `position` from the middle of its parent.
void PlaceCentred(const platform::engine::Ref<platform::engine::GameObject>& go,
                  platform::engine::Vector2 position, platform::engine::Vector2 size);
void StretchOver(const platform::engine::Ref<platform::engine::GameObject>& go);
// A text placed like PlaceCentred, centred in its rectangle, not a raycast target.
platform::engine::Ref<platform::engine::Text> CentredText(
    const platform::engine::Ref<platform::engine::GameObject>& parent, std::string name,
    platform::engine::Vector2 position, platform::engine::Vector2 size, int32_t fontSize);

struct LabelledButton {
  platform::engine::Ref<platform::engine::Button> button;
  platform::engine::Ref<platform::engine::Text> label;
};
// An image button (kButtonColour) placed like PlaceCentred, with a label stretched over it.
LabelledButton MakeButton(const platform::engine::Ref<platform::engine::GameObject>& parent,
                          std::string name, platform::engine::Vector2 position,
                          platform::engine::Vector2 size);

// How an overlay canvas meets a window of another shape than the 1920 x 1080 reference.
enum class CanvasFit : int32_t {
  // The reference height fills the window: a narrower window has a narrower canvas, for
  // screens whose parts are anchored to the sides they lie on (the level's HUD).
  MatchHeight,
  // The whole reference fits in the window: a narrower window adds room above and below, for
  // screens laid out around the middle at the reference width (menus, reports).
  WholeReference,
};

// A root with its own overlay canvas (scaled from the reference as `fit` says) and raycaster.
platform::engine::Ref<platform::engine::GameObject> OverlayCanvas(
    std::string name, int32_t sortingOrder, CanvasFit fit = CanvasFit::MatchHeight);

}  // namespace frontend::popup_parts
