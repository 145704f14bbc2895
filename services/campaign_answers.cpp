/*
 * Answers an account's online campaign requests from the store's records and the campaign
 * definition read from disk. Answer splits the path, finds the campaign and the account's seat in
 * it, and passes both to a handler. A campaign begins with invitations (Create, AnswerInvite) and
 * then moves through rounds as results are posted, while the shop, loans, bids and card game
 * change a member's money in between. Handlers work on records read before the change, write
 * through the store, and mostly read again before they reply. Levels, bid entries and round values
 * are generated from the campaign's id, so its members agree on them without their being stored.
 */
#include "services/campaign_answers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "frontend/app/online_service_protocol.h"
#include "services/password_hash.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/campaign/campaign_level.h"
#include "simulation/campaign/level_map_generator.h"
#include "simulation/campaign/opponent_planner.h"

namespace services {
namespace {

using Json = nlohmann::json;
using P = frontend::OnlineServiceProtocol;
using J = frontend::OnlineServiceProtocol::CampaignJson;
using L = frontend::OnlineServiceProtocol::Json::Lists;
using G = frontend::OnlineServiceProtocol::CardGameJson;

// One mebibyte, 1,048,576 bytes, is the limit given to the reader of the definition file.
constexpr std::size_t kMaxCampaignFileBytes = 1 << 20;
constexpr int64_t kCampaignTicksPerSecond = 10'000'000;
constexpr int64_t kCampaignEpochTicks = 621'355'968'000'000'000;
// The campaign row's own members (the menus' OnlineEntryJson): the base path, the round the
// player is in (its title: counted, so shown as it is) and the campaign's number of rounds, the
// participants and their progress.
constexpr const char* kEntryDefinition = "definition";
constexpr const char* kEntryCount = "count";
constexpr const char* kEntryCounted = "counted";
constexpr const char* kEntrySecond = "second";
constexpr const char* kEntryParticipants = "participants";
constexpr const char* kEntryProgress = "progress";

// Turns a protocol name into the std::string that the JSON lists and lookups below use as a key.
std::string JsonKey(std::string_view key) { return std::string(key); }

ServiceReply CampaignReply(const Json& body) { return ServiceReply::Json(200, body.dump()); }
ServiceReply CampaignNotFound() { return ServiceReply::Json(404, R"({"error":"not_found"})"); }
// A 400 with an error key tells of a request that is malformed or not allowed at this moment.
// CampaignNotFound above is for what is not there, or not there for this account.
ServiceReply CampaignRefusal(const char* key) {
  return ServiceReply::Json(400, Json{{"error", key}}.dump());
}

// Holds the value at the nearest limit instead of cutting its bits: 3,000,000,000 becomes
// 2,147,483,647, where a plain cast would give a negative number.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The path's segments ("/a/b" -> {"a", "b"}).
std::vector<std::string_view> PathSegments(std::string_view path) {
  // Slashes are skipped one at a time, so "/a//b/" also gives {"a", "b"}. The segments are views
  // into the path, which has to outlive them.
  std::vector<std::string_view> out;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const std::size_t end = path.find('/');
    out.push_back(path.substr(0, end));
    if (end == std::string_view::npos) break;
    path.remove_prefix(end);
  }
  return out;
}

std::optional<int64_t> PathNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "12x", empty text and a value beyond 64 bits all give
  // nullopt. "-5" passes, so callers that need a range test it themselves.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A pack's cards as the game reads them: suit 0..3, rank 0..12.
constexpr int32_t kSuits = 4;
constexpr int32_t kRanks = 13;
// The card game's record as the service keeps it (the member's card_game): the round it was
// dealt for, every card of the game as suit, rank byte pairs, how many of them are turned up,
// and its flags.
constexpr const char* kGameRound = "round";
constexpr const char* kGameDeck = "deck";
constexpr const char* kGameShown = "shown";
constexpr const char* kGameStarted = "started";
constexpr const char* kGameWon = "won";
constexpr const char* kGameLost = "lost";

// `count` different cards of one pack, drawn from the random generator, as suit, rank pairs.
Json DealCards(int32_t count) {
  // A partial shuffle: step i picks from the cards at i and after it and swaps the pick into place
  // i. Cards already dealt lie before i and cannot come again.
  std::vector<int32_t> pack(kSuits * kRanks);
  for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<int32_t>(i);
  Json cards = Json::array();
  // A count above 52 deals the whole pack, and zero or less deals nothing.
  for (int32_t i = 0; i < count && i < kSuits * kRanks; ++i) {
    const std::string hex = RandomHex(4);
    const uint32_t draw = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    const std::size_t left = pack.size() - static_cast<std::size_t>(i);
    // At i = 3 there are 49 cards left, so a draw of 100 gives 3 + 100 % 49 = 5 as the place to
    // swap with.
    const std::size_t pick = static_cast<std::size_t>(i) + draw % left;
    std::swap(pack[static_cast<std::size_t>(i)], pack[pick]);
    // Card 30 is suit 30 / 13 = 2 and rank 30 % 13 = 4.
    cards.push_back(pack[static_cast<std::size_t>(i)] / kRanks);
    cards.push_back(pack[static_cast<std::size_t>(i)] % kRanks);
  }
  return cards;
}

// The first `shown` cards of a kept game's deck.
Json ShownCards(const Json& game) {
  // Reads the game without checks, so it has to be one that KeptGame let through or CardGame has
  // just dealt. Two shown cards are the first four numbers of the deck.
  const Json& deck = game[kGameDeck];
  const std::size_t shown = game[kGameShown].get<std::size_t>();
  Json cards = Json::array();
  for (std::size_t i = 0; i < shown * 2 && i < deck.size(); ++i) cards.push_back(deck[i]);
  return cards;
}

// A kept game of the round, or null when there is none (not dealt, of another round, or not
// well formed).
Json KeptGame(const std::string& text, int32_t round) {
  // The text of a member with no game does not parse as an object and gives null like a damaged
  // one. A game of another round is null too, which is what makes CardGame deal anew in each
  // round.
  const Json game = Json::parse(text, nullptr, false);
  if (!game.is_object() || game.value(kGameRound, -1) != round) return Json();
  // What is tested here lets ShownCards and Guess index the deck directly: whole pairs, integers
  // only, and a shown count from 1 to the number of cards. JSON reads a negative count as signed,
  // so the unsigned test turns it away.
  const auto deck = game.find(kGameDeck);
  const auto shown = game.find(kGameShown);
  if (deck == game.end() || !deck->is_array() || deck->size() % 2 != 0 ||
      !std::all_of(deck->begin(), deck->end(),
                   [](const Json& card) { return card.is_number_integer(); }) ||
      shown == game.end() || !shown->is_number_unsigned() || shown->get<std::size_t>() < 1 ||
      shown->get<std::size_t>() * 2 > deck->size()) {
    return Json();
  }
  return game;
}

// The ids of the shop items the member bought.
Json OwnedIds(const CampaignMember& member) {
  // A list that does not read counts as nothing owned.
  Json owned = Json::parse(member.owned, nullptr, false);
  return owned.is_array() ? owned : Json::array();
}

// The member of the campaign the account is; null when it is none.
const CampaignMember* SeatOf(const CampaignRecord& campaign, int64_t account) {
  // The pointer returned points into the given record, so the record has to stay alive while it is
  // used. That is why the callers keep the campaign in a local variable beside it.
  for (const CampaignMember& m : campaign.members) {
    if (m.accountId == account) return &m;
  }
  return nullptr;
}

}  // namespace

