#include "frontend/app/online_campaign_records.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "frontend/app/online_service_protocol.h"
#include "platform/engine/core/debug.h"

namespace frontend {
namespace {

using J = OnlineServiceProtocol::CampaignJson;
using nlohmann::json;
using platform::engine::Debug;

// Caps on outside lists and texts: a campaign has a handful of members and a few hundred entries.
constexpr std::size_t kMaxItems = 4096;
constexpr std::size_t kMaxText = 4096;

// A skipped member or item: one log line, naming what and why.
void Skip(std::string_view record, std::string_view why) {
  Debug::LogWarning(std::string("Online campaign: skipped an item of ") + std::string(record) +
                    ": " + std::string(why));
}

const json* Member(const json& object, std::string_view name) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// An int32 member; throws std::invalid_argument for a wrong type or range. Missing: the default.
int32_t Int(const json& object, std::string_view name, int32_t fallback = 0) {
  const json* value = Member(object, name);
  if (!value) return fallback;
  if (!value->is_number_integer()) {
    throw std::invalid_argument(std::string(name) + " is not a whole number");
  }
  const int64_t n = value->get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    throw std::invalid_argument(std::string(name) + " is out of range");
  }
  return static_cast<int32_t>(n);
}

std::optional<int32_t> OptionalInt(const json& object, std::string_view name) {
  if (!Member(object, name)) return std::nullopt;
  return Int(object, name);
}

bool Bool(const json& object, std::string_view name) {
  const json* value = Member(object, name);
  if (!value) return false;
  if (!value->is_boolean()) throw std::invalid_argument(std::string(name) + " is not a bool");
  return value->get<bool>();
}

std::string Text(const json& object, std::string_view name) {
  const json* value = Member(object, name);
  if (!value) return {};
  if (!value->is_string()) throw std::invalid_argument(std::string(name) + " is not a text");
  std::string text = value->get<std::string>();
  if (text.size() > kMaxText) throw std::invalid_argument(std::string(name) + " is too long");
  return text;
}

const json* List(const json& object, std::string_view name) {
  const json* value = Member(object, name);
  if (!value) return nullptr;
  if (!value->is_array()) throw std::invalid_argument(std::string(name) + " is not a list");
  if (value->size() > kMaxItems) throw std::invalid_argument(std::string(name) + " is too long");
  return value;
}

std::vector<int32_t> IntList(const json& object, std::string_view name) {
  std::vector<int32_t> out;
  if (const json* list = List(object, name)) {
    for (const json& item : *list) {
      if (!item.is_number_integer()) throw std::invalid_argument(std::string(name) + " item");
      const int64_t n = item.get<int64_t>();
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
        throw std::invalid_argument(std::string(name) + " item is out of range");
      }
      out.push_back(static_cast<int32_t>(n));
    }
  }
  return out;
}

std::vector<std::string> TextList(const json& object, std::string_view name) {
  std::vector<std::string> out;
  if (const json* list = List(object, name)) {
    for (const json& item : *list) {
      if (!item.is_string() || item.get_ref<const std::string&>().size() > kMaxText) {
        throw std::invalid_argument(std::string(name) + " item");
      }
      out.push_back(item.get<std::string>());
    }
  }
  return out;
}

// Each item read by `read`; an item that throws is skipped with a log line.
template <typename T, typename F>
std::vector<T> Items(const json& object, std::string_view name, F read) {
  std::vector<T> out;
  const json* list = nullptr;
  try {
    list = List(object, name);
  } catch (const std::exception& e) {
    Skip(name, e.what());
    return out;
  }
  if (!list) return out;
  for (const json& item : *list) {
    try {
      if (!item.is_object()) throw std::invalid_argument("not an object");
      out.push_back(read(item));
    } catch (const std::exception& e) {
      Skip(name, e.what());
    }
  }
  return out;
}

void RequireObject(const json& value, std::string_view record) {
  if (!value.is_object()) {
    throw std::invalid_argument(std::string(record) + ": the reply is not an object");
  }
}

OnlineCampaignMember ReadMember(const json& item) {
  OnlineCampaignMember m;
  m.UserId = Int(item, J::kUserId, -1);
  m.SlotPosition = Int(item, J::kSlotPosition);
  m.Seated = Bool(item, J::kSeated);
  m.Share = Int(item, J::kShare);
  if (m.Share < 0 || m.Share > 100) throw std::invalid_argument("share out of 0..100");
  m.ExitRound = OptionalInt(item, J::kExitRound);
  m.Name = Text(item, J::kName);
  m.EventPartner = Int(item, J::kEventPartner, -1);
  m.EventKind = Int(item, J::kEventKind);
  m.Rounds = IntList(item, J::kRounds);
  return m;
}

