#pragma once

// LevelLaunchInfo: what kind of level a challenge or campaign launch plays and what the launch
// information panel shows about it. LaunchRequest: where the game goes after the level. Both
// travel in SceneLoader's launch state (LaunchInfo, PendingRequest) for the life of the level.
//
//   SceneLoader::State().LaunchInfo = LevelLaunchInfo::CreateFree("Weekly", start, end);
//   SceneLoader::State().PendingRequest = LaunchRequest::CreateMode0();
//   std::string line = info.FirstLineText();   // "Nov 15 ..." by the localised templates
//
// The panel's texts are built here so that the level's panel only places them.

#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "simulation/model/level_definition.h"

namespace frontend {

struct LevelLaunchInfo {
  // 0 a timed level (start and end), 1 a campaign level (year value), 2 a level known by its
  // title only.
  static constexpr int32_t kTimedMode = 0;
  static constexpr int32_t kCampaignMode = 1;
  static constexpr int32_t kTitleMode = 2;

  // The localisation keys of the panel and their placeholders.
  static constexpr const char* kYearKey = "launch_info.year";             // {year}
  static constexpr const char* kOneDateKey = "launch_info.one_date";      // {start}
  static constexpr const char* kTwoDatesKey = "launch_info.two_dates";    // {start} {end}
  static constexpr const char* kTitleOnlyKey = "launch_info.title_only";  // the fixed line
  static constexpr const char* kTitleKey = "launch_info.title";           // {name}
  static constexpr const char* kDebtKey = "launch_info.debt";             // {amount}
  // Dates are shown in UTC with this pattern (base::FormatDateTime).
  static constexpr const char* kDatePattern = "yyyy-MM-dd HH:mm";
  // A timed level shorter than this shows its start only.
  static constexpr int64_t kOneDateSpanHours = 25;
  // The year value counts from this year.
  static constexpr int32_t kYearBase = 1900;

  int32_t mode = kTimedMode;
  std::string title;
  base::DateTime start;
  base::DateTime end;
  int32_t yearValue = 0;

  static LevelLaunchInfo CreateCampaign(std::string title, int32_t yearValue);
  static LevelLaunchInfo CreateFree(std::string title, base::DateTime start, base::DateTime end);
  static LevelLaunchInfo CreateMode2(std::string title);

  bool IsCampaignGame() const { return mode == kCampaignMode || mode == kTitleMode; }
  bool IsCampaignMode() const { return mode == kCampaignMode; }

  // The panel's first line: mode 1 the year (year value + 1900); mode 0 the start alone when
  // the level lasts less than 25 hours, else start and end; mode 2 the fixed line; any other
  // mode none (empty).
  std::string FirstLineText() const;
  // The panel's title line: the template with the title.
  std::string TitleText() const;
  // The panel's debt line for a debt in money units.
  static std::string DebtText(float debt);
};

struct LaunchRequest {
  // 0 back to the menu; 1 the menu's page 3 with three values; 2 by the return selector;
  // 3 the menu's page 2.
  int32_t mode = 0;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t levelId = 0;
  std::shared_ptr<const simulation::LevelDefinition> levelDefinition;
  int32_t returnSelector = 0;
  int32_t value = 0;

  static LaunchRequest CreateMode0();
  static LaunchRequest CreateMode1(int32_t a, int32_t b, int32_t c);
  static LaunchRequest CreateMode2(int32_t levelId,
                                   std::shared_ptr<const simulation::LevelDefinition> definition,
                                   int32_t returnSelector);
  static LaunchRequest CreateMode3(int32_t value);
};

}  // namespace frontend
