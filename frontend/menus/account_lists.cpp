/*
 * Reads the online service's JSON lists into requests, notices and campaigns, keeps the answered
 * and seen ids in the preferences, and decides for one record at a time its kind, whether its row
 * shows and which counts it adds to. Reading is lenient: a record without a usable id is dropped,
 * while other unusable members become empty or default values. The classifying functions take the
 * marks and filters as they are and change only the counts passed in, so totals are right only if
 * the caller starts them at zero and passes each record once.
 */
#include "frontend/menus/account_lists.h"

#include <limits>
#include <stdexcept>

#include "base/date_time.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/player_prefs.h"

namespace frontend {

using L = OnlineServiceProtocol::Json::Lists;
using C = OnlineServiceProtocol::CampaignJson;

namespace {

// Gives nothing for an absent member and for one that is not an integer, so 5.0 and "5" are both
// refused.
std::optional<int64_t> Int64(const nlohmann::json& record, std::string_view name) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(name);
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  // The JSON library keeps large positive integers as unsigned, and 9223372036854775808 would turn
  // negative in the conversion below.
  if (it->is_number_unsigned() &&
      it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return std::nullopt;
  }
  return it->get<int64_t>();
}

// A value outside 32 bits counts as absent and is not cut down: 2147483648 gives nothing, not a
// negative number.
std::optional<int32_t> Int32(const nlohmann::json& record, std::string_view name) {
  const std::optional<int64_t> v = Int64(record, name);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*v);
}

// A time outside the calendar counts as its start, so that ages never overflow.
int64_t Ticks(const nlohmann::json& record, std::string_view name) {
  // An absent or mistyped time also becomes 0, which the rules below treat as very old.
  const std::optional<int64_t> v = Int64(record, name);
  return v && base::DateTime::IsValidTicks(*v) ? *v : 0;
}

// Only a JSON true counts; 1 and "true" read as false.
bool Bool(const nlohmann::json& record, std::string_view name) {
  if (!record.is_object()) return false;
  const auto it = record.find(name);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

std::string RecordText(const nlohmann::json& record, std::string_view name) {
  if (!record.is_object()) return {};
  const auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The result refers into `record` or to one shared empty array, so the record must outlive its
// use.
const nlohmann::json& Array(const nlohmann::json& record, std::string_view name) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  if (!record.is_object()) return kEmpty;
  const auto it = record.find(name);
  return it != record.end() && it->is_array() ? *it : kEmpty;
}

std::vector<AccountRequest> Requests(const nlohmann::json& list) {
  std::vector<AccountRequest> requests;
  for (const nlohmann::json& item : list) {
    const std::optional<int32_t> id = Int32(item, L::kId);
    if (!id) continue;
    AccountRequest request;
    request.id = *id;
    // A participant without a readable user id is kept with id 0, so its marks still count in
    // ClassifyRequest.
    for (const nlohmann::json& p : Array(item, L::kParticipants)) {
      request.participants.push_back({Int32(p, L::kUserId).value_or(0), RecordText(p, L::kName),
                                      Bool(p, L::kMarkA), Bool(p, L::kMarkB)});
    }
    request.settings = AccountCampaignSettings::FromJson(item);
    requests.push_back(std::move(request));
  }
  return requests;
}

std::set<int32_t> ToSet(const nlohmann::json& list) {
  std::set<int32_t> ids;
  if (!list.is_array()) return ids;
  for (const nlohmann::json& id : list) {
    if (id.is_number_integer()) {
      // Wrapped in a one-member object so that Int32's range check applies: [7, 7, "x",
      // 3000000000] gives {7}.
      const std::optional<int32_t> v = Int32(nlohmann::json{{"v", id}}, "v");
      if (v) ids.insert(*v);
    }
  }
  return ids;
}

// The entry's record of a list record; out-of-range entry members leave the entry at its
// defaults, so that the row still shows what the list reads.
template <class Record>
Record ListEntryRecord(const nlohmann::json& item, int32_t id) {
  Record record;
  // Only std::invalid_argument is absorbed; another exception leaves the function and ends the
  // reading of the list.
  try {
    record = Record::FromJson(item);
  } catch (const std::invalid_argument&) {
    record = Record();
  }
  // Set after both outcomes, so an entry left at its defaults still carries its record's id.
  record.id = id;
  return record;
}

}  // namespace

AccountCampaignSettings AccountCampaignSettings::FromJson(const nlohmann::json& record) {
  // Each setting stays optional, which keeps an absent value apart from a 0 that was sent.
  return {Int32(record, L::kStartMoney), Int32(record, L::kLength), Int32(record, L::kTime)};
}

AccountRequestLists AccountRequestLists::FromJson(const nlohmann::json& record) {
  return {Requests(Array(record, L::kFirstList)), Requests(Array(record, L::kSecondList))};
}