// Gives nullopt when the file cannot be read within the limit, is no JSON object, has no
// "LevelConfig", or is rejected by the game's own reader. The service then runs without a campaign
// definition.
std::optional<CampaignDefinitionFiles> CampaignDefinitionFiles::Read(
    const std::filesystem::path& dataRoot) {
  const auto text =
      base::ReadTextFileLimited(dataRoot / "campaigns" / "short.json", kMaxCampaignFileBytes);
  if (!text) return std::nullopt;
  Json definition = Json::parse(*text, nullptr, false);
  if (!definition.is_object() || !definition.contains("LevelConfig")) return std::nullopt;
  CampaignDefinitionFiles files;
  try {
    // Read as the game reads it: its rounds and start money are the game's.
    const simulation::CampaignDefinition read = simulation::ReadCampaignDefinitionJson(*text);
    files.name = read.Name;
    files.startMoney = read.StartMoney;
    files.rounds = read.RoundCount();
    // At least one seat, since State multiplies by this number to lay out the entries of each
    // round.
    files.seats = std::max<int32_t>(1, static_cast<int32_t>(read.ParticipantTemplates.size()));
    // Shared and const, so copies of these files refer to one definition that nobody changes.
    files.definition = std::make_shared<const simulation::CampaignDefinition>(read);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The definition goes whole (the account screen's lists read it alone); the campaign itself
  // takes its level configuration from the campaign's own file.
  files.configText = definition["LevelConfig"].dump();
  // Both texts are dumps of the parsed JSON, so spacing and the order of keys can differ from the
  // file on disk.
  files.definitionText = definition.dump();
  return files;
}

// The store is held by reference and has to outlive this object. The files may be absent, and the
// handlers that need them test for it.
CampaignAnswers::CampaignAnswers(ServiceStore& store, std::optional<CampaignDefinitionFiles> files)
    : store_(store), files_(std::move(files)) {}

// Returns nullopt for a path that is not one of these, which leaves it to the caller, and a 404
// for one that is but names nothing this account may see.
std::optional<ServiceReply> CampaignAnswers::Answer(const ServiceRequest& r, int64_t account) {
  const std::vector<std::string_view> s = PathSegments(r.path);
  const bool get = r.method == "GET";
  const bool post = r.method == "POST";
  if (s.empty()) return std::nullopt;
  // The members' names and profile items (none chosen here).
  if (get && r.path == P::kRequestWithIntParamPath) return CampaignReply(Json::array());
  if (get && s.size() == 3 && s[0] == "users" && s[2] == "record") {
    const std::optional<int64_t> id = PathNumber(s[1]);
    const std::optional<std::string> name = id ? store_.OnlineName(*id) : std::nullopt;
    return name ? CampaignReply({{JsonKey(P::Json::kName), *name}}) : CampaignNotFound();
  }
  // The account screen's limit notice: none.
  if (get && s.size() == 3 && s[0] == "users" && s[2] == "c") return CampaignReply(Json::object());
  // The account screen's lists: the invitations, the notices, and the player's campaigns.
  if (r.path == P::kPathW || r.path == P::kPathW2) {
    // Both paths take the post that creates a campaign; only the first can also be read, as the
    // list of requests.
    if (post) return Create(r, account);
    if (get && r.path == P::kPathW) return Requests(account);
    return CampaignNotFound();
  }
  // An invitation's answers: /games/{id}/b1 ... b4.
  if (post && s.size() == 3 && s[0] == "games" && s[2].size() == 2 && s[2][0] == 'b' &&
      s[2][1] >= '1' && s[2][1] <= '4') {
    // The test above allows '1' to '4' only, so "b3" gives the answer 3, and the number that
    // AnswerInvite switches on is within 1 to 4.
    const std::optional<int64_t> id = PathNumber(s[1]);
    return id ? AnswerInvite(*id, account, s[2][1] - '0') : CampaignNotFound();
  }
  if (get && r.path == P::kListB2Path) return Notices(account);
  if (get && r.path == P::kListCPath) return List(account);
  if (get && r.path == P::kIntParamCPath) return StartRecord(account);
  if (get && s.size() == 3 && s[0] == "files") {
    const std::optional<int64_t> version = PathNumber(s[2]);
    return version ? File(std::string(s[1]), *version) : CampaignNotFound();
  }
  // Serves the same two files as the "files" path above, with the same version check in File.
  if (get && s.size() == 3 && s[0] == "campaign-files") {
    const std::optional<int64_t> version = PathNumber(s[2]);
    return version ? File(std::string(s[1]), *version) : CampaignNotFound();
  }
  // A campaign row's settings (its tooltip): /items/{name}/{id}.
  const bool settingsPath = get && s.size() == 3 && s[0] == "items";
  // The campaign's id is the third segment here, not the second as in the paths below, so this
  // branch does its own lookup. The name between them is not read.
  if (settingsPath) {
    const std::optional<int64_t> id = PathNumber(s[2]);
    const std::optional<CampaignRecord> campaign = id ? StartedCampaign(*id) : std::nullopt;
    const CampaignMember* me = campaign ? SeatOf(*campaign, account) : nullptr;
    if (me == nullptr) return CampaignNotFound();
    return CampaignReply({{JsonKey(L::kStartMoney), ToInt32(StartMoney(*campaign))}});
  }
  // The card game's guess of lower names no campaign.
  if (post && s.size() == 2 && s[0] == "campaigns" && s[1] == "list") return GuessLower(account);
  // From here on an unknown first segment gives nullopt, while what follows a known one ends in a
  // reply.
  const bool slotPath = s.size() == 2 && s[0] == "slots";
  const bool campaignPath = s.size() >= 2 && s[0] == "campaigns";
  if (!slotPath && !campaignPath) return std::nullopt;
  // "list" is no number and would end in a 404 here, which is why the guess of lower is matched
  // before this line.
  const std::optional<int64_t> id = PathNumber(s[1]);
  // Only a member sees a campaign, once it has started: any other id is as good as none.
  const std::optional<CampaignRecord> campaign = id ? StartedCampaign(*id) : std::nullopt;
  // Points into the campaign above, which lives until the handler has returned.
  const CampaignMember* me = campaign ? SeatOf(*campaign, account) : nullptr;
  if (me == nullptr) return CampaignNotFound();
  if (slotPath)
    return get ? CampaignReply({{JsonKey(P::Json::kSlotDefinition), baseUrl_}})
               : CampaignNotFound();
  if (get && s.size() == 2) return State(*campaign, *me);
  const std::string_view what = s[2];
  if (get && s.size() == 3 && what == "level-state") return LevelState(*campaign);
  if (get && s.size() == 3 && what == "level-entry") return LevelEntry(*campaign, *me);
  if (get && s.size() == 4 && what == "levels") {
    const std::optional<int64_t> level = PathNumber(s[3]);
    return level ? LevelRecord(*campaign, *me, *level) : CampaignNotFound();
  }
  if (post && s.size() == 3 && what == "results") return PostResult(r, *campaign, *me);
  if (post && s.size() == 5 && what == "loans" && (s[3] == "take" || s[3] == "repay")) {
    // The path carries a positive count, and its verb gives the sign: "take/3" is passed to Loan
    // as 3 and "repay/3" as -3. Zero, negative and too large counts stop here.
    const std::optional<int64_t> units = PathNumber(s[4]);
    if (!units || *units <= 0 || *units > kMaxLoanUnits)
      return CampaignRefusal("error.bad_request");
    return Loan(*campaign, *me, s[3] == "take" ? *units : -*units);
  }
  // Null when no definition was read. Both shop branches then answer error.bad_request.
  const simulation::CampaignDefinition* definition =
      files_ && files_->definition ? files_->definition.get() : nullptr;
  if (post && s.size() == 3 && what == "upgrades") {
    // The body is a bare JSON string, quotes included, not an object.
    const Json id = Json::parse(r.body, nullptr, false);
    if (!id.is_string() || definition == nullptr) return CampaignRefusal("error.bad_request");
    const auto& shop = definition->ShopItems;
    const auto item = std::find_if(shop.begin(), shop.end(), [&id](const simulation::ShopItem& i) {
      return i.Id == id.get_ref<const std::string&>();
    });
    // An id that is not in the shop is passed as null, and Buy turns that into error.unknown_item.
    return Buy(*campaign, *me, item == shop.end() ? nullptr : &*item);
  }
  if (post && s.size() == 4 && what == "round-items") {
    // Here the item is named by its position in ShopItems, not by its id, so the order of the
    // definition's shop list is part of the protocol.
    const std::optional<int64_t> index = PathNumber(s[3]);
    if (!index || definition == nullptr) return CampaignRefusal("error.bad_request");
    const auto& shop = definition->ShopItems;
    // Both ends are tested because PathNumber lets a negative index through.
    const bool known = *index >= 0 && *index < static_cast<int64_t>(shop.size());
    return Buy(*campaign, *me, known ? &shop[static_cast<std::size_t>(*index)] : nullptr);
  }
  // Nothing in an online campaign gives a member units to sell.
  if (post && s.size() == 4 && what == "units" && s[3] == "sell") {
    return CampaignRefusal("error.refused");
  }
  // Changes nothing: a member still playing just gets its state back.
  if (post && s.size() == 3 && what == "slot-data") {
    return Playing(*me) ? State(*campaign, *me) : CampaignRefusal("error.refused");
  }
  if (post && s.size() == 4 && what == "slot-data" && s[3] == "arg") {
    return RoundPayment(r, *campaign, *me);
  }
  if (get && s.size() == 3 && what == "card-game") return CardGame(*campaign, *me);
  if (post && s.size() == 3 && what == "start-entries") return StageBids(r, *campaign, *me);
  if (get && s.size() == 4 && what == "stage-bids") {
    const std::optional<int64_t> round = PathNumber(s[3]);
    return round ? StageBidRecord(*campaign, *round) : CampaignNotFound();
  }
  // The guess of higher comes with the campaign's id. The guess of lower is matched above without
  // one, and GuessLower looks for its campaign.
  if (post && s.size() == 3 && what == "slot-list") return Guess(*campaign, *me, true);
  return CampaignNotFound();
}

// A true result also means that the definition is there, so the handlers may use
// files_->definition without another test once this has passed.
bool CampaignAnswers::Playing(const CampaignMember& me) const {
  return files_ && files_->definition && me.finished == 0 && me.round <= files_->rounds;
}

// The records a handler was given are from before its write. The campaign is read again here so
// that the reply shows what the store now holds.
ServiceReply CampaignAnswers::StateOf(int64_t campaignId, int64_t account) {
  const std::optional<CampaignRecord> now = store_.Campaign(campaignId);
  const CampaignMember* updated = now ? SeatOf(*now, account) : nullptr;
  return updated ? State(*now, *updated) : CampaignNotFound();
}

ServiceReply CampaignAnswers::Buy(const CampaignRecord& campaign, const CampaignMember& me,
                                  const simulation::ShopItem* item) {
  if (item == nullptr) return CampaignRefusal("error.unknown_item");
  // The owned list is rebuilt from its string members. One that does not read starts empty, and
  // members of another type are dropped when it is written back.
  Json owned = Json::parse(me.owned, nullptr, false);
  if (!owned.is_array()) owned = Json::array();
  std::vector<std::string> ids;
  for (const Json& id : owned) {
    if (id.is_string()) ids.push_back(id.get<std::string>());
  }
  // The item has to be available for what the member owns and the round it is in, and the money
  // has to cover the price; a price equal to the money is allowed.
  if (!Playing(me) || !simulation::OpponentPlanner::IsAvailable(*item, ids, me.round) ||
      me.money < item->Price) {
    return CampaignRefusal("error.refused");
  }
  ids.push_back(item->Id);
  // The lowered money and the longer list go to the store in one call. With 500 and a price of 120
  // the member keeps 380.
  store_.SetCampaignOwned(campaign.id, me.accountId, me.money - item->Price, Json(ids).dump());
  return StateOf(campaign.id, me.accountId);
}

ServiceReply CampaignAnswers::RoundPayment(const ServiceRequest& r, const CampaignRecord& campaign,
                                           const CampaignMember& me) {
  const Json amount = Json::parse(r.body, nullptr, false);
  if (!amount.is_number_integer()) return CampaignRefusal("error.bad_request");
  const int64_t paid = amount.get<int64_t>();
  // What the loans of the round will take back is not the member's to pay with.
  const int64_t spare =
      me.money - static_cast<int64_t>(me.loanUnits) *
                     (files_ && files_->definition ? files_->definition->LoanUnitAmount : 0);
  // With 1000 in money and 2 loan units of 300 each, 400 is spare: a payment of 400 passes and one
  // of 401 is refused.
  if (!Playing(me) || paid <= 0 || paid > spare) return CampaignRefusal("error.refused");
  // Only the money changes; the loan units are passed back as they were because the call sets
  // both.
  store_.SetCampaignPurse(campaign.id, me.accountId, me.money - paid, me.loanUnits);
  return StateOf(campaign.id, me.accountId);
}

// Takes one list of bids for each member and round. Everything is checked before the first write,
// so a refused list leaves the purse and the stored bids unchanged.
ServiceReply CampaignAnswers::StageBids(const ServiceRequest& r, const CampaignRecord& campaign,
                                        const CampaignMember& me) {
  if (!Playing(me)) return CampaignRefusal("error.refused");
  // The definition can be used directly because Playing has just proved it present.
  const simulation::CampaignDefinition& d = *files_->definition;
  // Only a round before one of a stage has an auction (the game's own rule).
  const int32_t stage = d.GetStageIndexOfRound(me.round);
  // The round must lie in a stage, and a next round must exist and lie in one too. The last round
  // therefore has no auction.
  if (me.round >= files_->rounds || d.GetStageIndexOfRound(me.round + 1) < 0 || stage < 0) {
    return CampaignRefusal("error.refused");
  }
  const Json list = Json::parse(r.body, nullptr, false);
  if (!list.is_array() || list.empty() || list.size() > kMaxBids) {
    return CampaignRefusal("error.bad_request");
  }
  for (const CampaignBids& sent : store_.CampaignBidsOf(campaign.id, me.round)) {
    // The comparison is of JSON values and not of text, so spacing or the order of an object's
    // keys does not make a repeated list look like another one.
    if (sent.accountId != me.accountId) continue;
    // The same list again is the one taken (its reply was lost); another one is not.
    if (Json::parse(sent.bids, nullptr, false) == list) return State(campaign, me);
    return CampaignRefusal("error.bids_taken");
  }
  std::vector<simulation::CampaignLevel> entries;
  // The entries are generated anew from the campaign's id, so the index in a bid means the same
  // entry for each member. A generator that throws ends in a refusal and not in a failed request.
  try {
    entries =
        d.GetLevelGenerator().Generate(static_cast<uint64_t>(static_cast<uint32_t>(campaign.id)));
  } catch (const std::exception&) {
    return CampaignRefusal("error.refused");
  }
  // As in RoundPayment, the amount borrowed this round cannot be bid.
  const int64_t spare = me.money - static_cast<int64_t>(me.loanUnits) * d.LoanUnitAmount;
  std::vector<int64_t> seen;
  int64_t highest = 0;
  for (const Json& bid : list) {
    // Gives nullopt alike for a bid that is no object, a missing member and one that is not a
    // whole number, so a single test below covers them.
    const auto field = [&bid](std::string_view key) -> std::optional<int64_t> {
      if (!bid.is_object()) return std::nullopt;
      const auto found = bid.find(JsonKey(key));
      if (found == bid.end() || !found->is_number_integer()) return std::nullopt;
      return found->get<int64_t>();
    };
    const std::optional<int64_t> entry = field(J::kEntryId);
    const std::optional<int64_t> value = field(J::kValue);
    const std::optional<int64_t> seat = field(J::kSeat);
    if (!entry || !value || !seat) return CampaignRefusal("error.bad_request");
    // The range is tested first because the entry is then used as an index. It also has to belong
    // to the stage of the member's current round.
    const bool onStage = *entry >= 0 && *entry < static_cast<int64_t>(entries.size()) &&
                         entries[static_cast<std::size_t>(*entry)].StageIndex == stage;
    // A bid runs from 1 to the spare money, and an entry may appear once in a list. Each bid is
    // held against the spare money by itself and not as a sum, because only the highest one is
    // charged.
    if (!onStage || *value < 1 || *value > spare ||
        std::find(seen.begin(), seen.end(), *entry) != seen.end()) {
      return CampaignRefusal("error.refused");
    }
    seen.push_back(*entry);
    highest = std::max(highest, *value);
  }
  // The money stored with the bids is the amount before the charge, and StageBidRecord reports
  // that amount. The slot is the member's own, not the seat named in the bid.
  store_.AddCampaignBids(campaign.id, me.round, {me.accountId, me.slot, me.money, list.dump()});
  // Bids of 200, 350 and 100 from a purse of 1000 leave 650.
  store_.SetCampaignPurse(campaign.id, me.accountId, me.money - highest, me.loanUnits);
  return StateOf(campaign.id, me.accountId);
}

// The range test makes the cast to 32 bits exact.
ServiceReply CampaignAnswers::StageBidRecord(const CampaignRecord& campaign, int64_t round) {
  if (round < 1 || round > std::numeric_limits<int32_t>::max()) return CampaignNotFound();
  const auto r = static_cast<int32_t>(round);
  const std::vector<CampaignBids> lists = store_.CampaignBidsOf(campaign.id, r);
  // Not before every member still in has had its say in the round.
  const bool settled =
      std::all_of(campaign.members.begin(), campaign.members.end(), [&](const CampaignMember& m) {
        // A member that has moved past the round or finished the campaign sends no more bids for
        // it, so waiting for its list would hold the record back for good.
        return m.round > r || m.finished > 0 ||
               std::any_of(lists.begin(), lists.end(),
                           [&m](const CampaignBids& b) { return b.accountId == m.accountId; });
      });
  if (lists.empty() || !settled) return CampaignNotFound();
  Json members = Json::array();
  // The entries that somebody bid on, each listed once however many members wanted it, and sorted
  // below so that the order does not depend on who bid first.
  std::vector<int64_t> claims;
  for (const CampaignBids& b : lists) {
    const Json bids = Json::parse(b.bids, nullptr, false);
    for (const Json& bid : bids) {
      const int64_t entry = bid.value(JsonKey(J::kEntryId), int64_t{-1});
      if (std::find(claims.begin(), claims.end(), entry) == claims.end()) claims.push_back(entry);
    }
    members.push_back({{JsonKey(J::kSlotPosition), b.slot},
                       {JsonKey(J::kPlayerMoney), ToInt32(b.money)},
                       {JsonKey(J::kBids), bids}});
  }
  std::sort(claims.begin(), claims.end());
  return CampaignReply(
      {{JsonKey(J::kRound), r}, {JsonKey(J::kClaims), claims}, {JsonKey(J::kMembers), members}});
}

// Reading the game also deals it: the first request in a round stores a new game, and later ones
// in that round get the same cards. The money is passed on unchanged.
ServiceReply CampaignAnswers::CardGame(const CampaignRecord& campaign, const CampaignMember& me) {
  if (!Playing(me) || files_->definition->GetStageIndexOfRound(me.round) < 0 ||
      files_->definition->CardGameCardCount < 2) {
    return CampaignNotFound();
  }
  Json game = KeptGame(me.cardGame, me.round);
  if (game.is_null()) {
    // One card lies open from the start, since a guess needs a card to compare with. For the same
    // reason the test above asks for at least two cards.
    game = {{kGameRound, me.round}, {kGameDeck, DealCards(files_->definition->CardGameCardCount)},
            {kGameShown, 1},        {kGameStarted, false},
            {kGameWon, false},      {kGameLost, false}};
    store_.SetCampaignCardGame(campaign.id, me.accountId, me.money, game.dump());
  }
  // At least 1 for a kept game as well as a new one, so the index shown - 1 in the reply does not
  // wrap round.
  const std::size_t shown = game[kGameShown].get<std::size_t>();
  return CampaignReply({{JsonKey(G::kCards), ShownCards(game)},
                        {JsonKey(G::kStarted), game.value(kGameStarted, false)},
                        {JsonKey(G::kCurrentIndex), shown - 1},
                        {JsonKey(G::kWon), game.value(kGameWon, false)},
                        {JsonKey(G::kLost), game.value(kGameLost, false)}});
}

// Turns up the next card, judges the guess and settles the money. A right guess leaves the game
// open until the last card; a wrong one ends it.
ServiceReply CampaignAnswers::Guess(const CampaignRecord& campaign, const CampaignMember& me,
                                    bool higher) {
  Json game = Playing(me) ? KeptGame(me.cardGame, me.round) : Json();
  // A null game gives stage -1 and the refusal below, so the definition is used only when Playing
  // has found it present.
  const int32_t stage = game.is_null() ? -1 : files_->definition->GetStageIndexOfRound(me.round);
  if (stage < 0 || game.value(kGameWon, false) || game.value(kGameLost, false)) {
    return CampaignRefusal("error.refused");
  }
  const Json& deck = game[kGameDeck];
  const std::size_t shown = game[kGameShown].get<std::size_t>();
  // Two more numbers have to be in the deck beyond those shown; they are the suit and rank of the
  // next card.
  if (shown * 2 + 2 > deck.size()) return CampaignRefusal("error.refused");
  // A price or reward list shorter than the stage counts as 0 for it.
  const auto stageEntry = [stage](const std::vector<int32_t>& entries) -> int64_t {
    return static_cast<std::size_t>(stage) < entries.size()
               ? entries[static_cast<std::size_t>(stage)]
               : 0;
  };
  // Ranks stand at the odd places: with one card shown, the previous rank is at index 1 and the
  // next at index 3.
  const int32_t previous = deck[shown * 2 - 1].get<int32_t>();
  const int32_t next = deck[shown * 2 + 1].get<int32_t>();
  // Both comparisons are strict, so an equal rank loses whichever way the member guessed.
  const bool right = higher ? next > previous : next < previous;
  // Won when this right guess turns up the last card: ten numbers are five cards, so with four
  // shown 4 + 1 reaches 5.
  const bool won = right && shown + 1 >= deck.size() / 2;
  int64_t money = me.money;
  // The price is taken with the first guess and not with the deal, so a member that only looks at
  // the game pays nothing. The started flag keeps later guesses from paying again.
  if (!game.value(kGameStarted, false)) money -= stageEntry(files_->definition->CardGamePrices);
  if (won) money += stageEntry(files_->definition->CardGameRewards);
  money = std::clamp<int64_t>(money, std::numeric_limits<int32_t>::min(),
                              std::numeric_limits<int32_t>::max());
  // The card counts as shown after a wrong guess too, so the reply includes the card that lost the
  // game.
  game[kGameShown] = shown + 1;
  game[kGameStarted] = true;
  game[kGameLost] = !right;
  game[kGameWon] = won;
  // The money and the game are stored in one call, so the charge and the started flag that records
  // it go together.
  store_.SetCampaignCardGame(campaign.id, me.accountId, money, game.dump());
  return CampaignReply({{JsonKey(G::kCards), ShownCards(game)},
                        {JsonKey(G::kLost), !right},
                        {JsonKey(G::kWon), won}});
}

ServiceReply CampaignAnswers::GuessLower(int64_t account) {
  const std::vector<int64_t> ids = store_.CampaignsOf(account);
  // Goes through the member's campaigns from the last to the first, and the first one with an open
  // game in its current round takes the guess. Games that are won or lost are passed over.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const std::optional<CampaignRecord> campaign = StartedCampaign(*it);
    const CampaignMember* me = campaign ? SeatOf(*campaign, account) : nullptr;
    if (me == nullptr || !Playing(*me)) continue;
    const Json game = KeptGame(me->cardGame, me->round);
    if (game.is_null() || game.value(kGameWon, false) || game.value(kGameLost, false)) continue;
    return Guess(*campaign, *me, false);
  }
  return CampaignRefusal("error.refused");
}

ServiceReply CampaignAnswers::Loan(const CampaignRecord& campaign, const CampaignMember& me,
                                   int64_t units) {
  // The same conditions as Playing: a definition, no finish and a round within the campaign.
  if (!files_ || !files_->definition || me.finished > 0 || me.round > files_->rounds) {
    return CampaignRefusal("error.refused");
  }
  // The units are negative for a repayment. With a unit of 500, a member with 200 in money and 1
  // loan who repays it would have 0 loans and -300 in money, and is refused below.
  const int64_t loans = me.loanUnits + units;
  const int64_t money = me.money + units * files_->definition->LoanUnitAmount;
  // Only what was taken this round is repaid, from money the member has; the money stays
  // within what the game's records hold.
  if (loans < 0 || loans > kMaxLoanUnits || money < 0 ||
      money > std::numeric_limits<int32_t>::max()) {
    return CampaignRefusal("error.refused");
  }
  // Loans and money are set together, so the amount owed and the amount received stay in step.
  store_.SetCampaignPurse(campaign.id, me.accountId, money, static_cast<int32_t>(loans));
  const std::optional<CampaignRecord> now = store_.Campaign(campaign.id);
  const CampaignMember* updated = now ? SeatOf(*now, me.accountId) : nullptr;
  return updated ? State(*now, *updated) : CampaignNotFound();
}

ServiceReply CampaignAnswers::Create(const ServiceRequest& r, int64_t account) {
  // Without the definition there are no rounds or start money to build a campaign on, so this is a
  // 503 and not a fault of the request.
  if (!files_) return ServiceReply::Json(503, R"({"error":"error.no_campaigns"})");
  const Json body = Json::parse(r.body, nullptr, false);
  if (!body.is_object()) return CampaignRefusal("error.bad_request");
  const auto list = body.find(JsonKey(P::Json::Setup::kParticipants));
  if (list == body.end() || !list->is_array()) return CampaignRefusal("error.bad_request");
  std::vector<int64_t> members;
  for (const Json& id : *list) {
    if (!id.is_number_integer()) return CampaignRefusal("error.bad_request");
    const int64_t value = id.get<int64_t>();
    // An account listed twice is refused with the same key as one that has no online name.
    if (std::find(members.begin(), members.end(), value) != members.end() ||
        !store_.OnlineName(value)) {
      return CampaignRefusal("error.unknown_participant");
    }
    members.push_back(value);
  }
  // The limits count the maker too, who has to be in the list. This also means that the erase
  // below finds an element to remove.
  if (members.size() < kMinMembers || members.size() > kMaxMembers ||
      std::find(members.begin(), members.end(), account) == members.end()) {
    return CampaignRefusal("error.participants");
  }
  // The maker is seated; the others are asked. A start money of the set-up's own replaces the
  // campaign's.
  members.erase(std::find(members.begin(), members.end(), account));
  // The whole request body is kept as the campaign's settings, from which StartMoney and
  // RequestRecord read later. The temporary record exists only to let StartMoney read the same
  // body before there is a campaign.
  const int64_t id = store_.CreateCampaign(
      body.dump(), StartMoney(CampaignRecord{0, body.dump(), 0, {}, {}}), {account}, members);
  return CampaignReply({{JsonKey(J::kId), id}});
}

int64_t CampaignAnswers::StartMoney(const CampaignRecord& campaign) const {
  const Json settings = Json::parse(campaign.settings, nullptr, false);
  if (settings.is_object()) {
    const auto money = settings.find(JsonKey(P::Json::Setup::kStartMoney));
    // Zero, a negative number or another type counts as not set, and the definition's start money
    // is used. A very large one is held at the 32-bit limit.
    if (money != settings.end() && money->is_number_integer() && money->get<int64_t>() > 0) {
      return std::min<int64_t>(money->get<int64_t>(), std::numeric_limits<int32_t>::max());
    }
  }
  return files_ ? files_->startMoney : 0;
}

ServiceReply CampaignAnswers::List(int64_t account) {
  Json list = Json::array();
  for (const int64_t id : store_.CampaignsOf(account)) {
    const std::optional<CampaignRecord> campaign = StartedCampaign(id);
    // Campaigns that still wait for answers are left out here; Requests lists those.
    if (!campaign || !files_) continue;
    const CampaignMember* me = SeatOf(*campaign, account);
    Json memberIds = Json::array();
    Json members = Json::array();
    Json participants = Json::array();
    for (const CampaignMember& m : campaign->members) {
      memberIds.push_back(m.accountId);
      // A member in round 4 has played 3.
      const int32_t played = std::max(0, m.round - 1);
      members.push_back({{JsonKey(L::kUserId), m.accountId},
                         {JsonKey(L::kFirst), played},
                         {JsonKey(L::kSecond), 0},
                         {JsonKey(L::kThird), m.finished}});
      participants.push_back({{JsonKey(L::kUserId), m.accountId},
                              {JsonKey(L::kName), MemberName(m.accountId)},
                              {JsonKey(L::kFinished), m.finished > 0},
                              {kEntryProgress, Json::array({0, played, 0, m.finished, 0})}});
    }
    const int32_t round = me ? me->round : 1;
    // The creation time is turned from seconds into ticks and moved to the other epoch: a
    // createdAt of 2 gives kCampaignEpochTicks plus 20,000,000.
    list.push_back(
        {{JsonKey(J::kId), id},
         {JsonKey(L::kName), files_->name},
         {JsonKey(J::kMapKey), files_->name},
         {JsonKey(L::kTime), kCampaignEpochTicks + campaign->createdAt * kCampaignTicksPerSecond},
         {JsonKey(J::kDefinitionFile), CampaignDefinitionFiles::kDefinitionFile},
         {JsonKey(J::kDefinitionVersion), CampaignDefinitionFiles::kVersion},
         {JsonKey(J::kConfigFile), CampaignDefinitionFiles::kConfigFile},
         {JsonKey(J::kConfigVersion), CampaignDefinitionFiles::kVersion},
         {JsonKey(J::kMemberIds), memberIds},
         {JsonKey(L::kRound), round},
         {JsonKey(L::kFinished), me && me->finished > 0},
         {JsonKey(L::kMembers), members},
         {kEntryDefinition, baseUrl_},
         {kEntryCount, round},
         {kEntryCounted, true},
         {kEntrySecond, files_->rounds},
         {kEntryParticipants, participants}});
  }
  return CampaignReply(list);
}

// The gate for the paths of a running campaign: one that does not exist and one that has not
// started look the same to the caller.
std::optional<CampaignRecord> CampaignAnswers::StartedCampaign(int64_t id) {
  std::optional<CampaignRecord> campaign = store_.Campaign(id);
  if (!campaign || !Started(*campaign)) return std::nullopt;
  return campaign;
}

// Nothing stores that a campaign has started; it follows from the records. It has started once no
// invitation is pending and enough members are seated, so the last answer is what starts it.
bool CampaignAnswers::Started(const CampaignRecord& campaign) {
  const bool asking =
      std::any_of(campaign.invites.begin(), campaign.invites.end(),
                  [](const CampaignInvite& i) { return i.answer == InviteAnswer::kPending; });
  return !asking && campaign.members.size() >= kMinMembers;
}

// Counts those seated and those who may still accept; when even all of them are too few, the
// campaign cannot start. If the minimum were 2, a maker whose only guest declined would count 1 +
// 0 and the campaign would be over.
bool CampaignAnswers::Ended(const CampaignRecord& campaign) {
  const auto asked =
      std::count_if(campaign.invites.begin(), campaign.invites.end(),
                    [](const CampaignInvite& i) { return i.answer == InviteAnswer::kPending; });
  return campaign.members.size() + static_cast<std::size_t>(asked) < kMinMembers;
}

Json CampaignAnswers::RequestRecord(const CampaignRecord& campaign) {
  Json participants = Json::array();
  const auto add = [&](int64_t account, bool accepted, bool declined) {
    participants.push_back({{JsonKey(L::kUserId), account},
                            {JsonKey(L::kName), MemberName(account)},
                            {JsonKey(L::kMarkA), accepted},
                            {JsonKey(L::kMarkB), declined}});
  };
  for (const CampaignMember& m : campaign.members) add(m.accountId, true, false);
  for (const CampaignInvite& i : campaign.invites) {
    // Those who accepted are taken to be among the members listed above, so adding them here would
    // show them twice. What is left is pending, with both marks false, or declined.
    if (i.answer != InviteAnswer::kAccepted) {
      add(i.accountId, false, i.answer == InviteAnswer::kDeclined);
    }
  }
  const Json settings = Json::parse(campaign.settings, nullptr, false);
  // Stays 0 when the settings name no limit, and a negative one is raised to 0.
  int64_t timeLimit = 0;
  if (settings.is_object()) {
    const auto limit = settings.find(JsonKey(P::Json::Setup::kTimeLimit));
    if (limit != settings.end() && limit->is_number_integer()) {
      timeLimit =
          std::clamp<int64_t>(limit->get<int64_t>(), 0, std::numeric_limits<int32_t>::max());
    }
  }
  return {{JsonKey(L::kId), campaign.id},
          {JsonKey(L::kParticipants), participants},
          {JsonKey(L::kStartMoney), ToInt32(StartMoney(campaign))},
          {JsonKey(L::kLength), files_ ? files_->rounds : 0},
          {JsonKey(L::kTime), timeLimit}};
}

ServiceReply CampaignAnswers::Notices(int64_t account) {
  Json list = Json::array();
  for (const ServiceStore::Notice& notice : store_.NoticesOf(account)) {
    Json record = Json::parse(notice.body, nullptr, false);
    if (!record.is_object()) continue;  // kept as given: one that does not read is left out
    // The store's id is set last and replaces an id the notice's own text may carry, so the client
    // sees the one the store knows.
    record[JsonKey(L::kId)] = notice.id;
    list.push_back(std::move(record));
  }
  return CampaignReply(list);
}

ServiceReply CampaignAnswers::Requests(int64_t account) {
  // First the invitations the player has not answered, then the campaigns the player is in that
  // wait for the others.
  Json asked = Json::array();
  for (const int64_t id : store_.CampaignsInviting(account)) {
    const std::optional<CampaignRecord> campaign = store_.Campaign(id);
    // A request that can no longer start is hidden, in step with AnswerInvite, which answers 404
    // for it.
    if (campaign && !Ended(*campaign)) asked.push_back(RequestRecord(*campaign));
  }
  Json waiting = Json::array();
  for (const int64_t id : store_.CampaignsOf(account)) {
    const std::optional<CampaignRecord> campaign = store_.Campaign(id);
    if (campaign && !Started(*campaign) && !Ended(*campaign))
      waiting.push_back(RequestRecord(*campaign));
  }
  return CampaignReply({{JsonKey(L::kFirstList), asked}, {JsonKey(L::kSecondList), waiting}});
}

// The replies 1 and 2 belong to an account with a pending invitation, 3 and 4 to one already
// seated. A change is allowed only before the start.
ServiceReply CampaignAnswers::AnswerInvite(int64_t id, int64_t account, int answer) {
  const std::optional<CampaignRecord> campaign = store_.Campaign(id);
  // One that can no longer start is gone for all who were in it.
  if (!campaign || Ended(*campaign)) return CampaignNotFound();
  const auto invite =
      std::find_if(campaign->invites.begin(), campaign->invites.end(),
                   [account](const CampaignInvite& i) { return i.accountId == account; });
  const bool member = SeatOf(*campaign, account) != nullptr;
  // Only those asked, or seated, see the request: any other id is as good as none.
  if (invite == campaign->invites.end() && !member) return CampaignNotFound();
  // The end test comes first because a seated account may have no invitation to read.
  const bool asked = invite != campaign->invites.end() && invite->answer == InviteAnswer::kPending;
  const bool open = !Started(*campaign);
  switch (answer) {
    case 1:  // accept
    case 2:  // decline
      if (!asked || !open) return CampaignRefusal("error.refused");
      // The start money goes along with the answer, so that it is at hand when the account takes a
      // seat.
      store_.AnswerCampaignInvite(id, account,
                                  answer == 1 ? InviteAnswer::kAccepted : InviteAnswer::kDeclined,
                                  StartMoney(*campaign));
      break;
    case 3:  // start now with those seated
      if (!member || !open || campaign->members.size() < kMinMembers) {
        return CampaignRefusal("error.refused");
      }
      // Pending invitations are what keep Started false once enough are seated, so closing them
      // starts the campaign.
      store_.CloseCampaignInvites(id);
      break;
    default:  // withdraw before the start
      if (!member || !open) return CampaignRefusal("error.refused");
      store_.AnswerCampaignInvite(id, account, InviteAnswer::kDeclined, 0);
      break;
  }
  return CampaignReply({{JsonKey(L::kId), id}});
}

ServiceReply CampaignAnswers::StartRecord(int64_t account) {
  // The account's newest campaign that it still plays.
  const std::vector<int64_t> ids = store_.CampaignsOf(account);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    const std::optional<CampaignRecord> campaign = StartedCampaign(*it);
    const CampaignMember* me = campaign ? SeatOf(*campaign, account) : nullptr;
    if (me == nullptr || me->finished > 0) continue;
    // The slot is the campaign's id, the number that the "slots" and "campaigns" paths are then
    // asked with.
    return CampaignReply({{JsonKey(P::Json::Account::kSlot), *it},
                          {JsonKey(P::Json::Account::kDefinition), baseUrl_},
                          {JsonKey(P::Json::Account::kValue), 0},
                          {JsonKey(P::Json::Account::kEntryIds), Json::array()},
                          {JsonKey(P::Json::Account::kEntryNames), Json::array()}});
  }
  return CampaignNotFound();
}

