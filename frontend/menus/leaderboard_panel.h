#pragma once

// LeaderboardPanel: the online results of one challenge level, opened by the account panel: a
// list of the best results (position, value, icon, money and dates, each row with a button that
// plays its replay) on the first tab page, and a summary of counts on the second.
//
//   panel->SetHeading("Weekly 12");
//   panel->LoadSummary(levelId);
//   panel->LoadEntries(levelId, definition);
//
// A result key without an icon of its own shows defaultIcon (the row is filled all the same);
// replies are read through the checked records and a failed request shows the shared
// connection-error popup. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_definition.h"

namespace frontend {

class LeaderboardRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LeaderboardRow);

  static constexpr std::string_view kDatePattern = "yyyy-MM-dd";
  static constexpr std::string_view kDateSeparator = " - ";
  static constexpr int64_t kTwoDatesHours = 25;
  // The scene whose replays go back to the campaign, and the return selectors.
  static constexpr int32_t kBackToCampaign = 0;
  static constexpr int32_t kBackToRankings = 1;
  static constexpr int32_t kBackToOnlinePage = 2;

  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> iconTable;
  platform::engine::Ref<platform::engine::Sprite> defaultIcon;
  std::shared_ptr<const simulation::LevelDefinition> levelDefinition;
  base::DateTime startTime;
  base::DateTime endTime;
  platform::engine::Ref<platform::engine::Image> iconImage;
  platform::engine::Ref<platform::engine::Text> positionLabel;
  platform::engine::Ref<platform::engine::Text> valueLabel;
  platform::engine::Ref<platform::engine::Text> timeLabel;
  platform::engine::Ref<platform::engine::Text> moneyLabel;
  platform::engine::Ref<platform::engine::GameObject> loadingIndicator;
  int32_t resultId = 0;
  int32_t levelId = 0;
  // The launch's title (the panel's heading).
  std::string title;

  // The icon of a result key: its own, else defaultIcon.
  platform::engine::Ref<platform::engine::Sprite> IconFor(const std::string& key) const;
  void ShowTimes();
  static std::string TimesText(base::DateTime start, base::DateTime end);
  Promise<> PlayReplay();

 protected:
  void Start() override { ShowTimes(); }
};

class LeaderboardPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LeaderboardPanel);

  // GetPathB's second id: the results of a level.
  static constexpr int32_t kResultsSegment = 3;
  static constexpr std::string_view kTotalKey = "leaderboard.total";
  static constexpr std::string_view kTotalSuffix = ": ...";
  static constexpr std::string_view kTotalSeparator = ": ";
  // {text} {number}
  static constexpr std::string_view kCountKey = "leaderboard.count";
  static constexpr std::string_view kCountText = "";

  platform::engine::Ref<platform::engine::Button> firstTabButton;
  platform::engine::Ref<platform::engine::Button> secondTabButton;
  platform::engine::Ref<platform::engine::GameObject> firstPage;
  platform::engine::Ref<platform::engine::GameObject> secondPage;
  platform::engine::Ref<platform::engine::GameObject> rowContainer;
  platform::engine::Ref<platform::engine::GameObject> loadingIndicator;
  std::array<platform::engine::Ref<platform::engine::Text>, 3> countLabels;
  platform::engine::Ref<platform::engine::Text> headingLabel;
  platform::engine::Ref<platform::engine::Text> detailLabel;
  platform::engine::Ref<platform::engine::Text> totalLabel;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  bool tabsLocked = false;

  void ShowFirstTab();
  void ShowFirstTabAgain() { ShowFirstTab(); }
  void ShowSecondTab();
  void UseSingleTab();
  void SetHeading(const std::string& value);
  Promise<> LoadEntries(int32_t levelId,
                        std::shared_ptr<const simulation::LevelDefinition> definition);
  Promise<> LoadSummary(int32_t levelId);
};

}  // namespace frontend