std::vector<AccountNotice> AccountNotice::FromJson(const std::vector<nlohmann::json>& list) {
  std::vector<AccountNotice> notices;
  for (const nlohmann::json& item : list) {
    const std::optional<int32_t> id = Int32(item, L::kId);
    if (!id) continue;
    // The values are matched by position, so they must follow the order of AccountNotice's fields.
    notices.push_back({*id, Bool(item, L::kF1), Bool(item, L::kF2), Ticks(item, L::kTime),
                       RecordText(item, L::kPicture), Int32(item, L::kCategory).value_or(0),
                       ListEntryRecord<OnlineEventRecord>(item, *id)});
  }
  return notices;
}

std::vector<AccountCampaign> AccountCampaign::FromJson(const std::vector<nlohmann::json>& list) {
  std::vector<AccountCampaign> campaigns;
  for (const nlohmann::json& item : list) {
    const std::optional<int32_t> id = Int32(item, C::kId);
    if (!id) continue;
    AccountCampaign c;
    c.id = *id;
    c.name = RecordText(item, L::kName);
    c.time = Ticks(item, L::kTime);
    c.definitionFile = RecordText(item, C::kDefinitionFile);
    c.definitionVersion = Int32(item, C::kDefinitionVersion).value_or(0);
    c.round = Int32(item, L::kRound).value_or(0);
    c.advance = Bool(item, L::kAdvance);
    c.finished = Bool(item, L::kFinished);
    c.waiting = Bool(item, L::kWaiting);
    c.category = Int32(item, L::kCategory).value_or(0);
    for (const nlohmann::json& m : Array(item, L::kMembers)) {
      c.members.push_back({Int32(m, L::kUserId).value_or(0), Int32(m, L::kFirst).value_or(0),
                           Int32(m, L::kSecond).value_or(0), Int32(m, L::kThird).value_or(0)});
    }
    c.entry = ListEntryRecord<OnlineCampaignRecord>(item, *id);
    campaigns.push_back(std::move(c));
  }
  return campaigns;
}

// ---- Marks ----

AccountListMarks AccountListMarks::Load() {
  AccountListMarks marks;
  // Parsing with exceptions off turns damaged text into a discarded value, which is not an object,
  // so the marks simply start empty.
  const nlohmann::json stored = nlohmann::json::parse(
      platform::engine::PlayerPrefs::GetString(kPreference, "{}"), nullptr, false);
  if (!stored.is_object()) return marks;
  // An absent key yields null, which ToSet reads as an empty set. The key names must match those
  // in Save().
  marks.answeredFirst = ToSet(stored.value("answeredFirst", nlohmann::json()));
  marks.answeredSecond = ToSet(stored.value("answeredSecond", nlohmann::json()));
  marks.seenNotices = ToSet(stored.value("seenNotices", nlohmann::json()));
  marks.seenCampaigns = ToSet(stored.value("seenCampaigns", nlohmann::json()));
  return marks;
}

void AccountListMarks::Save() const {
  const nlohmann::json stored = {{"answeredFirst", answeredFirst},
                                 {"answeredSecond", answeredSecond},
                                 {"seenNotices", seenNotices},
                                 {"seenCampaigns", seenCampaigns}};
  platform::engine::PlayerPrefs::SetString(kPreference, stored.dump());
}

void AccountListMarks::Prune(std::set<int32_t>& seen, const std::set<int32_t>& present) {
  // Marks are kept until there are too many, then those whose record is no longer present go. The
  // set can stay above the limit if enough of its records are present.
  if (seen.size() <= kSeenPruneAbove) return;
  std::erase_if(seen, [&present](int32_t id) { return !present.contains(id); });
}

// ---- Rules ----

AccountRowDecision ClassifyRequest(const AccountRequest& request, int32_t userId,
                                   const AccountListFilters& filters, AccountListCounts& counts) {
  const AccountRequestParticipant* player = nullptr;
  bool anySecond = false;
  for (const AccountRequestParticipant& p : request.participants) {
    if (p.userId == userId && player == nullptr) player = &p;
    anySecond = anySecond || p.markB;
  }
  // Leaves before the counting below, so a request the player has already marked this way adds to
  // neither count.
  if (player != nullptr && player->markB) return {};
  AccountRowDecision d;
  // Another participant's markB outweighs the player's own markA: with both set the kind is 6, not
  // 5. Kind 0 remains when neither applies.
  d.kind = anySecond ? 6 : (player != nullptr && player->markA ? 5 : 0);
  if (d.kind == 0) {
    ++counts.a;
  } else {
    ++counts.b;
  }
  // Decided after the counting, so a hidden request is still counted. The older view hides
  // requests whatever the filters say.
  const bool hidden =
      (filters.enabled && !(filters.b || (!filters.a && !filters.c))) || filters.olderView;
  d.shown = !hidden;
  return d;
}

