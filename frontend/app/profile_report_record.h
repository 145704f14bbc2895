#pragma once

// ProfileReportRecord: the record the account reports hand to the SDK manager's three profile
// report operations, as JSON whose keys are the field names. Its two values are the online
// service's report values: the number and the text of the server-information reply
// (OnlineService::ServerInfoNumber, as decimal text, and ServerInfoText). The timed form adds the
// local time of the report as text (kTimePattern, "2026-03-01 14:05:09"); the others have no
// reportTime at all.
//
//   const auto record = ProfileReportRecord::CreateWithTime("3", "north", Clock::now());
//   QuorvelSdkBase::Instance().SubmitProfileB(record.ToJson());
//
// CreateForOp18 and CreateForOp20 are the same factories as CreateForFirstReport and
// CreateForThirdReport, under the names of the SDK manager's operations they serve.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace frontend {

struct ProfileReportRecord {
  // The second fixed text; the first and the third are the digit one.
  static constexpr std::string_view kOne = "1";
  static constexpr std::string_view kKind = "profile";
  static constexpr std::string_view kTimePattern = "%Y-%m-%d %H:%M:%S";

  std::string firstValue;
  std::string secondValue;
  std::string constantA{kOne};
  std::string constantB{kKind};
  std::string constantC{kOne};
  std::optional<std::string> reportTime;

  static ProfileReportRecord CreateForFirstReport(std::string first, std::string second);
  static ProfileReportRecord CreateForThirdReport(std::string first, std::string second);
  static ProfileReportRecord CreateForOp18(std::string first, std::string second) {
    return CreateForFirstReport(std::move(first), std::move(second));
  }
  static ProfileReportRecord CreateForOp20(std::string first, std::string second) {
    return CreateForThirdReport(std::move(first), std::move(second));
  }
  // reportTime: the time in the local time zone, as kTimePattern writes it.
  static ProfileReportRecord CreateWithTime(std::string first, std::string second,
                                            std::chrono::system_clock::time_point time);
  // The local time text of a time point.
  static std::string LocalTimeText(std::chrono::system_clock::time_point time);

  // One JSON object: the fields in order, reportTime only when present.
  std::string ToJson() const;

  friend bool operator==(const ProfileReportRecord&, const ProfileReportRecord&) = default;
};

}  // namespace frontend
