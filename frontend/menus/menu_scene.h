#pragma once

// The menu scene: its builder for SceneManager::RegisterScene(SceneLoader::kMenuScene, ...).
// It holds an event system and the menu's overlay canvas "Menu" with the MainMenu component and
// these controls (object paths for tests and drivers):
//
//   Menu/Content/Play              MainMenu::Play (the resume prompt, or the level list)
//   Menu/Content/Continue          continue mode of the campaign choice (shown with a save)
//   Menu/Content/NewGame           new-game mode of the campaign choice
//   Menu/Content/Quit              MainMenu::Quit (the quit notice)
//   Menu/Levels/Standard           a new free level (SceneLoader::LaunchGame)
//   Menu/Levels/Back               hides the level list
//   Menu/Resume/Discard            MainMenu::DiscardSuspendedLevel
//   Menu/Campaigns/First, Second   the campaign buttons, on the screen that Continue and New game
//                                  open (Menu/Campaigns/Back leaves it)
//   Menu/NewGameSetup/Start        starts the chosen campaign from its beginning
//   Menu/Notice/Button             the notice's button
//   Menu/Content/Settings          the settings screen (settings_screen.h), under Menu/Settings
//   Menu/Content/Account           the account screen (account_screen.h), under Menu/Account,
//                                  after the login when the player is not signed in
//   Menu/Content/Challenges        the challenge screen (challenge_screen.h), under Menu/Challenge
//   Menu/Content/SdkAccount        the account SDK's account centre (MainMenu::OpenSdkScreenA)
//   Menu/Content/SdkHelp           the account SDK's help page (MainMenu::OpenSdkScreenB)
//
// The buttons' labels follow the language (menu_scene::kLabels: the key of each button's name).
//
//   SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);

#include <string_view>
#include <utility>

#include "platform/engine/core/scene.h"

namespace frontend {

namespace menu_scene {
// The localisation key of each button's label, by the button's object name.
// The new-game set-up screen's title.
inline constexpr std::string_view kNewGameSetupTitleKey = "menu.new_game";
// The resume prompt's title: what its buttons are about.
inline constexpr std::string_view kResumeTitleKey = "menu.resume.title";
// The level list's title: the menu's button that leads there.
inline constexpr std::string_view kLevelListTitleKey = "menu.play";
// The x of the menu's two columns of buttons (360 wide, 420 apart): the main column left of the
// screen's centre and the account and tool entries right of it, the pair centred as one group.
inline constexpr float kMainColumnX = -210.0f;
inline constexpr float kSideColumnX = 210.0f;
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"Play", "menu.play"},
    {"Continue", "menu.continue"},
    {"NewGame", "menu.new_game"},
    {"Quit", "menu.quit"},
    {"Standard", "menu.level.standard"},
    {"Back", "common.back"},
    {"Tutorial", "menu.level.tutorial"},
    {"Featured", "menu.level.featured"},
    {"Seed", "menu.level.seed"},
    {"Resume", "menu.resume.continue"},
    {"Discard", "menu.resume.discard"},
    {"First", "menu.campaign.first"},
    {"Second", "menu.campaign.second"},
    {"Start", "menu.start"},
    {"Button", "common.ok"},
    {"No", "common.no"},
    {"Settings", "menu.settings"},
    {"Account", "menu.account"},
    {"SdkAccount", "menu.sdk_account"},
    {"SdkHelp", "menu.sdk_help"},
    {"Challenges", "menu.challenge"},
};
}  // namespace menu_scene

void BuildMenuScene(platform::engine::Scene& scene);

}  // namespace frontend
