#pragma once

// PauseMenuPageButton: the HUD button that opens the pause menu's page (the page of the menu
// named kPageName), plays a click heard while the game's audio is paused, and shows the level's
// money beside it, every frame (also while paused): in its money text as every other amount of
// the level reads ("¥2,000", a minus before a debt). Its shortcut is the
// pause-menu action of InputBindings. While the level replays a log (strict), or while a page
// of the menu is already open, a click opens nothing and plays nothing; every click raises
// Clicked.
//
//   base::Subscription s = PauseMenuPageButton::Clicked().Subscribe(
//       [](const PauseMenuPageButton::Sender&, const ValueEventArgs&) {...});
//
// The pause menu is the one under the root of the button's hierarchy. Main thread only.

#include <string>
#include <string_view>

#include "base/event.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/value_event_args.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelScript;
class PauseMenu;

class PauseMenuPageButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(PauseMenuPageButton);

  // The game-object name of the page the button opens.
  static constexpr std::string_view kPageName = "PausePage";

  using Sender = platform::engine::Ref<platform::engine::Object>;
  // Raised with the button and an empty value by every click.
  static base::Event<Sender, ValueEventArgs>& Clicked();

  platform::engine::Ref<platform::engine::Text> moneyText;
  // Found at start.
  platform::engine::Ref<PauseMenu> pauseMenu;
  // The pause menu's page named kPageName (found at start).
  platform::engine::Ref<platform::engine::Component> page;
  // Plays on a click; it ignores the listener's pause.
  platform::engine::Ref<platform::engine::AudioSource> clickSound;

  // The pause menu's level script, or null.
  LevelScript* Level() const;
  // The level's money into the text, when a level runs.
  void RefreshMoney();
  // The money as the text shows it.
  static std::string MoneyText(float money);

 protected:
  void Start() override;
  void Update() override;
  void OnClick() override;
};

}  // namespace frontend
