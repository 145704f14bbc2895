/*
 * Reads campaign and event records from JSON and derives what a campaign's rows display. The
 * FromJson methods go through small member readers that share one policy: a missing or wrongly
 * typed member takes a fallback, while an integer outside its range throws std::invalid_argument,
 * so callers must be ready for that. CampaignTierCount and CampaignRowStates::Of then work on the
 * parsed values alone, without keeping state.
 */
#include "frontend/menus/online_entry_records.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>

#include "base/date_time.h"

namespace frontend {

namespace {

using EntryKeys = OnlineEntryJson;

// The range must include zero: an unsigned value is compared with the upper bound only, and that
// bound is cast to unsigned. Fractional numbers such as 3.0 are not integers here and take the
// fallback.
int64_t EntryCheckedInt(const nlohmann::json& value, std::string_view name, int64_t fallback,
                        int64_t low, int64_t high) {
  if (!value.is_number_integer()) return fallback;
  // Unsigned values are compared as unsigned, because one above INT64_MAX would turn negative if
  // read as int64_t first and could slip under the upper bound.
  const bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= static_cast<uint64_t>(high)
                        : value.get<int64_t>() >= low && value.get<int64_t>() <= high;
  if (!fits) {
    throw std::invalid_argument("online entry: " + std::string(name) + " out of range");
  }
  return value.get<int64_t>();
}

int64_t EntryInt64Member(const nlohmann::json& record, std::string_view name, int64_t fallback,
                         int64_t low, int64_t high) {
  const auto it = record.find(name);
  return it == record.end() ? fallback : EntryCheckedInt(*it, name, fallback, low, high);
}

int32_t EntryIntMember(const nlohmann::json& record, std::string_view name, int32_t fallback) {
  // The cast cannot lose bits, since the range was checked first: 3000000000 throws instead of
  // wrapping to a negative number.
  return static_cast<int32_t>(EntryInt64Member(record, name, fallback, INT32_MIN, INT32_MAX));
}

int64_t EntryTicksMember(const nlohmann::json& record, std::string_view name) {
  // A missing end becomes the largest date, which OnlineEntryCountdown::HasNoEnd treats as no end.
  // A negative one throws.
  return EntryInt64Member(record, name, base::DateTime::MaxTicks, 0, base::DateTime::MaxTicks);
}

bool EntryBoolMember(const nlohmann::json& record, std::string_view name) {
  const auto it = record.find(name);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

std::string EntryTextMember(const nlohmann::json& record, std::string_view name) {
  const auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class F>
void ForEachEntryParticipant(const nlohmann::json& record, F&& f) {
  const auto list = record.find(EntryKeys::kParticipants);
  if (list == record.end() || !list->is_array()) return;
  for (const nlohmann::json& p : *list) {
    // Elements that are not objects are skipped, so a participant's index in the record can be
    // lower than its index in the JSON array.
    if (p.is_object()) f(p);
  }
}

}  // namespace

OnlineCampaignRecord OnlineCampaignRecord::FromJson(const nlohmann::json& record) {
  OnlineCampaignRecord r;
  if (!record.is_object()) return r;
  r.id = EntryIntMember(record, EntryKeys::kId, 0);
  r.endTicks = EntryTicksMember(record, EntryKeys::kEnd);
  r.storedResult = EntryBoolMember(record, EntryKeys::kStoredResult);
  r.plainTitle = EntryBoolMember(record, EntryKeys::kPlainTitle);
  r.counted = EntryBoolMember(record, EntryKeys::kCounted);
  r.count = EntryIntMember(record, EntryKeys::kCount, 0);
  r.secondValue = EntryIntMember(record, EntryKeys::kSecondValue, 0);
  r.amount = EntryIntMember(record, EntryKeys::kAmount, 0);
  r.kind = EntryIntMember(record, EntryKeys::kKind, 0);
  r.definition = EntryTextMember(record, EntryKeys::kDefinition);
  r.tier = EntryIntMember(record, EntryKeys::kTier, 0);
  r.extra = EntryIntMember(record, EntryKeys::kExtra, 0);
  r.tooltip = EntryTextMember(record, EntryKeys::kTooltip);
  ForEachEntryParticipant(record, [&r](const nlohmann::json& p) {
    OnlineCampaignParticipant participant;
    // An absent user id becomes -1, which CampaignRowStates::Of takes for a computer row unless
    // the participant has finished.
    participant.userId = EntryIntMember(p, EntryKeys::kUserId, -1);
    participant.rankKey = EntryIntMember(p, EntryKeys::kRankKey, -1);
    participant.finished = EntryBoolMember(p, EntryKeys::kFinished);
    participant.name = EntryTextMember(p, EntryKeys::kName);
    participant.description = EntryTextMember(p, EntryKeys::kDescription);
    const auto progress = p.find(EntryKeys::kProgress);
    if (progress != p.end() && progress->is_array()) {
      // Reads at most five values; a shorter array leaves the rest at their defaults, and a longer
      // one has its tail ignored.
      for (std::size_t i = 0; i < 5 && i < progress->size(); ++i) {
        participant.progress[i] = static_cast<int32_t>(
            EntryCheckedInt((*progress)[i], EntryKeys::kProgress, 0, INT32_MIN, INT32_MAX));
      }
    }
    r.participants.push_back(std::move(participant));
  });
  return r;
}

OnlineEventRecord OnlineEventRecord::FromJson(const nlohmann::json& record) {
  OnlineEventRecord r;
  if (!record.is_object()) return r;
  r.id = EntryIntMember(record, EntryKeys::kId, 0);
  r.image = EntryTextMember(record, EntryKeys::kImage);
  r.finished = EntryBoolMember(record, EntryKeys::kFinished);
  r.closed = EntryBoolMember(record, EntryKeys::kClosed);
  r.kind = EntryIntMember(record, EntryKeys::kKind, 0);
  r.endTicks = EntryTicksMember(record, EntryKeys::kEnd);
  // The id and this text are what OnlineEntryList::OpenEventSlot passes on by default to open the
  // event.
  r.base = EntryTextMember(record, EntryKeys::kBase);
  r.tooltip = EntryTextMember(record, EntryKeys::kTooltip);
  ForEachEntryParticipant(record, [&r](const nlohmann::json& p) {
    OnlineEventParticipant participant;
    participant.userId = EntryIntMember(p, EntryKeys::kUserId, -1);
    participant.rankKey = EntryIntMember(p, EntryKeys::kRankKey, -1);
    participant.score = EntryIntMember(p, EntryKeys::kScore, 0);
    participant.placeholder = EntryBoolMember(p, EntryKeys::kPlaceholder);
    participant.firstText = EntryTextMember(p, EntryKeys::kFirstText);
    participant.secondText = EntryTextMember(p, EntryKeys::kSecondText);
    r.participants.push_back(std::move(participant));
  });
  return r;
}

// Picks the mark of one row. Without a stored result exactly one mark is set. With hasStoredResult
// only the behind and computer marks can appear, so a row may have none.
CampaignRowStates CampaignRowStates::Of(const OnlineCampaignParticipant& p, int32_t tierCount,
                                        int32_t rowLimit, bool storedResult, bool hasStoredResult) {
  // Widened to 64 bits so that n - 1 below cannot overflow for the smallest tier count.
  const int64_t n = tierCount;
  const int64_t limit = rowLimit;
  const int32_t* v = p.progress;
  // A limit of 0 means no limit. When a nonzero limit is below v[0], only v[1] can make the row
  // behind, and ahead is ruled out.
  const bool behind = v[1] < n || ((limit >= v[0] || limit == 0) && v[2] < n);
  // With n = 3, no limit and v = {2, 3, 3, 1, 0}, behind is false and ahead is true because 1 < 2.
  // Raising v[3] to 2 clears ahead too, which settles the row for a real user.
  const bool ahead = !((limit < v[0] && limit != 0) || v[3] >= n - 1);
  bool settled;
  if (!behind && !ahead && p.userId != -1) {
    settled = true;
  } else {
    // A row that is behind or ahead, or has no user, is settled only by a positive v[4] or by the
    // stored result.
    settled = v[4] > 0 ? true : storedResult;
  }
  const bool computer = p.userId == -1 && !p.finished;
  CampaignRowStates s;
  s.settledMark = settled && !p.finished && !computer && !hasStoredResult;
  // Behind and ahead can both hold, for example when v[1] is also too low; ahead then wins, which
  // keeps the marks exclusive.
  s.behindMark = behind && !ahead && !p.finished && !computer && !settled;
  s.aheadMark = ahead && !p.finished && !settled && !computer && !hasStoredResult;
  s.finishedMark = p.finished && !computer && !hasStoredResult;
  s.computerMark = computer;
  return s;
}

// Once any participant has a positive progress[0], the record's tier and extra no longer count.
// The result is then the highest progress[0], plus one if anyone has finished: values 2 and 4 give
// 4, or 5 with a finished participant.
int32_t CampaignTierCount(const OnlineCampaignRecord& record) {
  const int64_t base = static_cast<int64_t>(record.tier) + record.extra;
  const auto reached =
      std::find_if(record.participants.begin(), record.participants.end(),
                   [](const OnlineCampaignParticipant& p) { return p.progress[0] > 0; });
  if (reached == record.participants.end()) {
    // The sum is taken in 64 bits and clamped, so extreme tier and extra values saturate instead
    // of overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(base, INT32_MIN, INT32_MAX));
  }
  int64_t highest = 0;
  bool anyFinished = false;
  for (const OnlineCampaignParticipant& p : record.participants) {
    highest = std::max<int64_t>(highest, p.progress[0]);
    anyFinished = anyFinished || p.finished;
  }
  // The cap matters when the highest value is already INT32_MAX and the extra one would overflow.
  return static_cast<int32_t>(std::min<int64_t>(highest + (anyFinished ? 1 : 0), INT32_MAX));
}

}  // namespace frontend
