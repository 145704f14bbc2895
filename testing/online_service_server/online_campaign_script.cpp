#include "testing/online_service_server/online_campaign_script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "frontend/app/online_service_protocol.h"

namespace testing_support {
namespace {

using P = frontend::OnlineServiceProtocol;
using OC = frontend::OnlineServiceProtocol::Campaign;

// The base paths of the slot: kPrefix + generation.
constexpr std::string_view kPrefix = "/oc";
// The online service's second base URL in tests: the server's + kSecondBase.
constexpr std::string_view kSecondBase = "/b";

ScriptedReply CampaignJsonReply(const nlohmann::json& value) {
  return ScriptedReply::Status(200, value.dump());
}
ScriptedReply CampaignNotFound() { return ScriptedReply::Status(404, R"({"error":"not_found"})"); }

// The path's segments ("/a/b" -> {"a", "b"}).
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < path.size()) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t end = path.find('/', i);
    out.push_back(path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
    if (end == std::string_view::npos) break;
    i = end;
  }
  return out;
}

}  // namespace

OnlineCampaignScript::OnlineCampaignScript(OnlineServiceServer& server, int32_t slot)
    : server_(server), slot_(slot), shared_(std::make_shared<Shared>()) {
  shared_->serverUrl = server.BaseUrl();
  shared_->slot = slot;
  shared_->state = {{P::CampaignJson::kId, slot},
                    {P::CampaignJson::kRound, 1},
                    {P::CampaignJson::kMembers, nlohmann::json::array()}};
  shared_->levelState = {{P::CampaignJson::kMembers, nlohmann::json::array()}};
  shared_->slotEntry = nlohmann::json::object();
}

std::string OnlineCampaignScript::Shared::BasePathLocked() const {
  return serverUrl + std::string(kPrefix) + std::to_string(generation);
}

std::string OnlineCampaignScript::BasePath() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->BasePathLocked();
}

nlohmann::json OnlineCampaignScript::State() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->state;
}
void OnlineCampaignScript::SetState(nlohmann::json state) {
  std::lock_guard lock(shared_->mutex);
  shared_->state = std::move(state);
}
nlohmann::json OnlineCampaignScript::LevelState() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->levelState;
}
void OnlineCampaignScript::SetLevelState(nlohmann::json state) {
  std::lock_guard lock(shared_->mutex);
  shared_->levelState = std::move(state);
}
void OnlineCampaignScript::AddLevelRecord(nlohmann::json record) {
  std::lock_guard lock(shared_->mutex);
  const int32_t level = record.value(std::string(P::CampaignJson::kLevelNumber), 0);
  shared_->levelRecords[level] = std::move(record);
}
void OnlineCampaignScript::SetLevelEntry(nlohmann::json entry) {
  std::lock_guard lock(shared_->mutex);
  shared_->levelEntry = std::move(entry);
}
void OnlineCampaignScript::SetSlotRecord(nlohmann::json record) {
  std::lock_guard lock(shared_->mutex);
  shared_->slotRecord = std::move(record);
}
void OnlineCampaignScript::SetSlotEntry(nlohmann::json entry) {
  std::lock_guard lock(shared_->mutex);
  shared_->slotEntry = std::move(entry);
  shared_->slotEntry[P::CampaignJson::kId] = slot_;
}
void OnlineCampaignScript::SetServiceFile(const std::string& name, int32_t version,
                                          std::string text) {
  server_.SetReply("GET",
                   std::string(kSecondBase) + P::FormatPath(P::kByTextAndIdPath, name, version),
                   CampaignJsonReply({{P::Json::kText, text}}));
}
void OnlineCampaignScript::SetCampaignFile(const std::string& name, int32_t version,
                                           std::string text) {
  std::lock_guard lock(shared_->mutex);
  shared_->campaignFiles[{name, version}] = std::move(text);
}
void OnlineCampaignScript::MoveBasePath(int32_t count) {
  std::lock_guard lock(shared_->mutex);
  shared_->pendingMoves = count;
}
void OnlineCampaignScript::SetPostReply(ScriptedReply reply) {
  std::lock_guard lock(shared_->mutex);
  shared_->postReply = std::move(reply);
}

