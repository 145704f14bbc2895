/*
 * Connects the HUD's pause button to the menu and keeps the money text current. Start finds the
 * menu and its page, Update rewrites the amount each frame, and OnClick opens the page if the
 * level and the menu allow it. The level is reached through the menu's own reference, which
 * PauseMenu::Start fills in, so until then Level() gives null and the text is left as it is.
 */
#include "frontend/level/pause_menu_page_button.h"

#include "frontend/core/platform_helpers.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Application;
using platform::engine::Component;
using platform::engine::Ref;

namespace {
struct PageButtonEvents {
  base::Event<PauseMenuPageButton::Sender, ValueEventArgs> clicked;
};
}  // namespace

base::Event<PauseMenuPageButton::Sender, ValueEventArgs>& PauseMenuPageButton::Clicked() {
  return platform::engine::EngineLocal<PageButtonEvents>::Get().clicked;
}

LevelScript* PauseMenuPageButton::Level() const {
  return pauseMenu ? pauseMenu->levelScript.get() : nullptr;
}

void PauseMenuPageButton::Start() {
  const Ref<platform::engine::Transform> root = transform()->root();
  pauseMenu = root ? root->GetComponentInChildren<PauseMenu>(true) : Ref<PauseMenu>();
  if (clickSound) clickSound->ignoreListenerPause = true;
  if (pauseMenu && Application::isPlaying()) {
    for (const Ref<Component>& candidate : pauseMenu->pages) {
      // The first page with the name wins, and empty entries are skipped. Without a match page
      // stays unset and clicks open nothing.
      if (candidate && candidate->gameObject()->name() == kPageName) {
        page = candidate;
        page->gameObject()->SetActive(false);
        break;
      }
    }
  }
  RefreshLabel();
  if (Application::isPlaying()) shortcut = InputBindings::Instance()->pauseMenuAction;
  RefreshTooltip();
  RefreshMoney();
}

void PauseMenuPageButton::Update() {
  HotkeyButton::Update();
  RefreshMoney();
}

void PauseMenuPageButton::RefreshMoney() {
  const LevelScript* level = Level();
  if (!moneyText || level == nullptr || !level->Query().HasLevel()) return;
  moneyText->SetText(MoneyText(level->Query().Money().ToFloat()));
}

std::string PauseMenuPageButton::MoneyText(float money) {
  return PlatformHelpers::FormatMoney(false, money);
}

void PauseMenuPageButton::OnClick() {
  HotkeyButton::OnClick();
  SetHideShortcuts(false);
  const LevelScript* level = Level();
  // No level script, or no level yet, counts as not strict, so the page can still be opened.
  const bool strict = level != nullptr && level->Query().HasLevel() && level->Query().IsStrict();
  if (!strict && pauseMenu && !pauseMenu->AnyPageActive() && page) {
    pauseMenu->OpenPage(page);
    // OpenPage has paused the level by now; the sound is heard because Start made it ignore the
    // listener's pause.
    if (clickSound) clickSound->Play();
  }
  auto& clicked = Clicked();
  // Outside the condition above, so subscribers also hear of clicks that opened nothing.
  if (clicked.HasSubscribers()) clicked.Raise(Sender(this), ValueEventArgs());
}

}  // namespace frontend
