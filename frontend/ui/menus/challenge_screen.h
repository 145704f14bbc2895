#pragma once

// The challenge screen of the menu: the current online challenge (OnlineChallengePanel: its
// countdown, its best five, the player's own result and Play) with the way to the rankings, and
// the local challenges (ChallengeMenu). Closed by its Back button or by Escape. Object paths
// under the screen, for tests and drivers:
//
//   Challenge/Online/Countdown, Rows, Own, PlayArea/ChallengePlay, Footer/Rankings
//   Challenge/Back
//
//   Ref<GameObject> screen = BuildChallengeScreen(menuRoot);   // hidden until shown

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

namespace challenge_screen {
inline constexpr std::string_view kTitleKey = "menu.challenge";
// One row of the challenge lists: a Button, an Image and a Text in a child.
inline constexpr const char* kRowPrefab = "UI/Menus/ChallengeRow";
// The label key of each button, by its object name (Back is labelled by the menu).
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"ChallengePlay", "challenge.play"},
    {"Rankings", "challenge.rankings"},
};
}  // namespace challenge_screen

// Registers the row prefab (once) and builds the screen under the parent.
platform::engine::Ref<platform::engine::GameObject> BuildChallengeScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
