#pragma once

// The views of the start screen and the menus that a scene of the game does not hold once built,
// with their openers (MENU_SCREENS) or the reason they wait (MENU_UNPLACED); the columns are those
// of frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define MENU_SCREENS(S) \
  S("UpperCaseCaption", "Menu", "account screen > game account") \
  S("RegistrationForm", "Menu", "account screen > game account") \
  S("LoginPanel", "Menu", "account screen > game account") \
  S("LockableLevelButton", "Menu", "level list, level code; first campaign finished or not") \
  S("ServerLabel", "Menu", "signed in") \
  S("VersionLabel", "Title", "") \
  S("AccountListRow", "PlainRow", "") \
  S("FriendRow", "FriendPlainRow", "") \
  S("LoginPrompt", "BuildLoginPromptPrefab", "") \
  S("OnlineCampaignEntry", "AccountListsPanel::AddCampaignRow", "") \
  S("OnlineEntryCountdown", "PlainEntryPart", "") \
  S("OnlineEventEntry", "AccountListsPanel::OnNotices", "") \
  S("ParticipantSlot", "SeatSlot", "") \
  S("ProfileItemButton", "FillItemRow", "")

#define MENU_UNPLACED(U) \
  U("CampaignPicker", kNoScreen) \
  U("ChallengeBanner", "shows the current challenge wherever it is placed; its design names no place (the challenge's level is an example, and the level's HUD lies below the menus)") \
  U("CharacterSelectPanel", "the main menu's new-game flow, as its own design gives it, is the set-up panel's start: no step of it opens this panel; nor are its four characters (keys, names, colours, portraits, descriptions) or two of its four definitions (the variants) given") \
  U("ClaimableEntry", "the rows of the task list, which no screen holds (see TaskListPanel)") \
  U("DebugLogRelay", kDeveloper) \
  U("DrivingVehicle", "its design says the campaign screen and a menu screen start its movements, but neither screen's design calls DriveThrough or Show or names a vehicle, and nothing listens to Arrived") \
  U("LanguageDropdown", "the settings screen's language row is a LanguagePanel, the same selector: one row for one setting") \
  U("LoginKeyDeviceImage", "a component of the menus, but no menu screen or object is named for it") \
  U("MaterialTimeAnimator", "its design names no material or screen it animates") \
  U("NameEditor", "its design names no screen or popup that holds it; the name prompt's popup has its own name entry") \
  U("NoticePages", kNoScreen) \
  U("ObjectActivator", "a hook for UI events; its design names no object it activates") \
  U("RegionImage", "a component of the menus, but no menu screen or object is named for it") \
  U("RegionVisibility", "a component of the menus, but no menu screen or object is named for it") \
  U("RollingWheel", "the wheels of the driving vehicle, which no screen holds (see DrivingVehicle)") \
  U("TaskListPanel", "no request or reply of the online service carries shared tasks, so a placed list would always be empty") \
  U("VersionText", kNoScreen)
// clang-format on

// The screens a player meets between the start screen and a level, as the screen crawl
// (apps/game/screen_crawl_test.cpp) opens them; the columns are those of
// frontend/util/screen_lists.h (<LAYER>_CRAWL). The account screen is the game's own account page
// as a guest meets it; the developer menu is there in developer builds, as the crawl's build is,
// and its replay tools ask for an id in the global popup (its titled layout with an input), whose
// refusal of an empty id is the popup's plain message layout. The resume prompt is what Play
// asks once the player has left a level. The login prompt is what the week's challenge's Play
// asks of a guest (past the challenge's one-time notice, answered Yes). A signed-in player's
// account screen shows its guide on the first visit, then the lists (her online campaign and
// notices of events: open, closed and finished), the friends, the online campaign's set-up (as
// it opens; with part of a friend's code typed over the drawn one, the player alone and with a
// friend seated), the player's own page and the game's own account page.
// clang-format off
#define MENU_CRAWL(C) \
  C("start screen",     "Title", "start",   "") \
  C("main menu",        "Menu",  "menu",    "") \
  C("level list",       "Menu",  "menu",    "Menu/Content/Play") \
  C("settings",         "Menu",  "menu",    "Menu/Content/Settings") \
  C("account screen",   "Menu",  "menu",    "Menu/Content/Account") \
  C("challenge screen", "Menu",  "menu",    "Menu/Content/Challenges") \
  C("new game",         "Menu",  "menu",    "Menu/Content/NewGame") \
  C("new campaign",     "Menu",  "menu",    "Menu/Content/NewGame;Menu/Campaigns/First") \
  C("level code",       "Menu",  "menu",    "Menu/Content/Play;Menu/Levels/Seed") \
  C("developer menu",   "Menu",  "menu",    "Menu/Content/Developer") \
  C("replay id prompt", "Menu",  "menu",    "Menu/Content/Developer;Menu/DeveloperTools/LoadReplay") \
  C("replay id refused", "Menu", "menu",    "Menu/Content/Developer;Menu/DeveloperTools/LoadReplay;Window/FirstButton") \
  C("resume prompt",    "Menu",  "resumable", "Menu/Content/Play") \
  C("login prompt",     "Menu",  "guest",   "Menu/Content/Challenges;Challenge/Online/PlayArea/ChallengePlay;Window/FirstButton") \
  C("account guide",    "Menu",  "signed-in", "Menu/Content/Account") \
  C("account lists",    "Menu",  "signed-in", "Menu/Content/Account") \
  C("account friends",  "Menu",  "signed-in", "Menu/Content/Account;Account/Buttons/Friends") \
  C("account new campaign", "Menu", "signed-in", "Menu/Content/Account;Account/Buttons/NewCampaign") \
  C("account short code",   "Menu",  "signed-in", "Menu/Content/Account;Account/Buttons/NewCampaign;Seed/Code=12345") \
  C("account short code with a friend", "Menu", "signed-in", "Menu/Content/Account;Account/Buttons/NewCampaign;Rows/Seat/Button#2;List/Row/Pick;Seed/Code=12345") \
  C("account page",     "Menu",  "signed-in", "Menu/Content/Account;Account/Buttons/Profile") \
  C("account game account", "Menu", "signed-in", "Menu/Content/Account;Account/GameAccountButton") \
  C("quit notice",      "Menu",  "leaving", "Menu/Content/Quit")
// clang-format on
