#pragma once

// PauseMenu: the level's in-level menu. It owns a list of pages (panels of the level scene) and
// a stack of the open ones: opening a page pauses the level, hides the page below and shows the
// new one; closing the top page shows the one below or, when none is left, resumes the level.
// When the game loses focus on a mobile device, or when something else pauses the level with
// the pause state's menu flag set (the player's own pause: PauseState::SetPaused(true, true, …)),
// the menu opens its indirect-pause page by itself; a resume with the menu flag set (Resume,
// ResumeGame) closes its top page only. Its buttons end the level at once, quit to the menu or
// resume; three of its objects show or hide by the level's replay and recording state. Escape
// leaves the open page as its back button does. Opening a page while no start popup is open
// raises the level script's MenuOpened.
//
//   menu->OpenPage(settingsPage);   // pauses the level, shows the page
//   menu->OpenPage(helpPage);       // hides settings, shows help; still paused
//   menu->CloseTopPage();           // settings again, still paused
//   PauseMenu::ResumeGame();        // closes settings only: the stack is empty, the level runs
//
// The menu pauses with the menu flag clear (PauseState::Pause) and CloseTopPage resumes with it
// clear, so neither calls the menu back; Close hides every page before it resumes. The level
// script is the one under the root of the menu's hierarchy (the menu lives in the level's
// object). Main thread only.

#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class LevelScript;

class PauseMenu final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PauseMenu);

  // The log lines of a page that is not one of the menu's (warning) and of a menu without a
  // level script (error).
  static constexpr std::string_view kUnknownPageWarning =
      "PauseMenu: the page is not one of the menu's pages: ";
  static constexpr std::string_view kNoLevelScriptError =
      "PauseMenu: no level script under the menu's root";

  // Found at start.
  platform::engine::Ref<LevelScript> levelScript;
  // Shown at start when the level is no replay; from the first page on while the level records
  // live play (hidden for a campaign game outside campaign mode).
  platform::engine::Ref<platform::engine::GameObject> recordDependentObject;
  // Shown when the level is no replay.
  platform::engine::Ref<platform::engine::GameObject> liveOnlyObject;
  // Shown when the level is a replay.
  platform::engine::Ref<platform::engine::GameObject> replayOnlyObject;
  // Plays while the level is paused (it ignores the listener's pause).
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  // Game objects in this list pause the game while they are active.
  std::vector<platform::engine::Ref<platform::engine::Component>> pages;
  // Opened when the game is paused indirectly, e.g. when it loses focus.
  platform::engine::Ref<platform::engine::Component> indirectPausePage;

  // A page outside the list is logged as a warning and opened all the same.
  void OpenPage(const platform::engine::Ref<platform::engine::Component>& page);
  void CloseTopPage();
  // Hides every page, resumes the level and empties the stack.
  void Close();
  // Some page's game object is active in the hierarchy.
  bool AnyPageActive() const;
  bool NoPageActive() const { return !AnyPageActive(); }
  // The open pages, bottom first; the last is the visible one.
  const std::vector<platform::engine::Ref<platform::engine::Component>>& OpenPages() const {
    return openPages_;
  }

  // Buttons.
  // Ends the level at the current period: the contract ends, the ending begins, the menu closes.
  // The tutorial's locks go and the shown hint is hidden; a restart of the level skips its
  // intro. Nothing is issued while the level replays a log.
  void EndLevelNow();
  void QuitToMenu();
  // PauseState::SetPaused(false, true, true): the menu closes its top page.
  static void ResumeGame();

  // The pause state's change handler.
  void OnPauseChanged(bool paused, bool menuFlag);

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  void ShowModeObjects();
  static void SetShown(const platform::engine::Ref<platform::engine::GameObject>& object,
                       bool shown);
  static bool IsAlive(const platform::engine::Ref<platform::engine::Component>& page);
  // The level's hint bubble, hidden while a page is open.
  static void ShowHints(bool shown);

  std::vector<platform::engine::Ref<platform::engine::Component>> openPages_;
  base::Subscription pauseChanged_;
};

}  // namespace frontend
