#include "frontend/level/hotkey_button.h"

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/input_bindings.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/transform.h"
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
  if (!tooltip) tooltip = GetComponent<PaletteColoredGraphics>();
  clickListener_ = onClick.AddListener([this] { OnClick(); });
}

void HotkeyButton::OnDisable() {
  Button::OnDisable();
  onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
}

void HotkeyButton::Update() {
  if (shortcut && shortcut->WasReleased() && interactable()) onClick.Invoke();
}

void HotkeyButton::RefreshLabel() {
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
  if (tooltip && !PlatformHelpers::IsMobile()) tooltip->Show();
}

void HotkeyButton::OnPointerExit(platform::engine::PointerEventData& e) {
  Button::OnPointerExit(e);
  if (tooltip && !PlatformHelpers::IsMobile()) tooltip->Hide();
}

void HotkeyButton::OnClick() { PointerUtil::SetPointerConsumed(false); }

}  // namespace frontend