AccountRowDecision ClassifyNotice(const AccountNotice& notice, const AccountListMarks& marks,
                                  int64_t nowTicks, const AccountListFilters& filters,
                                  AccountListCounts& counts) {
  // Seeing a notice settles only the f1 part: without f2 it keeps asking for attention even once
  // seen.
  const bool fresh = notice.f1 && !marks.seenNotices.contains(notice.id);
  const bool attention = !notice.f2 || fresh;
  // Both times lie within the calendar (Ticks), so the difference fits.
  const int64_t age = nowTicks - notice.time;
  AccountRowDecision d;
  d.attention = attention;
  d.kind = attention ? 2 : (notice.f1 ? 8 : 4);
  d.shown = true;
  // With filters off each notice shows and the counts stay untouched.
  if (!filters.enabled) return d;
  const bool anyOn = filters.AnyOn();
  // Matters only while no filter is on: then just a notice with f1 that is seen, has f2 and is no
  // longer recent gets hidden. A time ahead of now gives a negative age and counts as recent.
  const bool extra = anyOn ? false : (attention || age < kAccountRecentTicks || !notice.f1);
  if (notice.f1) {
    ++counts.c;
    if (attention) ++counts.a;
    // With a filter on, the row stays for c, or for a when it needs attention. With none on,
    // `extra` alone decides.
    if (((!filters.c && !(filters.a && attention)) || !anyOn) && !extra) d.shown = false;
  } else if (attention) {
    ++counts.a;
    if (!filters.a && !extra) d.shown = false;
  } else {
    ++counts.b;
    if (!filters.b && !extra) d.shown = false;
  }
  return d;
}

bool CampaignInView(const AccountCampaign& campaign, int64_t nowTicks,
                    const AccountListFilters& filters) {
  // With filters on, ClassifyCampaign decides what shows, so age does not exclude a campaign here.
  if (filters.enabled) return true;
  const int64_t age = nowTicks - campaign.time;
  // The two views split the campaigns without overlap; an age of exactly kAccountRecentTicks
  // belongs to the recent one.
  return filters.olderView ? age > kAccountRecentTicks : age <= kAccountRecentTicks;
}

AccountRowDecision ClassifyCampaign(const AccountCampaign& campaign, int32_t rounds, int32_t userId,
                                    const AccountListMarks& marks, int64_t nowTicks,
                                    const AccountListFilters& filters, AccountListCounts& counts) {
  AccountCampaignMember player;
  // The first member with the user's id counts. For a user who is not among the members, the
  // default member is used below.
  for (const AccountCampaignMember& m : campaign.members) {
    if (m.userId == userId) {
      player = m;
      break;
    }
  }
  // Rounds come from the server: widened so that r + 1 cannot overflow.
  const int64_t r = campaign.round;
  const int64_t t = campaign.advance ? r + 1 : r;
  const int64_t n = rounds;
  // With r 3, advance set and n 5, t is 4: the player lags if first is below 4, second below 4 or
  // third below 3. With r 6 and n 5 only first is compared, since the rounds have run out.
  const bool lags = player.first < t || (n < r ? player.first < r : player.second < t) ||
                    (n >= r && player.third < t - 1);
  const bool unseen = campaign.finished && !marks.seenCampaigns.contains(campaign.id);
  // Comes down to two cases: a finished campaign not yet seen, or an unfinished one where the
  // player lags and `waiting` is not set. Once finished and seen, a campaign asks for nothing,
  // even if the player lags.
  const bool attention =
      (lags || unseen) && (unseen || !campaign.waiting) ? (unseen || !campaign.finished) : false;
  const int64_t age = nowTicks - campaign.time;

  AccountRowDecision d;
  d.attention = attention;
  d.kind = attention ? 1 : (campaign.finished ? 7 : 3);
  d.shown = true;
  if (!filters.enabled) return d;
  const bool anyOn = filters.AnyOn();
  const bool extra = anyOn ? false : (attention || age < kAccountRecentTicks || !campaign.finished);
  if (campaign.finished) {
    ++counts.c;
    // A finished campaign that needs attention is counted in both c and a, so the counts can add
    // up to more than the campaigns.
    if (attention) ++counts.a;
    // With no filter on, a finished campaign shows while it is unseen or recent.
    d.shown = filters.c || (attention && filters.a) || (!anyOn && extra);
  } else if (attention) {
    ++counts.a;
    d.shown = filters.a || (!anyOn && extra);
  } else {
    ++counts.b;
    // An unfinished campaign makes `extra` true whenever no filter is on, so it is hidden only by
    // a filter choice that leaves out b.
    d.shown = filters.b || (!anyOn && extra);
  }
  return d;
}

}  // namespace frontend