void OnlineCampaignScript::SetActionRules(ActionRules rules) {
  std::lock_guard lock(shared_->mutex);
  shared_->rules = std::move(rules);
}
void OnlineCampaignScript::SetCardGame(nlohmann::json state) {
  std::lock_guard lock(shared_->mutex);
  shared_->cardGame = std::move(state);
}
nlohmann::json OnlineCampaignScript::CardGame() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->cardGame;
}
void OnlineCampaignScript::SetCardDeck(std::vector<int32_t> cardBytes) {
  std::lock_guard lock(shared_->mutex);
  shared_->cardDeck = std::move(cardBytes);
}
void OnlineCampaignScript::SetStageBids(int32_t round, nlohmann::json record) {
  std::lock_guard lock(shared_->mutex);
  shared_->stageBids[round] = std::move(record);
}
nlohmann::json OnlineCampaignScript::StageBids(int32_t round) const {
  std::lock_guard lock(shared_->mutex);
  const auto it = shared_->stageBids.find(round);
  return it == shared_->stageBids.end() ? nlohmann::json() : it->second;
}
void OnlineCampaignScript::RefuseNext(std::string_view pathFormat) {
  FailNext(pathFormat, ScriptedReply::Status(400, nlohmann::json{{"error", kRefusedError}}.dump()));
}
void OnlineCampaignScript::FailNext(std::string_view pathFormat, ScriptedReply reply,
                                    int32_t times) {
  std::lock_guard lock(shared_->mutex);
  for (int32_t i = 0; i < times; ++i) shared_->failures.emplace_back(pathFormat, reply);
}
void OnlineCampaignScript::LoseNextReply(std::string_view pathFormat, ScriptedReply lost) {
  std::lock_guard lock(shared_->mutex);
  shared_->lostReplies.emplace_back(pathFormat, std::move(lost));
}
void OnlineCampaignScript::SetLevelMember(int32_t userId, int32_t round, int32_t mark,
                                          int32_t finished) {
  std::lock_guard lock(shared_->mutex);
  shared_->SetLevelMemberLocked(userId, round, mark, finished);
}
void OnlineCampaignScript::AdvanceOnResult(int32_t userId, int32_t round, int32_t mark) {
  std::lock_guard lock(shared_->mutex);
  shared_->advance = Shared::Advance{userId, round, mark};
}
void OnlineCampaignScript::SetUserName(int32_t userId, const std::string& name) {
  server_.SetReply("GET", P::FormatPath(P::kByIdPath, userId),
                   CampaignJsonReply({{P::Json::kName, name}}));
}
void OnlineCampaignScript::SetStateDelay(double seconds) { SetStateDelays(seconds, seconds); }
void OnlineCampaignScript::SetStateDelays(double stateSeconds, double levelStateSeconds) {
  std::lock_guard lock(shared_->mutex);
  shared_->stateDelay = stateSeconds;
  shared_->levelStateDelay = levelStateSeconds;
}

void OnlineCampaignScript::Shared::SetLevelMemberLocked(int32_t userId, int32_t round, int32_t mark,
                                                        int32_t finished) {
  using J = P::CampaignJson;
  nlohmann::json& members = levelState[J::kMembers];
  for (nlohmann::json& m : members) {
    if (m.value(std::string(J::kUserId), -2) != userId) continue;
    m[J::kRound] = round;
    m[J::kMarkA] = m[J::kMarkB] = m[J::kMarkC] = mark;
    m[J::kFinished] = finished;
    return;
  }
  members.push_back({{J::kUserId, userId},
                     {J::kSlotPosition, static_cast<int32_t>(members.size())},
                     {J::kRound, round},
                     {J::kMarkA, mark},
                     {J::kMarkB, mark},
                     {J::kMarkC, mark},
                     {J::kFinished, finished}});
}

