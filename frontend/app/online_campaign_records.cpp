/*
 * Turns the online service's campaign, level and stage-bid JSON into records, and writes campaign
 * states and bid rounds back under the same keys. Each FromJson wraps its value in a ReplyReader
 * and passes lists of records through Items, which logs and drops whatever fails to read. An
 * exception outside Items, such as a bad entry in a plain integer or text list of the outer
 * record, leaves FromJson and abandons the whole record. The from_json overloads at the end
 * connect these readers to nlohmann's own conversions.
 */
#include "frontend/app/online_campaign_records.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "frontend/app/online_service_protocol.h"
#include "frontend/app/reply_reader.h"
#include "platform/engine/core/debug.h"

namespace frontend {
namespace {

using J = OnlineServiceProtocol::CampaignJson;
using nlohmann::json;
using platform::engine::Debug;

// Caps on outside lists and texts: a campaign has a handful of members and a few hundred entries.
constexpr std::size_t kMaxItems = 4096;
// Compared with std::string::size(), so it counts bytes, not characters. A text of 4096 bytes
// passes and one of 4097 is refused.
constexpr std::size_t kMaxText = 4096;

// A skipped member or item: one log line, naming what and why.
void Skip(std::string_view record, std::string_view why) {
  // The views are copied into strings because std::string has no operator+ for string_view before
  // C++26.
  Debug::LogWarning(std::string("Online campaign: skipped an item of ") + std::string(record) +
                    ": " + std::string(why));
}

// ReplyReader's text and list, within the caps.
std::string CampaignRecordText(const ReplyReader& r, std::string_view name) {
  // An overlong text throws instead of being cut. Inside an Items reader that costs one item; in
  // OnlineLevelRecord::FromJson it costs the whole record.
  std::string text = r.Text(name);
  if (text.size() > kMaxText) throw std::invalid_argument(std::string(name) + " is too long");
  return text;
}

// A null from Array is passed on, and the callers here treat it as an empty list. Only a list
// above the cap throws.
const json* List(const ReplyReader& r, std::string_view name) {
  const json* value = r.Array(name);
  if (value && value->size() > kMaxItems) {
    throw std::invalid_argument(std::string(name) + " is too long");
  }
  return value;
}

// All or nothing: one entry that is no int32 throws and the numbers already read are lost. For a
// member's rounds that drops the member; for the player's item counts it drops the whole campaign
// state.
std::vector<int32_t> IntList(const ReplyReader& r, std::string_view name) {
  std::vector<int32_t> out;
  if (const json* list = List(r, name)) {
    for (const json& item : *list) {
      const std::optional<int32_t> n = Int32Of(item);
      if (!n) throw std::invalid_argument(std::string(name) + " item is no int32");
      out.push_back(*n);
    }
  }
  return out;
}

std::vector<std::string> TextList(const ReplyReader& r, std::string_view name) {
  std::vector<std::string> out;
  if (const json* list = List(r, name)) {
    for (const json& item : *list) {
      // The type test has to come first, since get_ref throws nlohmann's own type error on a value
      // that is no string.
      if (!item.is_string() || item.get_ref<const std::string&>().size() > kMaxText) {
        throw std::invalid_argument(std::string(name) + " item");
      }
      out.push_back(item.get<std::string>());
    }
  }
  return out;
}

// Each item read by `read`; an item that throws (one that is no object too) is skipped with a
// log line.
template <typename T, typename F>
std::vector<T> Items(const ReplyReader& r, std::string_view name, F read) {
  std::vector<T> out;
  const json* list = nullptr;
  try {
    // A list that cannot be used as a whole gives one log line and an empty result, so the record
    // around it can still be read.
    list = List(r, name);
  } catch (const std::exception& e) {
    Skip(name, e.what());
    return out;
  }
  if (!list) return out;
  for (const json& item : *list) {
    try {
      // The ReplyReader is built inside the try so that its own exception is caught too. Survivors
      // move up: if the second of three items fails, the third lands at index 1, so an index here
      // is not the position in the reply.
      out.push_back(read(ReplyReader(item, name)));
    } catch (const std::exception& e) {
      Skip(name, e.what());
    }
  }
  return out;
}

OnlineCampaignMember ReadMember(const ReplyReader& r) {
  OnlineCampaignMember m;
  m.UserId = r.Int<int32_t>(J::kUserId, -1);
  m.SlotPosition = r.Int<int32_t>(J::kSlotPosition);
  m.Seated = r.Bool(J::kSeated);
  m.Share = r.Int<int32_t>(J::kShare);
  // Both ends are allowed. A share of 101 makes Items drop this member while the other members
  // stay.
  if (m.Share < 0 || m.Share > 100) throw std::invalid_argument("share out of 0..100");
  // Kept optional so that a missing exit round stays distinct from round 0.
  m.ExitRound = r.OptionalInt<int32_t>(J::kExitRound);
  m.Name = CampaignRecordText(r, J::kName);
  m.EventPartner = r.Int<int32_t>(J::kEventPartner, -1);
  m.EventKind = r.Int<int32_t>(J::kEventKind);
  m.Rounds = IntList(r, J::kRounds);
  return m;
}

OnlineEntryState ReadEntryState(const ReplyReader& r) {
  OnlineEntryState e;
  e.OwnerSlotPosition = r.Int<int32_t>(J::kOwner);
  e.EntryIndex = r.Int<int32_t>(J::kEntryIndex);
  if (e.EntryIndex < 0) throw std::invalid_argument("negative entry index");
  e.Sequence = r.Int<int32_t>(J::kSequence);
  e.Value = r.Int<int32_t>(J::kValue);
  e.Released = r.Bool(J::kReleased);
  return e;
}

OnlineCampaignOffer ReadOffer(const ReplyReader& r) {
  OnlineCampaignOffer o;
  o.Id = r.Int<int32_t>(J::kId);
  o.RawValue = r.Int<int32_t>(J::kValue);
  o.Count = r.Int<int32_t>(J::kCount);
  o.RawValues = IntList(r, J::kValues);
  o.TemplateKey = CampaignRecordText(r, J::kTemplate);
  return o;
}

OnlineLevelMember ReadLevelMember(const ReplyReader& r) {
  OnlineLevelMember m;
  m.UserId = r.Int<int32_t>(J::kUserId, -1);
  m.SlotPosition = r.Int<int32_t>(J::kSlotPosition);
  m.Round = r.Int<int32_t>(J::kRound);
  m.MarkA = r.Int<int32_t>(J::kMarkA);
  m.MarkB = r.Int<int32_t>(J::kMarkB);
  m.MarkC = r.Int<int32_t>(J::kMarkC);
  m.FinishedCount = r.Int<int32_t>(J::kFinished);
  m.Score = r.Int<int32_t>(J::kScore);
  return m;
}

OnlineStageBid ReadStageBid(const ReplyReader& r) {
  OnlineStageBid b;
  // A missing id reads as -1 and is refused by the check below, so absent and negative ids take
  // the same path.
  b.EntryId = r.Int<int32_t>(J::kEntryId, -1);
  if (b.EntryId < 0) throw std::invalid_argument("negative entry id");
  b.Value = r.Int<int32_t>(J::kValue);
  if (b.Value < 1) throw std::invalid_argument("bid below 1");
  b.Rank = r.Int<int32_t>(J::kSeat);
  return b;
}

OnlineStageBidMember ReadStageBidMember(const ReplyReader& r) {
  OnlineStageBidMember m;
  m.SlotPosition = r.Int<int32_t>(J::kSlotPosition);
  m.Money = r.Int<int32_t>(J::kPlayerMoney);
  // A nested Items call: a bad bid is dropped alone, and a member whose bids all fail is kept with
  // an empty list.
  m.Bids = Items<OnlineStageBid>(r, J::kBids, ReadStageBid);
  // Bids end up in ascending rank, and equal ranks keep the order of the reply. Ranks 2, 1, 1
  // become the two 1s as sent, then the 2.
  std::ranges::stable_sort(m.Bids, {}, &OnlineStageBid::Rank);
  return m;
}

template <typename T, typename F>
json Array(const std::vector<T>& items, F write) {
  // Starting from json::array() makes an empty vector come out as []; a default-constructed json
  // would come out as null.
  json out = json::array();
  for (const T& item : items) out.push_back(write(item));
  return out;
}

}  // namespace

// Returns the first match, or -1 when no member has the slot. The index fits the vector's present
// order only, so look it up again after OrderMembers.
int32_t MemberIndexAt(const std::vector<OnlineCampaignMember>& members, int32_t slotPosition) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].SlotPosition == slotPosition) return static_cast<int32_t>(i);
  }
  return -1;
}