OnlineEntryState ReadEntryState(const json& item) {
  OnlineEntryState e;
  e.OwnerSlotPosition = Int(item, J::kOwner);
  e.EntryIndex = Int(item, J::kEntryIndex);
  if (e.EntryIndex < 0) throw std::invalid_argument("negative entry index");
  e.Sequence = Int(item, J::kSequence);
  e.Value = Int(item, J::kValue);
  e.Released = Bool(item, J::kReleased);
  return e;
}

OnlineCampaignOffer ReadOffer(const json& item) {
  OnlineCampaignOffer o;
  o.Id = Int(item, J::kId);
  o.RawValue = Int(item, J::kValue);
  o.Count = Int(item, J::kCount);
  o.RawValues = IntList(item, J::kValues);
  o.TemplateKey = Text(item, J::kTemplate);
  return o;
}

OnlineLevelMember ReadLevelMember(const json& item) {
  OnlineLevelMember m;
  m.UserId = Int(item, J::kUserId, -1);
  m.SlotPosition = Int(item, J::kSlotPosition);
  m.Round = Int(item, J::kRound);
  m.MarkA = Int(item, J::kMarkA);
  m.MarkB = Int(item, J::kMarkB);
  m.MarkC = Int(item, J::kMarkC);
  m.FinishedCount = Int(item, J::kFinished);
  m.Score = Int(item, J::kScore);
  return m;
}

template <typename T, typename F>
json Array(const std::vector<T>& items, F write) {
  json out = json::array();
  for (const T& item : items) out.push_back(write(item));
  return out;
}

}  // namespace

OnlineCampaignState OnlineCampaignState::FromJson(const json& value) {
  RequireObject(value, "campaign state");
  OnlineCampaignState s;
  s.Id = Int(value, J::kId);
  s.Round = Int(value, J::kRound, 1);
  s.Members = Items<OnlineCampaignMember>(value, J::kMembers, ReadMember);
  s.FinalValue = Int(value, J::kFinalValue);
  s.Offers = Items<OnlineCampaignOffer>(value, J::kOffers, ReadOffer);
  s.EntryStates = Items<OnlineEntryState>(value, J::kEntryStates, ReadEntryState);
  s.PlayerMoney = Int(value, J::kPlayerMoney);
  s.PlayerLoanUnits = Int(value, J::kPlayerLoanUnits);
  s.PlayerOwnedIds = TextList(value, J::kPlayerOwnedIds);
  s.PlayerItemCounts = IntList(value, J::kPlayerItemCounts);
  s.StartMoney = OptionalInt(value, J::kStartMoney);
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
  RequireObject(value, "level state");
  OnlineLevelState s;
  s.Members = Items<OnlineLevelMember>(value, J::kMembers, ReadLevelMember);
  return s;
}

json OnlineLevelState::ToJson() const {
  json j;
  j[J::kMembers] = Array(Members, [](const OnlineLevelMember& m) {
    json o;
    o[J::kUserId] = m.UserId;
    o[J::kSlotPosition] = m.SlotPosition;
    o[J::kRound] = m.Round;
    o[J::kMarkA] = m.MarkA;
    o[J::kMarkB] = m.MarkB;
    o[J::kMarkC] = m.MarkC;
    o[J::kFinished] = m.FinishedCount;
    o[J::kScore] = m.Score;
    return o;
  });
  return j;
}

OnlineLevelRecord OnlineLevelRecord::FromJson(const json& value) {
  RequireObject(value, "level record");
  OnlineLevelRecord r;
  r.LevelNumber = Int(value, J::kLevelNumber);
  const json* result = Member(value, J::kResult);
  if (result) {
    RequireObject(*result, "level result");
    r.Result.Round = Int(*result, J::kRound);
    r.Result.UserId = Int(*result, J::kUserId, -1);
    r.Result.OwnerSlotPosition = Int(*result, J::kOwner);
    r.Result.Money = Int(*result, J::kPlayerMoney);
    r.Result.ItemId = Text(*result, J::kItemId);
  }
  return r;
}

json OnlineLevelRecord::ToJson() const {
  json result;
  result[J::kRound] = Result.Round;
  result[J::kUserId] = Result.UserId;
  result[J::kOwner] = Result.OwnerSlotPosition;
  result[J::kPlayerMoney] = Result.Money;
  result[J::kItemId] = Result.ItemId;
  json j;
  j[J::kLevelNumber] = LevelNumber;
  j[J::kResult] = std::move(result);
  return j;
}

void from_json(const json& j, OnlineCampaignState& state) {
  state = OnlineCampaignState::FromJson(j);
}
void from_json(const json& j, OnlineLevelState& state) { state = OnlineLevelState::FromJson(j); }
void from_json(const json& j, OnlineLevelRecord& record) {
  record = OnlineLevelRecord::FromJson(j);
}

}  // namespace frontend
