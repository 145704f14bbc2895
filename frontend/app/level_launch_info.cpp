/*
 * Builds the launch information and the follow-up request as plain values, and turns the
 * information into the panel's finished text lines. Each factory sets the mode and the fields that
 * this mode uses and leaves the rest at their defaults, so a reader has to look at the mode before
 * it trusts a field. The text methods change nothing and look their templates up at each call, so
 * a line follows the language in force when it is asked for.
 */
#include "frontend/app/level_launch_info.h"

#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"

namespace frontend {

LevelLaunchInfo LevelLaunchInfo::CreateCampaign(std::string title, int32_t yearValue) {
  LevelLaunchInfo info;
  info.mode = kCampaignMode;
  info.title = std::move(title);
  info.yearValue = yearValue;
  return info;
}

// The dates are stored as given, without a check of their order; FirstLineText handles an end
// before the start.
LevelLaunchInfo LevelLaunchInfo::CreateFree(std::string title, base::DateTime start,
                                            base::DateTime end) {
  LevelLaunchInfo info;
  info.mode = kTimedMode;
  info.title = std::move(title);
  info.start = start;
  info.end = end;
  return info;
}

LevelLaunchInfo LevelLaunchInfo::CreateMode2(std::string title) {
  LevelLaunchInfo info;
  info.mode = kTitleMode;
  info.title = std::move(title);
  return info;
}

std::string LevelLaunchInfo::FirstLineText() const {
  switch (mode) {
    case kCampaignMode: {
      // Widened, so that no year value overflows.
      const int64_t year = int64_t{yearValue} + kYearBase;
      return Localization::GetWithParams(kYearKey, {"year", std::to_string(year)});
    }
    case kTimedMode: {
      const std::string from = base::FormatDateTime(start, kDatePattern);
      // A span under 25 whole hours, to the tick: 24 h 59 min shows one date.
      const int64_t span = end.Ticks() - start.Ticks();
      // The limit is 25 * 3600 = 90000 seconds in ticks. Exactly 25 hours already shows both
      // dates, and a negative span, with the end before the start, falls under the limit and shows
      // the start alone.
      if (span < kOneDateSpanHours * 3600 * base::DateTime::TicksPerSecond) {
        return Localization::GetWithParams(kOneDateKey, {"start", from});
      }
      return Localization::GetWithParams(
          kTwoDatesKey, {"start", from, "end", base::FormatDateTime(end, kDatePattern)});
    }
    case kTitleMode:
      return Localization::Get(kTitleOnlyKey);
    default:
      return {};
  }
}

std::string LevelLaunchInfo::TitleText() const {
  return Localization::GetWithParams(kTitleKey, {"name", title});
}

std::string LevelLaunchInfo::DebtText(float debt) {
  return Localization::GetWithParams(kDebtKey,
                                     {"amount", PlatformHelpers::FormatMoney(false, debt)});
}

// Mode 0 is the default of the struct, so nothing has to be set.
LaunchRequest LaunchRequest::CreateMode0() { return LaunchRequest(); }

LaunchRequest LaunchRequest::CreateMode1(int32_t a, int32_t b, int32_t c) {
  LaunchRequest request;
  request.mode = 1;
  request.a = a;
  request.b = b;
  request.c = c;
  return request;
}

// The request shares ownership of the definition, which therefore stays alive as long as the
// request does.
LaunchRequest LaunchRequest::CreateMode2(
    int32_t levelId, std::shared_ptr<const simulation::LevelDefinition> definition,
    int32_t returnSelector) {
  LaunchRequest request;
  request.mode = 2;
  request.levelId = levelId;
  request.levelDefinition = std::move(definition);
  request.returnSelector = returnSelector;
  return request;
}

LaunchRequest LaunchRequest::CreateMode3(int32_t value) {
  LaunchRequest request;
  request.mode = 3;
  request.value = value;
  return request;
}

}  // namespace frontend