std::optional<int32_t> Int32Of(const json& value) {
  // A number written as 3.0 is refused here, because nlohmann stores it as a float.
  if (!value.is_number_integer()) return std::nullopt;
  const int64_t n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(n);
}

OnlineCampaignState OnlineCampaignState::FromJson(const json& value) {
  const ReplyReader r(value, "campaign state");
  OnlineCampaignState s;
  s.Id = r.Int<int32_t>(J::kId);
  s.Round = r.Int<int32_t>(J::kRound, 1);
  s.Members = Items<OnlineCampaignMember>(r, J::kMembers, ReadMember);
  s.FinalValue = r.Int<int32_t>(J::kFinalValue);
  s.Offers = Items<OnlineCampaignOffer>(r, J::kOffers, ReadOffer);
  s.EntryStates = Items<OnlineEntryState>(r, J::kEntryStates, ReadEntryState);
  s.PlayerMoney = r.Int<int32_t>(J::kPlayerMoney);
  s.PlayerLoanUnits = r.Int<int32_t>(J::kPlayerLoanUnits);
  s.PlayerOwnedIds = TextList(r, J::kPlayerOwnedIds);
  s.PlayerItemCounts = IntList(r, J::kPlayerItemCounts);
  s.StartMoney = r.OptionalInt<int32_t>(J::kStartMoney);
  return s;
}

