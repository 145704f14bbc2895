#pragma once

// RankingPanel (ChallengeLeaderboard is the same screen): the online challenges, newest first,
// fetched ten at a time as the player pages towards the end of the list, one shown at a time
// with its dates and picture, and its ranking in one of three modes, ten rows a page (rows are
// LevelInfoPanel). Mode 0 is the all-time ranking (a page below 0 asks for the player's own
// page), 1 the ranking of the challenge, 2 its second ranking. A ranking request waits
// requestDelay seconds first, so quick mode changes send one request; its answer is used only
// while the page and the challenge are still the ones it was asked for. Watching a row's replay
// stores where the panel was (challenge, mode, page), so the panel comes back there after the
// replay. Results opens the result panel (the account panel, the scene's or one made from
// resultPanelPrefab) at the shown challenge's level results, which are kept under the
// challenge's id; a replay watched there comes back to the rankings with those results open.
//
//   panel->rowsRoot = list; panel->rowPrefab = Resources::Load<Prefab>(kRankingRowPrefab);
//   panel->modeToggles = {all, challenge, second};
//   next->onClick.AddListener([panel] { panel->NextPage(); });
//
// Replies are read through the checked records; a reply that does not read or a failed request
// shows the shared error popup and leaves the rows as they were. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/online_challenge_records.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "simulation/model/level_definition.h"

namespace frontend {

class LevelInfoPanel;

class RankingPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RankingPanel);

  static constexpr int32_t PageSize = 10;
  static constexpr int32_t kModeCount = 3;
  // The date line: a one-day challenge shows its start after the prefix; a longer one both dates.
  static constexpr std::string_view kDatePrefixKey = "ranking.date";
  static constexpr std::string_view kDateRangeKey = "ranking.date_range";  // {start} {end}
  static constexpr std::string_view kDatePattern = "yyyy-MM-dd";
  static constexpr int64_t kOneDayHours = 25;
  static constexpr std::string_view kEmptyKey = "ranking.empty";
  static constexpr std::string_view kNoOwnEntryKey = "ranking.no_own_entry";
  // The error key of ranking 0's reply when the player has no row of their own.
  static constexpr std::string_view kNoOwnEntryError = "error.no_entry";
  static constexpr std::string_view kWatchTitleKey = "ranking.watch.title";
  static constexpr std::string_view kWatchMessageKey = "ranking.watch.message";  // {name} {rank}
  static constexpr std::string_view kWatchFailedKey = "ranking.watch.failed";
  static constexpr std::string_view kWatchEvent = "ranking_watch";
  static constexpr std::string_view kWatchEventChallenge = "challenge";
  static constexpr std::string_view kWatchEventEntry = "entry";

  // ---- Scene references ----
  platform::engine::Ref<platform::engine::GameObject> busyOverlay;
  platform::engine::Ref<platform::engine::GameObject> rowsRoot;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  platform::engine::Ref<platform::engine::GameObject> moreChallengesObject;
  platform::engine::Ref<platform::engine::GameObject> previousChallengeObject;
  platform::engine::Ref<platform::engine::GameObject> previousPageButton;
  platform::engine::Ref<platform::engine::GameObject> nextPageButton;
  std::array<platform::engine::Ref<platform::engine::Toggle>, kModeCount> modeToggles;
  std::array<platform::engine::Ref<platform::engine::Graphic>, kModeCount> tabGraphics;
  platform::engine::Color selectedTabColour{0.98f, 0.80f, 0.30f, 1.0f};
  platform::engine::Color tabColour{0.16f, 0.40f, 0.64f, 1.0f};
  platform::engine::Ref<platform::engine::Text> dateLabel;
  // The two pictures of a one-day challenge and the one of a longer challenge.
  std::array<platform::engine::Ref<platform::engine::Image>, 2> singleDayImages;
  platform::engine::Ref<platform::engine::Image> multiDayImage;
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> imageSprites;
  // Shown exactly when the online user is flagged, and the other exactly when not.
  platform::engine::Ref<platform::engine::GameObject> flaggedObject;
  platform::engine::Ref<platform::engine::GameObject> unflaggedObject;
  // The result panel (an AccountPanel) made when the scene has none.
  platform::engine::Ref<platform::engine::Prefab> resultPanelPrefab;
  // Sent with ranking 1's page request (its third parameter).
  bool optionSwitch = false;
  // With the player signed in, ranking 1's rows get the flag of the online user.
  bool playerSwitch = false;
  bool watchAllowed = true;
  bool detailsAllowed = true;
  float requestDelay = 0.2f;

  // ---- State ----
  std::vector<OnlineChallenge> challenges;
  int32_t selectedIndex = -1;
  std::optional<OnlineChallenge> selectedChallenge;
  int32_t mode = 1;
  int32_t page = 0;
  int32_t entryCount = -1;
  bool hasMoreChallenges = true;
  bool loadingChallenges = false;
  bool requestDone = false;

  // ---- Operations ----
  void SelectChallenge(int32_t index);
  void SetMode(int32_t newMode, bool force, int32_t newPage);
  void UpdateNextPageButton();
  void ShowPlaceholderRows();
  void FillRows(const std::vector<RankingRow>& rows, bool markerFlag, int32_t option);
  void NextPage();
  void PreviousPage();
  void NextChallenge() { SelectChallenge(selectedIndex + 1); }
  void PreviousChallenge() { SelectChallenge(selectedIndex - 1); }
  void OnTabToggled(bool on);
  // After the sign-in (AccountGate::RequireSdkLogin), the result panel at the shown challenge's
  // level results.
  void OpenResults();
  // The result panel, in front of the rankings, at a level's results.
  void ShowResultPanel(int32_t levelId,
                       std::shared_ptr<const simulation::LevelDefinition> definition);
  // The confirmation popup of a row's replay; its first button starts WatchEntry.
  void ConfirmWatch(const RankingRow& row, int32_t rank);
  Promise<> WatchEntry(const RankingRow& row);
  // With a challenge shown: the busy overlay while the entry of that value (an entry id) of the
  // challenge downloads, the reply handed to onEntry.
  Promise<> LoadEntry(int32_t value, std::function<void(const nlohmann::json&)> onEntry);
  // Whether a row played with this build number may be watched with the running build.
  static bool IsWatchable(int32_t buildNumber);
  // The date line of a challenge.
  static std::string DateText(const OnlineChallenge& challenge);
  // The rows shown (the row components under rowsRoot).
  std::vector<platform::engine::Ref<LevelInfoPanel>> Rows() const;
  bool IsBusy() const;

 protected:
  void Start() override;

 private:
  void ApplyFirstPage(const std::vector<OnlineChallenge>& page, int32_t wanted);
  void ClearRows();
  platform::engine::Ref<LevelInfoPanel> AddRow();
  void ColourTabs();
  platform::engine::IEnumerator RankingRequest(int32_t requestMode, int32_t requestPage,
                                               int32_t challengeId);
  Promise<> ModeRequest(int32_t requestMode, int32_t requestPage, int32_t challengeId);
  bool IsCurrent(int32_t requestPage, int32_t challengeId) const;
  void OnEntries(int32_t requestMode, int32_t requestPage, int32_t challengeId,
                 std::vector<RankingRow> rows);

  platform::engine::Coroutine rankingRoutine_;
  bool loadingFirstPage_ = false;
};

// The same screen under its second name.
using ChallengeLeaderboard = RankingPanel;

}  // namespace frontend
