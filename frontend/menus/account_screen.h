#pragma once

// The account screen of the menu: the AccountPanel with its section buttons (the account lists,
// the friends, the own page), the logout and Back (or Escape, BackKeyPanel). Object paths under
// the screen, for tests and drivers:
//
//   Account/Name                       the signed-in user's name
//   Account/Buttons/Lists, Friends, NewCampaign, Profile, Logout
//   Account/Entries/Main, Friends, Page, Three, Four   the sections (one shows at a time)
//   Account/Entries/Main/Header        the lists' header: CountACategory, CountBCategory and
//                                      CountCCategory (each a Name and its count, CountA, ...),
//                                      Busy, and the buttons NewCampaign (the online campaign
//                                      set-up, Three, through its opener) and Leave (the online
//                                      campaigns' removal mode, on and off)
//   Account/Entries/Main/Rows          the lists' rows
//   Account/Entries/Three/Rows/Seat    the set-up's seats; Three/Search its search box (Input,
//                                      Find); Three/Seed/Code the code field (CodeLabel its
//                                      label); Three/Create its OK, Three/Missing why OK is off;
//                                      Account/Entries/SetupPicker the friend picker over it
//                                      (its Search opens the search box)
//   Account/Entries/Page/Editor        the own page's profile editor; under it Preview, and
//                                      Pictures/ItemN, Frames/ItemN: a button per catalogue item
//   Account/Back
//   Account/GameAccountButton          opens Account/GameAccount: the game's own account, with
//                                      SignIn (LoginPanel: Name, Password, SignInButton, Status)
//                                      and Register (RegistrationForm: Name, Password, Repeat,
//                                      RegisterButton, Status), and Back
//
//   Ref<GameObject> screen = BuildAccountScreen(menuRoot);   // hidden until shown

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

namespace account_screen {
inline constexpr std::string_view kTitleKey = "account.title";
// The categories the lists count, named in their header: the rows that want the player, those
// that wait for others, the finished ones.
inline constexpr std::string_view kCountAKey = "account.lists.attention";
inline constexpr std::string_view kCountBKey = "account.lists.waiting";
inline constexpr std::string_view kCountCKey = "account.lists.finished";
// The prefabs of a timed event's results (a CollectionPanel) and of one result card.
inline constexpr std::string_view kEventResultsPrefab = "Account/EventResults";
inline constexpr std::string_view kEventResultViewPrefab = "Account/EventResultView";
// The faces of the profile editor's item buttons (data/UI/Profile).
inline constexpr std::string_view kItemNormalSprite = "UI/Profile/item_normal";
inline constexpr std::string_view kItemSelectedSprite = "UI/Profile/item_selected";
// The online campaign set-up's seats (data/UI/Setup): the seat's picture, empty and taken, and
// the prefixes of its button's faces (+ "", "_highlighted", "_pressed", "_disabled").
inline constexpr std::string_view kSeatEmptySprite = "UI/Setup/seat_empty";
inline constexpr std::string_view kSeatTakenSprite = "UI/Setup/seat_taken";
inline constexpr std::string_view kSeatEmptyButton = "UI/Setup/button_empty";
inline constexpr std::string_view kSeatTakenButton = "UI/Setup/button_taken";
inline constexpr std::string_view kSeatLockedButton = "UI/Setup/button_locked";
// Texts of the seats: an empty seat's hint, the picker's search, the search box's button.
inline constexpr std::string_view kSeatHintKey = "setup.seat.invite";
inline constexpr std::string_view kOpenSearchKey = "setup.search.open";
inline constexpr std::string_view kSearchKey = "setup.search.button";
// The set-up's code field's label and its OK (which creates the campaign).
inline constexpr std::string_view kCodeLabelKey = "setup.code.label";
inline constexpr std::string_view kCreateKey = "common.ok";
// The label key of each button, by its object name (Back is labelled by the menu's own table).
// The game's own account (its button at the top right, the overlay with the two columns).
inline constexpr const char* kGameAccountButtonName = "GameAccountButton";
inline constexpr const char* kGameAccountName = "GameAccount";
inline constexpr const char* kSignInName = "SignIn";
inline constexpr const char* kRegisterName = "Register";
inline constexpr std::string_view kGameAccountKey = "account.game.open";
inline constexpr std::string_view kSignInKey = "account.game.sign_in";
inline constexpr std::string_view kRegisterKey = "account.game.register";
inline constexpr std::string_view kNameKey = "account.game.name";
inline constexpr std::string_view kPasswordKey = "account.game.password";
inline constexpr std::string_view kRepeatKey = "account.game.repeat";
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"Lists", "account.lists"},
    {"Friends", "account.friends"},
    {"NewCampaign", "account.new_campaign"},
    {"Profile", "account.profile"},
    {"Logout", "account.logout"},
};
}  // namespace account_screen

platform::engine::Ref<platform::engine::GameObject> BuildAccountScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