json OnlineCampaignState::ToJson() const {
  json j;
  j[J::kId] = Id;
  j[J::kRound] = Round;
  j[J::kMembers] = Array(Members, [](const OnlineCampaignMember& m) {
    json o;
    o[J::kUserId] = m.UserId;
    o[J::kSlotPosition] = m.SlotPosition;
    o[J::kSeated] = m.Seated;
    o[J::kShare] = m.Share;
    // Both branches have to be json, as an int and nullptr have no common type. A missing exit
    // round is written as an explicit null.
    o[J::kExitRound] = m.ExitRound ? json(*m.ExitRound) : json(nullptr);
    o[J::kName] = m.Name;
    o[J::kEventPartner] = m.EventPartner;
    o[J::kEventKind] = m.EventKind;
    o[J::kRounds] = m.Rounds;
    return o;
  });
  j[J::kFinalValue] = FinalValue;
  j[J::kOffers] = Array(Offers, [](const OnlineCampaignOffer& o) {
    json out;
    out[J::kId] = o.Id;
    out[J::kValue] = o.RawValue;
    out[J::kCount] = o.Count;
    out[J::kValues] = o.RawValues;
    out[J::kTemplate] = o.TemplateKey;
    return out;
  });
  j[J::kEntryStates] = Array(EntryStates, [](const OnlineEntryState& e) {
    json out;
    out[J::kOwner] = e.OwnerSlotPosition;
    out[J::kEntryIndex] = e.EntryIndex;
    out[J::kSequence] = e.Sequence;
    out[J::kValue] = e.Value;
    out[J::kReleased] = e.Released;
    return out;
  });
  j[J::kPlayerMoney] = PlayerMoney;
  j[J::kPlayerLoanUnits] = PlayerLoanUnits;
  j[J::kPlayerOwnedIds] = PlayerOwnedIds;
  j[J::kPlayerItemCounts] = PlayerItemCounts;
  j[J::kStartMoney] = StartMoney ? json(*StartMoney) : json(nullptr);
  return j;
}

