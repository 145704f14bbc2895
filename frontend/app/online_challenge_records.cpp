/*
 * Turns JSON replies about challenges and rankings into plain structs and refuses bad data at the
 * point where it is read. A parser wraps its value in a ReplyReader, copies the members over and
 * sends texts and lists through the capped helpers, so the size limits are checked in one place.
 * Nested items are read under their own record name, which then appears in the error text. One bad
 * element throws out of the whole call, so a caller gets a complete result or none.
 */
#include "frontend/app/online_challenge_records.h"

#include <stdexcept>
#include <string_view>

#include "frontend/app/online_service_protocol.h"
#include "frontend/app/reply_reader.h"

namespace frontend {
namespace {

using ChallengeJson = OnlineServiceProtocol::Json::Challenge;
using L = ChallengeRecordLimits;

// The limit counts bytes, not characters: a text of exactly 4096 bytes passes and one of 4097
// throws, and UTF-8 text with multi-byte characters reaches the limit with fewer characters.
std::string CappedText(const ReplyReader& reader, std::string_view name, std::string_view record) {
  std::string text = reader.Text(name);
  if (text.size() > L::kMaxTextBytes) {
    throw std::invalid_argument(std::string(record) + "." + std::string(name) + " is too long");
  }
  return text;
}

// A list member: none when missing; refused when longer than the cap.
const nlohmann::json* CappedArray(const ReplyReader& reader, std::string_view name,
                                  std::string_view record) {
  const nlohmann::json* list = reader.Array(name);
  if (list != nullptr && list->size() > L::kMaxListLength) {
    throw std::invalid_argument(std::string(record) + "." + std::string(name) + " is too long");
  }
  return list;
}

// The range is tested before FromTicks, so a bad tick count costs only this time and not the whole
// record. A caller can't tell such a time from a default one.
base::DateTime TimeOf(const ReplyReader& reader, std::string_view name) {
  const int64_t ticks = reader.Int<int64_t>(name);
  return base::DateTime::IsValidTicks(ticks) ? base::DateTime::FromTicks(ticks) : base::DateTime();
}

// For lists that arrive already split into a vector and so don't pass through CappedArray.
void CheckListLength(std::size_t size, std::string_view record) {
  if (size > L::kMaxListLength) throw std::invalid_argument(std::string(record) + " is too long");
}

}  // namespace

OnlineChallenge OnlineChallenge::FromJson(const nlohmann::json& value) {
  constexpr std::string_view kRecord = "Challenge";
  const ReplyReader reader(value, kRecord);
  OnlineChallenge challenge;
  // A missing id reads as 0 here, not as the -1 of a default-constructed challenge.
  challenge.id = reader.Int<int32_t>(ChallengeJson::kId);
  challenge.start = TimeOf(reader, ChallengeJson::kStart);
  challenge.end = TimeOf(reader, ChallengeJson::kEnd);
  challenge.imageKey = CappedText(reader, ChallengeJson::kImage, kRecord);
  if (const nlohmann::json* entries = CappedArray(reader, ChallengeJson::kEntries, kRecord)) {
    for (const nlohmann::json& item : *entries) {
      const ReplyReader entry(item, "Challenge.entries");
      ChallengeEntry e;
      // The raw member is looked up because the text alone can't tell an empty name from none: ""
      // gives hasName true, while a missing or null member gives false.
      const nlohmann::json* name =
          item.contains(ChallengeJson::kName) ? &item.at(ChallengeJson::kName) : nullptr;
      e.hasName = name != nullptr && !name->is_null();
      e.name = CappedText(entry, ChallengeJson::kName, "Challenge.entries");
      e.profit = entry.Int<int32_t>(ChallengeJson::kProfit);
      e.entryId = entry.Int<int32_t>(ChallengeJson::kEntryId);
      e.buildNumber = entry.Int<int32_t>(ChallengeJson::kBuild);
      challenge.entries.push_back(std::move(e));
    }
  }
  return challenge;
}

std::vector<OnlineChallenge> OnlineChallenge::ListFromJson(
    const std::vector<nlohmann::json>& values) {
  // Checked before reserve, so an oversized reply is refused before memory is set aside for it.
  CheckListLength(values.size(), "Challenge list");
  std::vector<OnlineChallenge> list;
  list.reserve(values.size());
  for (const nlohmann::json& value : values) list.push_back(FromJson(value));
  return list;
}

OwnChallengeResult OwnChallengeResult::FromJson(const nlohmann::json& value) {
  const ReplyReader reader(value, "OwnResult");
  // The braces fill the fields in declaration order, profit and then rank; reordering the struct
  // would swap them without a compile error.
  return {reader.Int<int32_t>(ChallengeJson::kProfit), reader.Int<int32_t>(ChallengeJson::kRank)};
}

RankingRow RankingRow::FromJson(const nlohmann::json& value) {
  constexpr std::string_view kRecord = "RankingRow";
  const ReplyReader reader(value, kRecord);
  RankingRow row;
  row.name = CappedText(reader, ChallengeJson::kName, kRecord);
  row.profit = reader.Int<int32_t>(ChallengeJson::kProfit);
  row.userId = reader.Int<int32_t>(ChallengeJson::kUserId);
  row.buildNumber = reader.Int<int32_t>(ChallengeJson::kBuild);
  row.entryId = reader.Int<int32_t>(ChallengeJson::kEntryId);
  return row;
}

std::vector<RankingRow> RankingRow::ListFromJson(const std::vector<nlohmann::json>& values) {
  CheckListLength(values.size(), "Ranking");
  std::vector<RankingRow> rows;
  rows.reserve(values.size());
  for (const nlohmann::json& value : values) rows.push_back(FromJson(value));
  return rows;
}

RankingPage RankingPage::FromJson(const nlohmann::json& value) {
  constexpr std::string_view kRecord = "RankingPage";
  const ReplyReader reader(value, kRecord);
  RankingPage page;
  page.page = reader.Int<int32_t>(ChallengeJson::kPage);
  // Without a list the page keeps its number and has no rows. Rows go through
  // RankingRow::FromJson, so an error in one names RankingRow and not RankingPage.
  if (const nlohmann::json* entries = CappedArray(reader, ChallengeJson::kEntries, kRecord)) {
    for (const nlohmann::json& item : *entries) page.rows.push_back(RankingRow::FromJson(item));
  }
  return page;
}

int32_t RankingCountFromJson(const nlohmann::json& value) {
  const int32_t count = ReplyReader(value, "RankingCount").Int<int32_t>(ChallengeJson::kCount);
  // Zero is a valid count, and also what a missing member gives; only values below it are refused.
  if (count < 0) throw std::invalid_argument("RankingCount.count is negative");
  return count;
}

// Unlike the other list readers it takes one object that holds the list as a member, so the cap is
// applied by CappedArray. A reply without that member gives an empty result.
std::vector<LevelResult> LevelResult::ListFromJson(const nlohmann::json& value) {
  constexpr std::string_view kRecord = "LevelResults";
  const ReplyReader reader(value, kRecord);
  std::vector<LevelResult> results;
  if (const nlohmann::json* list = CappedArray(reader, ChallengeJson::kResults, kRecord)) {
    for (const nlohmann::json& item : *list) {
      const ReplyReader entry(item, "LevelResults.results");
      LevelResult r;
      r.id = entry.Int<int32_t>(ChallengeJson::kId);
      r.key = CappedText(entry, ChallengeJson::kKey, "LevelResults.results");
      r.start = TimeOf(entry, ChallengeJson::kStart);
      r.end = TimeOf(entry, ChallengeJson::kEnd);
      r.money = entry.Int<int32_t>(ChallengeJson::kMoney);
      r.value = entry.Int<int32_t>(ChallengeJson::kValue);
      results.push_back(std::move(r));
    }
  }
  return results;
}

}  // namespace frontend