std::optional<ScriptedReply> OnlineCampaignScript::Shared::Act(const std::string& rel,
                                                               const std::string& body) {
  const char* formats[] = {
      OC::kLoanTakePath.data(),   OC::kLoanRepayPath.data(),       OC::kUnitSalePath.data(),
      OC::kUpgradePath.data(),    OC::kRoundItemPath.data(),       OC::kSlotListPath.data(),
      OC::kGlobalListPath.data(), OC::kSlotDataWithArgPath.data(), OC::kSlotRecordPath.data()};
  const char* format = nullptr;
  for (const char* f : formats) {
    if (Matches(f, rel, slot)) format = f;
  }
  if (format == nullptr) return std::nullopt;
  const auto failure = std::find_if(failures.begin(), failures.end(),
                                    [format](const auto& f) { return f.first == format; });
  if (failure != failures.end()) {
    ScriptedReply reply = std::move(failure->second);
    failures.erase(failure);
    return reply;
  }
  ScriptedReply done = ActLocked(format, rel, body);
  const auto lost = std::find_if(lostReplies.begin(), lostReplies.end(),
                                 [format](const auto& l) { return l.first == format; });
  if (lost != lostReplies.end()) {
    done = std::move(lost->second);
    lostReplies.erase(lost);
  }
  return done;
}

ScriptedReply OnlineCampaignScript::Shared::ActLocked(const char* format, const std::string& rel,
                                                      const std::string& body) {
  using J = P::CampaignJson;
  const auto refused = [] {
    return ScriptedReply::Status(400, nlohmann::json{{"error", kRefusedError}}.dump());
  };
  const auto last = [&rel] {
    const auto segments = Segments(rel);
    return std::atoi(std::string(segments.back()).c_str());
  };
  if (format == OC::kSlotListPath || format == OC::kGlobalListPath) {
    return GuessLocked(format == OC::kSlotListPath);
  }
  if (format == OC::kSlotRecordPath) return StageBidsLocked(body);
  int32_t money = state.value(std::string(J::kPlayerMoney), 0);
  int32_t loans = state.value(std::string(J::kPlayerLoanUnits), 0);
  nlohmann::json owned = state.value(std::string(J::kPlayerOwnedIds), nlohmann::json::array());
  if (format == OC::kLoanTakePath) {
    const int32_t units = last();
    if (units <= 0) return refused();
    loans += units;
    money += units * rules.loanValue;
  } else if (format == OC::kLoanRepayPath) {
    const int32_t units = last();
    if (units <= 0 || units > loans || units * rules.loanValue > money) return refused();
    loans -= units;
    money -= units * rules.loanValue;
  } else if (format == OC::kUnitSalePath) {
    money += rules.unitPrice;
  } else if (format == OC::kUpgradePath) {
    const nlohmann::json key = nlohmann::json::parse(body, nullptr, false);
    if (!key.is_string()) return refused();
    const auto price = rules.upgradePrices.find(key.get<std::string>());
    const int32_t cost = price == rules.upgradePrices.end() ? 0 : price->second;
    if (std::find(owned.begin(), owned.end(), key) != owned.end() || cost > money) {
      return refused();
    }
    owned.push_back(key);
    money -= cost;
  } else if (format == OC::kSlotDataWithArgPath) {
    // A round payment: a positive amount, not more than the money the loans leave.
    const nlohmann::json amount = nlohmann::json::parse(body, nullptr, false);
    if (!amount.is_number_integer()) return refused();
    const int64_t paid = amount.get<int64_t>();
    const int64_t spare = static_cast<int64_t>(money) -
                          static_cast<int64_t>(loans) * static_cast<int64_t>(rules.loanValue);
    if (paid <= 0 || paid > spare) return refused();
    money -= static_cast<int32_t>(paid);
  } else {
    const auto price = rules.itemPrices.find(last());
    const int32_t cost = price == rules.itemPrices.end() ? 0 : price->second;
    if (cost > money) return refused();
    money -= cost;
  }
  state[J::kPlayerMoney] = money;
  state[J::kPlayerLoanUnits] = loans;
  state[J::kPlayerOwnedIds] = owned;
  return CampaignJsonReply(state);
}

