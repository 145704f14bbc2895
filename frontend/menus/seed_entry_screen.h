#pragma once

// The seed entry screen of the menu's level list: the code field with the digit buttons, one key
// per sample level with its three parameter sliders, and Play, Random, Share, Info and Back.
// Object paths under the screen, for tests and drivers:
//
//   Seed/Code                          the code's input field
//   Seed/Digits/0 .. 9                 the digit buttons (1 to 9, then 0)
//   Seed/Keys/small, standard, large   the keys (ids 0, 1, 2); large is locked until the first
//                                      campaign is finished (Lock, and LockedHint while pressed)
//   Seed/Sliders_<key>/0 .. 2          their parameter sliders
//   Seed/SeedPlay, SeedRandom, SeedShare, SeedInfo, Back
//
//   Ref<GameObject> screen = BuildSeedEntryScreen(menuRoot);   // hidden until shown

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

namespace seed_entry_screen {
inline constexpr std::string_view kTitleKey = "seed.title";
inline constexpr std::string_view kIncompleteKey = "seed.incomplete";
inline constexpr std::string_view kFixedKey = "seed.fixed";
inline constexpr std::string_view kLockedKey = "seed.locked";
inline constexpr std::string_view kLockedHintKey = "seed.locked_hint";
// The label key of each button, by its object name (Back is labelled by the menu's own table).
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"SeedPlay", "seed.play"},
    {"SeedRandom", "seed.random"},
    {"SeedShare", "seed.share"},
    {"SeedInfo", "seed.info_button"},
};
}  // namespace seed_entry_screen

platform::engine::Ref<platform::engine::GameObject> BuildSeedEntryScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
