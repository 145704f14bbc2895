#pragma once

// The account screen of the menu: the AccountPanel with its section buttons (the account lists,
// the friends, the own page), the logout and Back (or Escape, BackKeyPanel). Object paths under
// the screen, for tests and drivers:
//
//   Account/Name                       the signed-in user's name
//   Account/Buttons/Lists, Friends, NewCampaign, Profile, Logout
//   Account/Entries/Main, Friends, Page, Three, Four   the sections (one shows at a time)
//   Account/Entries/Main/Leave         the online campaigns' removal mode, on and off
//   Account/Back
//
//   Ref<GameObject> screen = BuildAccountScreen(menuRoot);   // hidden until shown

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

namespace account_screen {
inline constexpr std::string_view kTitleKey = "account.title";
// The prefabs of a timed event's results (a CollectionPanel) and of one result card.
inline constexpr std::string_view kEventResultsPrefab = "Account/EventResults";
inline constexpr std::string_view kEventResultViewPrefab = "Account/EventResultView";
// The label key of each button, by its object name (Back is labelled by the menu's own table).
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