ScriptedReply OnlineCampaignScript::Shared::GuessLocked(bool higher) {
  using G = P::CardGameJson;
  const auto refused = [] {
    return ScriptedReply::Status(400, nlohmann::json{{"error", kRefusedError}}.dump());
  };
  if (!cardGame.is_object() || cardGame.value(std::string(G::kWon), false) ||
      cardGame.value(std::string(G::kLost), false) || cardDeck.size() < 2) {
    return refused();
  }
  nlohmann::json cards = cardGame.value(std::string(G::kCards), nlohmann::json::array());
  if (!cards.is_array() || cards.size() < 2 || !cards.back().is_number_integer()) return refused();
  const int32_t previous = cards.back().get<int32_t>();
  const int32_t next = cardDeck[1];
  cards.push_back(cardDeck[0]);
  cards.push_back(cardDeck[1]);
  cardDeck.erase(cardDeck.begin(), cardDeck.begin() + 2);
  const bool right = higher ? next > previous : next < previous;
  const int32_t index = cardGame.value(std::string(G::kCurrentIndex), 0) + 1;
  const bool won = right && index + 1 >= rules.cardCount;
  int32_t money = state.value(std::string(P::CampaignJson::kPlayerMoney), 0);
  if (!cardGame.value(std::string(G::kStarted), false)) money -= rules.cardStake;
  if (won) money += rules.cardPrize;
  state[P::CampaignJson::kPlayerMoney] = money;
  cardGame[G::kCards] = cards;
  cardGame[G::kCurrentIndex] = index;
  cardGame[G::kStarted] = true;
  cardGame[G::kLost] = !right;
  cardGame[G::kWon] = won;
  return CampaignJsonReply({{G::kCards, cards}, {G::kLost, !right}, {G::kWon, won}});
}

ScriptedReply OnlineCampaignScript::Shared::StageBidsLocked(const std::string& body) {
  using J = P::CampaignJson;
  const auto refused = [] {
    return ScriptedReply::Status(400, nlohmann::json{{"error", kRefusedError}}.dump());
  };
  const nlohmann::json list = nlohmann::json::parse(body, nullptr, false);
  if (!list.is_array()) return refused();
  const int32_t money = state.value(std::string(J::kPlayerMoney), 0);
  const int64_t spare =
      static_cast<int64_t>(money) -
      static_cast<int64_t>(state.value(std::string(J::kPlayerLoanUnits), 0)) * rules.loanValue;
  std::vector<int32_t> entries;
  int32_t highest = 0;
  for (const nlohmann::json& bid : list) {
    if (!bid.is_object()) return refused();
    const int32_t entry = bid.value(std::string(J::kEntryId), -1);
    const int32_t value = bid.value(std::string(J::kValue), 0);
    if (entry < 0 || value < 1 || value > spare ||
        std::find(entries.begin(), entries.end(), entry) != entries.end()) {
      return refused();
    }
    entries.push_back(entry);
    highest = std::max(highest, value);
  }
  const int32_t round = state.value(std::string(J::kRound), 1);
  nlohmann::json& record = stageBids[round];
  if (!record.is_object()) {
    record = {{J::kRound, round},
              {J::kClaims, nlohmann::json::array()},
              {J::kMembers, nlohmann::json::array()}};
  }
  nlohmann::json& members = record[J::kMembers];
  nlohmann::json* own = nullptr;
  for (nlohmann::json& m : members) {
    if (m.value(std::string(J::kSlotPosition), -1) == rules.stageBidSlot) own = &m;
  }
  if (own == nullptr) {
    members.push_back({{J::kSlotPosition, rules.stageBidSlot}, {J::kPlayerMoney, money}});
    own = &members.back();
  }
  (*own)[J::kBids] = list;
  state[J::kPlayerMoney] = money - highest;
  return CampaignJsonReply(state);
}

void OnlineCampaignScript::Install() {
  std::shared_ptr<Shared> shared = shared_;
  server_.SetPrefixHandler(std::string(kPrefix), [shared](const RecordedRequest& request) {
    return shared->Answer(request);
  });
  server_.SetHandler(
      "GET", std::string(kSecondBase) + std::string(P::kByIdQuietPrefix) + std::to_string(slot_),
      [shared](const RecordedRequest&) {
        std::lock_guard lock(shared->mutex);
        return CampaignJsonReply({{P::Json::kSlotDefinition, shared->BasePathLocked()}});
      });
  // The members' profile items (OnlineDataCache::GetById): none chosen.
  server_.SetReply("GET", std::string(P::kRequestWithIntParamPath),
                   CampaignJsonReply(nlohmann::json::array()));
  server_.SetHandler("GET", std::string(kSecondBase) + std::string(P::kListCPath),
                     [shared](const RecordedRequest&) {
                       std::lock_guard lock(shared->mutex);
                       return CampaignJsonReply(nlohmann::json::array({shared->slotEntry}));
                     });
}