// Describes the campaign as one member sees it: round, money, loans and owned items are those of
// the asking member. The others appear with their seats and entries, without their money.
ServiceReply CampaignAnswers::State(const CampaignRecord& campaign, const CampaignMember& me) {
  Json members = Json::array();
  // An equal share in whole percent, rounded down: three members get 33 each. The max keeps an
  // empty member list from dividing by zero.
  const int32_t share =
      static_cast<int32_t>(100 / std::max<std::size_t>(1, campaign.members.size()));
  for (const CampaignMember& m : campaign.members) {
    members.push_back({{JsonKey(J::kUserId), m.accountId},
                       {JsonKey(J::kSlotPosition), m.slot},
                       {JsonKey(J::kSeated), true},
                       {JsonKey(J::kShare), share},
                       {JsonKey(J::kName), MemberName(m.accountId)},
                       {JsonKey(J::kRounds), Json::array()}});
  }
  // Each member owns the entry of its seat in the round it plays, and has played those of its
  // seat in the rounds before (released: played and given back). The entries follow the
  // campaign's map, whose seats a round lays out one after another, taken by the members in
  // their order. A round has an entry for each of the map's seats only: a member beyond them
  // (a fourth member on a map of three) owns none and plays the round's level without one,
  // rather than owning another member's entry beside it.
  Json entries = Json::array();
  const int32_t seats = files_ ? files_->seats : 1;
  const auto taken = static_cast<int32_t>(
      std::min(campaign.members.size(), static_cast<std::size_t>(std::max(seats, 0))));
  for (int32_t seat = 0; seat < taken; ++seat) {
    const CampaignMember& m = campaign.members[static_cast<std::size_t>(seat)];
    // A member that has played the last round may stand one beyond it, so the entries stop at the
    // campaign's last round. Without files this is 0 and there are no entries.
    const int32_t last = std::min(m.round, files_ ? files_->rounds : 0);
    for (int32_t round = 1; round <= last; ++round) {
      // With 3 seats, the member in seat 1 owns entry (2 - 1) * 3 + 1 = 4 in round 2. Once that
      // member is in round 3 the same entry is marked released.
      entries.push_back({{JsonKey(J::kOwner), m.slot},
                         {JsonKey(J::kEntryIndex), (round - 1) * seats + seat},
                         {JsonKey(J::kSequence), round},
                         {JsonKey(J::kValue), 0},
                         {JsonKey(J::kReleased), round < m.round}});
    }
  }
  return CampaignReply({{JsonKey(J::kId), campaign.id},
                        {JsonKey(J::kRound), me.round},
                        {JsonKey(J::kMembers), members},
                        {JsonKey(J::kFinalValue), RoundValue(campaign, me)},
                        {JsonKey(J::kOffers), Json::array()},
                        {JsonKey(J::kEntryStates), entries},
                        {JsonKey(J::kPlayerMoney), ToInt32(me.money)},
                        {JsonKey(J::kPlayerLoanUnits), me.loanUnits},
                        {JsonKey(J::kPlayerOwnedIds), OwnedIds(me)},
                        {JsonKey(J::kPlayerItemCounts), Json::array()}});
}

