/*
 * Builds report records through one shared helper and writes them as JSON, so the factories differ
 * just in whether a report time is set.
 */
#include "frontend/app/profile_report_record.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace frontend {

namespace {

// The three constants keep their member defaults and reportTime stays unset, which is what makes
// ToJson leave that key out.
ProfileReportRecord Make(std::string first, std::string second) {
  ProfileReportRecord record;
  record.firstValue = std::move(first);
  record.secondValue = std::move(second);
  return record;
}

}  // namespace

ProfileReportRecord ProfileReportRecord::CreateForFirstReport(std::string first,
                                                              std::string second) {
  return Make(std::move(first), std::move(second));
}

ProfileReportRecord ProfileReportRecord::CreateForThirdReport(std::string first,
                                                              std::string second) {
  return Make(std::move(first), std::move(second));
}

ProfileReportRecord ProfileReportRecord::CreateWithTime(
    std::string first, std::string second, std::chrono::system_clock::time_point time) {
  ProfileReportRecord record = Make(std::move(first), std::move(second));
  record.reportTime = LocalTimeText(time);
  return record;
}

std::string ProfileReportRecord::LocalTimeText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  // A time that can't be converted to local time gives an empty text.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  // The pattern writes 19 characters for a four-digit year, such as 2026-03-01 14:05:09, plus the
  // closing null, so 32 bytes are enough.
  char text[32] = {};
  std::strftime(text, sizeof(text), std::string(kTimePattern).c_str(), &local);
  return text;
}

std::string ProfileReportRecord::ToJson() const {
  // The ordered type keeps keys in the order they are inserted; the plain json type would sort
  // them by name.
  nlohmann::ordered_json j;
  j["firstValue"] = firstValue;
  j["secondValue"] = secondValue;
  j["constantA"] = constantA;
  j["constantB"] = constantB;
  j["constantC"] = constantC;
  if (reportTime) j["reportTime"] = *reportTime;
  // Texts from the online service: invalid UTF-8 is replaced, not thrown.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace frontend
