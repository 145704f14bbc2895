#pragma once

// The challenge screen of the menu: the current online challenge (OnlineChallengePanel: its
// countdown, its best five, the player's own result and Play) with the way to the rankings, and
// the local challenges (ChallengeMenu). Closed by its Back button or by Escape. Object paths
// under the screen, for tests and drivers:
//
//   Challenge/Online/Countdown, Rows, Own, PlayArea/ChallengePlay, Footer/Rankings
//   Challenge/Local/ContinueRows, ChallengeRows, ResetChallenges, RestoreChallenges
//   Challenge/Back
//
// and the rankings screen (RankingPanel), which Rankings opens and a watched replay returns to:
//
//   Rankings/Tabs/Mode0, Mode1, Mode2; Rankings/Date, Pictures, PreviousChallenge, NextChallenge,
//   Rows, PreviousPage, NextPage, Results, Busy; Rankings/Back
//
// Results opens the account screen's level section (a LeaderboardPanel) at the challenge shown:
//
//   Level/Tabs/ResultsTab, SummaryTab; Level/Heading, Results/Rows, Summary/Count0..2, Detail,
//   Total; Level/Busy
//
//   Ref<GameObject> rankings = BuildRankingScreen(menuRoot);          // hidden until shown
//   Ref<GameObject> screen = BuildChallengeScreen(menuRoot, rankings);
//   panel->LevelSection = BuildLeaderboardSection(panel->EntryContainer);  // the account screen
//
// The pictures come from data/UI (see its README): the ranking rows' medals, badges and button
// faces by rank, the challenges' pictures by image key, the results' icons by result key.

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

class LeaderboardPanel;

namespace challenge_screen {
inline constexpr std::string_view kTitleKey = "menu.challenge";
// One row of the challenge lists: a Button, an Image and a Text in a child.
inline constexpr const char* kRowPrefab = "UI/Menus/ChallengeRow";
// One ranking row: a LevelInfoPanel with its watch button in its further part.
inline constexpr const char* kRankingRowPrefab = "UI/Menus/RankingRow";
inline constexpr std::string_view kRankingTitleKey = "ranking.title";
// The ranking rows' pictures of ranks 1 to 3: "<folder>medal_<rank>", "badge_", "button_".
inline constexpr std::string_view kRankPictureFolder = "UI/Ranking/";
// The challenges' pictures: "<folder><image key>", for each image key the service sends.
inline constexpr std::string_view kChallengePictureFolder = "UI/Challenges/";
inline constexpr std::string_view kChallengeImageKeys[] = {"single", "multi"};
// One row of a level's results: a LeaderboardRow with its Watch button; its icons by result key
// ("<folder><key>"), any other key showing "<folder>default".
inline constexpr const char* kLeaderboardRowPrefab = "UI/Menus/LeaderboardRow";
inline constexpr std::string_view kResultIconFolder = "UI/Leaderboard/";
inline constexpr std::string_view kResultIconKeys[] = {"gold", "silver", "bronze"};
// The local challenges: their rows, their lists' titles and the campaign challenge assets offered,
// in order.
inline constexpr const char* kContinueRowPrefab = "UI/Menus/ChallengeContinueRow";
inline constexpr const char* kLocalRowPrefab = "UI/Menus/LocalChallengeRow";
inline constexpr std::string_view kContinueTitleKey = "challenge.continue_list";
inline constexpr std::string_view kLocalTitleKey = "challenge.local_list";
inline constexpr const char* kLocalCampaignChallenges[] = {"Challenges/campaign"};
// The label key of each button, by its object name (Back is labelled by the menu).
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"ChallengePlay", "challenge.play"},
    {"Rankings", "challenge.rankings"},
    {"Mode0", "ranking.mode.all"},
    {"Mode1", "ranking.mode.challenge"},
    {"Mode2", "ranking.mode.second"},
    {"PreviousChallenge", "ranking.previous_challenge"},
    {"NextChallenge", "ranking.next_challenge"},
    {"PreviousPage", "ranking.previous_page"},
    {"NextPage", "ranking.next_page"},
    {"Watch", "ranking.watch"},
    {"ResetChallenges", "challenge.reset"},
    {"RestoreChallenges", "challenge.restore"},
    {"Results", "ranking.results"},
    {"ResultsTab", "leaderboard.tab.results"},
    {"SummaryTab", "leaderboard.tab.summary"},
    {"WatchResult", "leaderboard.watch"},
};
}  // namespace challenge_screen

// Each registers its row prefab (once) and builds its screen under the parent.
platform::engine::Ref<platform::engine::GameObject> BuildRankingScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);
platform::engine::Ref<platform::engine::GameObject> BuildChallengeScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent,
    const platform::engine::Ref<platform::engine::GameObject>& rankings);
// The ranking row prefab's factory (the rankings screen registers it).
platform::engine::Ref<platform::engine::GameObject> BuildRankingRow();
// Registers the results' row prefab (once) and builds the level section under the account
// screen's entries, hidden until the account panel opens it for a level.
platform::engine::Ref<LeaderboardPanel> BuildLeaderboardSection(
    const platform::engine::Ref<platform::engine::GameObject>& entries);

}  // namespace frontend