int32_t CampaignAnswers::RoundValue(const CampaignRecord& campaign,
                                    const CampaignMember& me) const {
  // Past the last round nothing is at stake any more: the richer of two decides.
  if (!files_ || !files_->definition || me.round < 1 || me.round > files_->rounds) return 0;
  // The values are generated from the campaign's id on each call, so its members see the same
  // list. A rule that throws, or a list shorter than the round, gives 0.
  try {
    const std::vector<int32_t> values = files_->definition->GetRoundValueRule().Generate(
        static_cast<uint64_t>(static_cast<uint32_t>(campaign.id)));
    const auto index = static_cast<std::size_t>(me.round - 1);
    return index < values.size() ? values[index] : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

ServiceReply CampaignAnswers::LevelState(const CampaignRecord& campaign) {
  // Each member's progress reaches the rounds it has played: its own round is still open to it
  // (the game lets a member play while its marks stand below its round), and every record of
  // the rounds the slowest member has played is booked, so that the game can fetch them all.
  Json members = Json::array();
  for (const CampaignMember& m : campaign.members) {
    // A member in round 3 gets 2 for each of the three marks.
    const int32_t played = m.round - 1;
    members.push_back({{JsonKey(J::kUserId), m.accountId},
                       {JsonKey(J::kSlotPosition), m.slot},
                       {JsonKey(J::kRound), m.round},
                       {JsonKey(J::kMarkA), played},
                       {JsonKey(J::kMarkB), played},
                       {JsonKey(J::kMarkC), played},
                       {JsonKey(J::kFinished), m.finished},
                       {JsonKey(J::kScore), 0}});
  }
  return CampaignReply({{JsonKey(J::kMembers), members}});
}

ServiceReply CampaignAnswers::LevelEntry(const CampaignRecord& campaign, const CampaignMember& me) {
  // The same level for every member of a round: the seed follows the campaign and the round.
  const int64_t seed = campaign.id * 100 + me.round;
  return CampaignReply(
      {{JsonKey(P::Json::Record::kEntry), {{JsonKey(P::Json::Level::kSeed), seed}}},
       {JsonKey(P::Json::Record::kRound), me.round}});
}

ServiceReply CampaignAnswers::LevelRecord(const CampaignRecord& campaign, const CampaignMember& me,
                                          int64_t level) {
  if (level < 1 || level > std::numeric_limits<int32_t>::max()) return CampaignNotFound();
  // The range was tested above, so the cast keeps the number.
  const auto round = static_cast<int32_t>(level);
  // Only a round every member has played is there: the game keeps a record once fetched.
  const bool played = std::all_of(campaign.members.begin(), campaign.members.end(),
                                  [round](const CampaignMember& m) { return m.round > round; });
  if (!played) return CampaignNotFound();
  std::optional<CampaignResult> best;
  for (const CampaignResult& r : store_.CampaignResultsOfRound(campaign.id, round)) {
    if (r.accountId == me.accountId) continue;
    // Looks for the richest of the other members after that round; the asking member's own result
    // is skipped. At equal money the lower slot wins, so the choice does not depend on the order
    // in which results are stored.
    if (!best || r.money > best->money || (r.money == best->money && r.slot < best->slot)) {
      best = r;
    }
  }
  if (!best) return CampaignNotFound();
  return CampaignReply({{JsonKey(J::kLevelNumber), round},
                        {JsonKey(J::kResult),
                         {{JsonKey(J::kRound), best->round},
                          {JsonKey(J::kUserId), best->accountId},
                          {JsonKey(J::kOwner), best->slot},
                          {JsonKey(J::kPlayerMoney), ToInt32(best->money)},
                          {JsonKey(J::kItemId), ""}}}});
}

// Books a played round for one member. The client sends only its profit and its command log;
// account, slot, round and money come from the stored member.
ServiceReply CampaignAnswers::PostResult(const ServiceRequest& r, const CampaignRecord& campaign,
                                         const CampaignMember& me) {
  if (!files_ || me.finished > 0 || me.round > files_->rounds)
    return CampaignRefusal("error.refused");
  const Json body = Json::parse(r.body, nullptr, false);
  if (!body.is_object()) return CampaignRefusal("error.bad_request");
  // The level's profit travels in the upload's level member.
  const auto profit = body.find(JsonKey(J::kLevelNumber));
  const auto commands = body.find(JsonKey(J::kCommands));
  // The tests for a missing member come before those that read it, and the || keeps that order.
  // The log also has a size limit because it is stored whole.
  if (profit == body.end() || !profit->is_number_integer() || commands == body.end() ||
      !commands->is_string() ||
      commands->get_ref<const std::string&>().size() > kMaxCommandsBytes) {
    return CampaignRefusal("error.bad_request");
  }
  CampaignResult result;
  result.accountId = me.accountId;
  result.slot = me.slot;
  result.round = me.round;
  // Clamped before it is added below, so the sum in 64 bits cannot overflow through a huge number
  // from the request.
  result.profit = std::clamp<int64_t>(profit->get<int64_t>(), std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max());
  // The round's loans are charged back with their interest as the member moves on.
  const int64_t repayment =
      me.loanUnits > 0 && files_->definition
          ? files_->definition->GetLoanRepayment(std::span<const simulation::PricedOffer* const>(),
                                                 me.loanUnits)
          : 0;
  // With 1000 in money, a profit of 250 and a repayment of 330 the member goes on with 920.
  result.money =
      std::clamp<int64_t>(me.money + result.profit - repayment, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  result.commands = commands->get<std::string>();
  // A result whose reply was lost comes again after a restart: the same played log (and
  // profit) as the member's last booked result is that one, and is not booked twice. An empty
  // log (a skipped level) says nothing of which level it was, and is booked each time.
  if (const std::optional<CampaignResult> last =
          store_.LastCampaignResultOf(campaign.id, me.accountId);
      last && !result.commands.empty() && last->commands == result.commands &&
      last->profit == result.profit) {
    // The client is told that the result is already booked; neither the money nor the round
    // changes a second time.
    return CampaignRefusal("error.result_taken");
  }
  // Zero means that the member plays on. After the last round it becomes the place in the order of
  // finishing: with two members finished before, this one is third and gets 3.
  int32_t finished = 0;
  if (me.round >= files_->rounds) {
    finished = 1 + static_cast<int32_t>(
                       std::count_if(campaign.members.begin(), campaign.members.end(),
                                     [](const CampaignMember& m) { return m.finished > 0; }));
  }
  // The only write of this method, so each refusal above leaves the campaign as it was.
  store_.AddCampaignResult(campaign.id, result, finished);
  // The level it was is its round (the level number the records are asked by).
  return CampaignReply({{JsonKey(J::kLevelNumber), result.round}});
}

ServiceReply CampaignAnswers::File(const std::string& name, int64_t version) {
  // The files exist in one version. Another number is answered 404, so List has to hand out the
  // same constant that is compared here.
  if (!files_ || version != CampaignDefinitionFiles::kVersion) return CampaignNotFound();
  if (name == CampaignDefinitionFiles::kDefinitionFile) {
    return CampaignReply({{JsonKey(P::Json::kText), files_->definitionText}});
  }
  if (name == CampaignDefinitionFiles::kConfigFile) {
    return CampaignReply({{JsonKey(P::Json::kText), files_->configText}});
  }
  return CampaignNotFound();
}

// An account without an online name is shown with an empty one, so a list of members is still
// answered in full.
std::string CampaignAnswers::MemberName(int64_t account) {
  return store_.OnlineName(account).value_or(std::string());
}

}  // namespace services
