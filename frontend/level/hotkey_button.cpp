/*
 * Brings a shortcut's release and a click on the button together in one onClick event, and writes
 * the tooltip's texts. Update polls the shortcut and invokes onClick; the listener added in
 * OnEnable passes it to the virtual OnClick, so derived buttons handle both kinds of press in one
 * place. AddHotkeyTooltip builds the tooltip's objects and hands them to the button, and
 * RefreshLabel and RefreshTooltip fill them later; both do nothing while no tooltip is set.
 */
#include "frontend/level/hotkey_button.h"

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/input_bindings.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Application;
using platform::engine::GameObject;
using platform::engine::Graphic;
using platform::engine::Ref;
using platform::engine::TMP_Text;

namespace {

struct HotkeyStatics {
  bool hideShortcuts = false;
};

// The object that holds a tooltip's text, which is hidden when there is nothing to show.
void HideParentOf(const Ref<Graphic>& text) {
  const Ref<platform::engine::Transform> parent = text->transform()->parent();
  if (parent) parent->gameObject()->SetActive(false);
}

}  // namespace

bool HotkeyButton::HideShortcuts() {
  return platform::engine::EngineLocal<HotkeyStatics>::Get().hideShortcuts;
}

void HotkeyButton::SetHideShortcuts(bool hide) {
  platform::engine::EngineLocal<HotkeyStatics>::Get().hideShortcuts = hide;
}

void HotkeyButton::OnEnable() {
  Button::OnEnable();
  // Looked up again at each enable while still unset, so a tooltip component added later is found
  // by the next enable.
  if (!tooltip) tooltip = GetComponent<PaletteColoredGraphics>();
  // The id is kept so that OnDisable can remove exactly this listener. Without the removal each
  // further enable would add another, and one press would run OnClick several times.
  clickListener_ = onClick.AddListener([this] { OnClick(); });
}

void HotkeyButton::OnDisable() {
  Button::OnDisable();
  onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
}

void HotkeyButton::Update() {
  // Invoking the event, not OnClick directly, lets listeners that others added to onClick run for
  // the shortcut too.
  if (shortcut && shortcut->WasReleased() && interactable()) onClick.Invoke();
}

void HotkeyButton::RefreshLabel() {
  // An empty key leaves the description as it is; it does not blank it.
  if (!Application::isPlaying() || labelKey.empty() || !tooltip) return;
  const Ref<TMP_Text> description = tooltip->mobileGraphic.As<TMP_Text>();
  if (description) description->SetText(Localization::Get(labelKey));
}

void HotkeyButton::RefreshTooltip() {
  if (!Application::isPlaying() || InputBindings::IsQuitting()) return;
  if (!tooltip || !tooltip->graphicC) return;
  if (shortcut) {
    const Ref<TMP_Text> keyText = tooltip->graphicC.As<TMP_Text>();
    if (!keyText) return;
    keyText->SetText(ShortcutKeyText(*shortcut));
    if (keyText->text().empty()) HideParentOf(tooltip->graphicC);
  } else {
    HideParentOf(tooltip->graphicC);
  }
}

std::string HotkeyButton::ShortcutKeyText(const InputAction& action) {
  // The first binding that is not a mouse button decides. With mouse button 1 followed by Escape,
  // the loop skips the former and returns "Esc".
  for (const InputBinding& binding : action.GetBindings()) {
    if (binding.IsMouse) continue;
    // Key names are ASCII, so three bytes are three characters.
    const std::string_view name =
        platform::engine::KeyCodeName(static_cast<platform::engine::KeyCode>(binding.KeyCode));
    return std::string(name.substr(0, 3));
  }
  return std::string();
}

void HotkeyButton::OnPointerEnter(platform::engine::PointerEventData& e) {
  Button::OnPointerEnter(e);
  if (tooltip && PlatformHelpers::UsesMouse()) tooltip->Show();
}

void HotkeyButton::OnPointerExit(platform::engine::PointerEventData& e) {
  Button::OnPointerExit(e);
  if (tooltip && PlatformHelpers::UsesMouse()) tooltip->Hide();
}

void HotkeyButton::OnClick() { PointerUtil::SetPointerConsumed(false); }

namespace {
constexpr platform::engine::Vector2 kHotkeyTooltipSize{360.0f, 64.0f};
constexpr platform::engine::Vector2 kHotkeyKeyFrameSize{72.0f, 48.0f};
constexpr float kHotkeyTooltipFontSize = 24.0f;
}  // namespace

Ref<PaletteColoredGraphics> AddHotkeyTooltip(const Ref<HotkeyButton>& button,
                                             platform::engine::Vector2 offset,
                                             std::string labelKey) {
  namespace parts = popup_parts;
  const Ref<GameObject> root = parts::Child(button->gameObject(), "Tooltip");
  parts::PlaceCentred(root, offset, kHotkeyTooltipSize);
  // The panel and the graphics below take no raycasts, so the tooltip cannot come between the
  // pointer and the button and end the hover that showed it.
  parts::Panel(root)->raycastTarget = false;
  // The component sits on the button's object, not on root, so it stays active while root is
  // hidden and GetComponent in OnEnable can find it.
  const Ref<PaletteColoredGraphics> tooltip =
      button->gameObject()->AddComponent<PaletteColoredGraphics>();
  tooltip->root = root;
  const Ref<GameObject> descriptionObject = parts::Child(root, "Description");
  // The description is 360 - 72 - 32 = 256 wide and centred at -44, so it spans -172 to 84. The
  // key frame is centred at 180 - 36 - 8 = 136 and starts at 100, which leaves 16 between them and
  // 8 at either outer edge.
  parts::PlaceCentred(descriptionObject, {-kHotkeyKeyFrameSize.x / 2 - 8.0f, 0.0f},
                      {kHotkeyTooltipSize.x - kHotkeyKeyFrameSize.x - 32.0f, kHotkeyTooltipSize.y});
  const Ref<TMP_Text> description =
      descriptionObject->AddComponent<platform::engine::TextMeshProUGUI>();
  description->SetFontSize(kHotkeyTooltipFontSize);
  description->SetAlignment(platform::engine::TextAlignmentOptions::Left);
  description->raycastTarget = false;
  tooltip->mobileGraphic = description;
  const Ref<GameObject> frame = parts::Child(root, "KeyFrame");
  parts::PlaceCentred(frame, {kHotkeyTooltipSize.x / 2 - kHotkeyKeyFrameSize.x / 2 - 8.0f, 0.0f},
                      kHotkeyKeyFrameSize);
  const Ref<platform::engine::Image> frameImage = frame->AddComponent<platform::engine::Image>();
  frameImage->SetColor(parts::kFieldColour);
  frameImage->raycastTarget = false;
  const Ref<GameObject> keyObject = parts::Child(frame, "Key");
  const Ref<TMP_Text> key = keyObject->AddComponent<platform::engine::TextMeshProUGUI>();
  key->SetFontSize(kHotkeyTooltipFontSize);
  key->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  key->raycastTarget = false;
  tooltip->graphicC = key;
  root->SetActive(false);
  button->tooltip = tooltip;
  // Only stored here: the description and key stay unfilled until RefreshLabel and, with the
  // shortcut assigned, RefreshTooltip are called.
  button->labelKey = std::move(labelKey);
  return tooltip;
}

}  // namespace frontend