std::string OnlineCampaignScript::Relative(const std::string& path) {
  if (path.rfind(kPrefix, 0) != 0) return {};
  std::size_t i = kPrefix.size();
  if (i >= path.size() || !std::isdigit(static_cast<unsigned char>(path[i]))) return {};
  while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i]))) ++i;
  return path.substr(i);
}

bool OnlineCampaignScript::Matches(std::string_view format, std::string_view path, int32_t slot) {
  // The versioned files' path holds no slot.
  const std::string filled =
      format == OC::kByTextAndIdPath ? std::string(format) : P::FormatPath(format, slot);
  const auto want = Segments(filled);
  const auto got = Segments(path);
  if (want.size() != got.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != "{}" && want[i] != got[i]) return false;
  }
  return true;
}

ScriptedReply OnlineCampaignScript::Shared::Answer(const RecordedRequest& request) {
  const std::string rel = Relative(request.path);
  std::lock_guard lock(mutex);
  if (pendingMoves > 0) {
    --pendingMoves;
    ++generation;
    return ScriptedReply::Status(491, "{}");
  }
  if (request.method == "POST") {
    if (std::optional<ScriptedReply> acted = Act(rel, request.body)) return *acted;
    if (advance && Matches(OC::kLevelResultPath, rel, slot) && postReply.status == 200) {
      SetLevelMemberLocked(advance->userId, advance->round, advance->mark, 0);
      advance.reset();
    }
    return postReply;
  }
  if (Matches(OC::kStageBidsPath, rel, slot)) {
    const auto segments = Segments(rel);
    const auto it = stageBids.find(std::atoi(std::string(segments.back()).c_str()));
    return it == stageBids.end() ? CampaignNotFound() : CampaignJsonReply(it->second);
  }
  if (Matches(OC::kCardGamePath, rel, slot)) {
    return cardGame.is_null() ? CampaignNotFound() : CampaignJsonReply(cardGame);
  }
  if (Matches(OC::kSlotRecordsPath, rel, slot)) {
    return slotRecord.is_null() ? CampaignNotFound() : CampaignJsonReply(slotRecord);
  }
  if (Matches(OC::kLevelStatePath, rel, slot))
    return CampaignJsonReply(levelState).Delay(levelStateDelay);
  if (Matches(OC::kStatePath, rel, slot)) return CampaignJsonReply(state).Delay(stateDelay);
  if (Matches(OC::kLevelEntryPath, rel, slot)) {
    return levelEntry.is_null() ? CampaignNotFound() : CampaignJsonReply(levelEntry);
  }
  if (Matches(OC::kLevelRecordPath, rel, slot)) {
    const auto segments = Segments(rel);
    const std::string level(segments.back());
    const auto it = levelRecords.find(std::atoi(level.c_str()));
    return it == levelRecords.end() ? CampaignNotFound() : CampaignJsonReply(it->second);
  }
  if (Matches(OC::kByTextAndIdPath, rel, slot)) {
    const auto segments = Segments(rel);
    const std::string name(segments[segments.size() - 2]);
    const int32_t version = std::atoi(std::string(segments.back()).c_str());
    const auto it = campaignFiles.find({name, version});
    return it == campaignFiles.end() ? CampaignNotFound()
                                     : CampaignJsonReply({{P::Json::kText, it->second}});
  }
  return CampaignNotFound();
}

std::vector<RecordedRequest> OnlineCampaignScript::Requests(std::string_view pathFormat) const {
  std::vector<RecordedRequest> out;
  for (RecordedRequest& r : server_.Requests()) {
    const std::string rel = Relative(r.path);
    if (!rel.empty() && Matches(pathFormat, rel, slot_)) out.push_back(std::move(r));
  }
  return out;
}

std::vector<RecordedRequest> OnlineCampaignScript::Posts(std::string_view pathFormat) const {
  std::vector<RecordedRequest> out;
  for (RecordedRequest& r : Requests(pathFormat)) {
    if (r.method == "POST") out.push_back(std::move(r));
  }
  return out;
}

}  // namespace testing_support