// Puts the player's member first and the others by ascending slot. With players 5, 7 and 9 in
// slots 0, 1 and 2 and playerUserId 7, the order becomes 7, 5, 9. Members read without an id carry
// -1, so passing -1 would move all of those to the front.
void OnlineCampaignState::OrderMembers(std::vector<OnlineCampaignMember>& members,
                                       int32_t playerUserId) {
  std::stable_sort(members.begin(), members.end(),
                   [playerUserId](const OnlineCampaignMember& a, const OnlineCampaignMember& b) {
                     const bool aPlayer = a.UserId == playerUserId;
                     const bool bPlayer = b.UserId == playerUserId;
                     if (aPlayer != bPlayer) return aPlayer;
                     return a.SlotPosition < b.SlotPosition;
                   });
}

OnlineLevelState OnlineLevelState::FromJson(const json& value) {
  const ReplyReader r(value, "level state");
  OnlineLevelState s;
  s.Members = Items<OnlineLevelMember>(r, J::kMembers, ReadLevelMember);
  return s;
}

OnlineLevelRecord OnlineLevelRecord::FromJson(const json& value) {
  const ReplyReader r(value, "level record");
  OnlineLevelRecord rec;
  rec.LevelNumber = r.Int<int32_t>(J::kLevelNumber);
  // Without a result object, rec.Result keeps its initial values and the record is still returned.
  if (const json* result = r.Object(J::kResult)) {
    const ReplyReader o(*result, "level result");
    rec.Result.Round = o.Int<int32_t>(J::kRound);
    rec.Result.UserId = o.Int<int32_t>(J::kUserId, -1);
    rec.Result.OwnerSlotPosition = o.Int<int32_t>(J::kOwner);
    rec.Result.Money = o.Int<int32_t>(J::kPlayerMoney);
    rec.Result.ItemId = CampaignRecordText(o, J::kItemId);
  }
  return rec;
}

OnlineStageBidRound OnlineStageBidRound::FromJson(const json& value) {
  const ReplyReader r(value, "stage bids");
  OnlineStageBidRound round;
  round.Round = r.Int<int32_t>(J::kRound);
  // Negative claims are left out, so 3, -1, 5 becomes 3, 5 and later claims move up. An entry that
  // is no int32 throws and abandons the round.
  for (const int32_t claim : IntList(r, J::kClaims)) {
    if (claim >= 0) round.Claims.push_back(claim);
  }
  round.Members = Items<OnlineStageBidMember>(r, J::kMembers, ReadStageBidMember);
  return round;
}

json OnlineStageBidRound::ToJson() const {
  json j;
  j[J::kRound] = Round;
  j[J::kClaims] = Claims;
  j[J::kMembers] = Array(Members, [](const OnlineStageBidMember& m) {
    json o;
    o[J::kSlotPosition] = m.SlotPosition;
    o[J::kPlayerMoney] = m.Money;
    o[J::kBids] = Array(m.Bids, [](const OnlineStageBid& b) {
      // nlohmann turns a braced list of pairs that each begin with a string into an object, not an
      // array.
      return json{{J::kEntryId, b.EntryId}, {J::kValue, b.Value}, {J::kSeat, b.Rank}};
    });
    return o;
  });
  return j;
}

// The pointer refers into Members, so it is good only until that vector changes or the round is
// destroyed. The first match wins, and null means no member has the slot.
const OnlineStageBidMember* OnlineStageBidRound::MemberAt(int32_t slotPosition) const {
  for (const OnlineStageBidMember& m : Members) {
    if (m.SlotPosition == slotPosition) return &m;
  }
  return nullptr;
}

// nlohmann finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// the record. FromJson finishes before the assignment, so if it throws, the target keeps its old
// value.
void from_json(const json& j, OnlineStageBidRound& round) {
  round = OnlineStageBidRound::FromJson(j);
}

void from_json(const json& j, OnlineCampaignState& state) {
  state = OnlineCampaignState::FromJson(j);
}
void from_json(const json& j, OnlineLevelState& state) { state = OnlineLevelState::FromJson(j); }
void from_json(const json& j, OnlineLevelRecord& record) {
  record = OnlineLevelRecord::FromJson(j);
}

}  // namespace frontend
