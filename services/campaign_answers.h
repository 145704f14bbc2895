#pragma once

// The online campaigns on the local services: a player makes one with the players they chose
// (the creation record of the account screen's set-up), every member plays the rounds of the
// game's short campaign (<data>/campaigns/short.json) on the same map, one level a round, and
// each level's result moves its member on. The campaign's records are those the game's campaign
// manager reads (frontend/app/online_campaign_records.h): the list of the player's campaigns,
// the slot's base path (this service's own address), the definition and level configuration as
// versioned files, the state as the asking member sees it, the level state with every member's
// round, the level entry of the member's round and the booked results as level records.
//
// A level is a round: the game asks for the records of levels 1 ... (the rounds its level state
// says every member has played), keeps each one it got for good, and sets another member's money
// only from a record of the round just played; a record holds one member's result. So the
// service keeps every member's result of each round (booked in order, ServiceStore), and level
// N's record, as a member asks for it, is round N's result of another member: the one with the
// most money after it (the lower seat of two alike): in a campaign of two the rival's; of more,
// the game learns one other member's money a round, as a record holds one result. It is
// there once every member has played round N (404 before), so that what the game keeps does not
// change; a result's reply names that level, its round. Results booked under the earlier rule
// (levels numbered in booking order) keep their round and read the same way.
//
//   CampaignAnswers campaigns(store, CampaignDefinitionFiles::Read(dataRoot));
//   campaigns.SetBaseUrl("https://localhost:47615");
//   if (auto reply = campaigns.Answer(request, account)) return *reply;   // else not its path
//
// The state's round value is the share points at stake in the member's round (the definition's
// round-value rule), 0 past the last round: without it, two members would be decided by their
// money from the first round on.
//
// The service keeps each member's purse, and holds these rules for what a member does in the
// round it plays (a refusal is 400 "error.refused"; the game checks the same before it asks):
// - loans: each unit taken is the definition's loan amount in money now; only units taken this
//   round are repaid, from money held; the round's result charges what is still owed back with
//   the definition's interest;
// - the shop: an upgrade (by its id) and a round item (by its index in the definition's shop
//   list) are the same purchase as the game's own: the item must be available to the member in
//   its round (not owned, its required items owned, its first round reached) and its price
//   within the member's money; it then stays the member's for the campaign;
// - unit sales: nothing in an online campaign gives a member units to sell, so a sale is refused;
// - a round payment: a positive amount, at most the money less the loans held at the loan
//   amount, taken from the money;
// - a charge used (slot-data): nothing is kept for it; the answer is the member's state;
// - the card game: one game a round, its cards dealt by the service at random from one pack when
//   the game is first asked for; the stake (the stage's card-game price) is taken with the first
//   guess, a guess is right only when the next card's rank is strictly higher (lower) than the
//   last, a wrong one loses the game, and the card-game count's last card turned by a right
//   guess wins the stage's reward. The guess of lower names no campaign: it goes to the
//   member's newest campaign whose game of the round is under way;
// - the stage auction (a round before one of a stage): each member sends one ranked list of
//   bids a round, on entries of its round's stage of the campaign's map (the entry list the game
//   generates from the campaign id), each bid at least 1 and at most the money less the loans
//   held, no entry twice; the list's highest bid is taken from the money. The same list sent
//   again (its reply lost) is taken once; another one is refused. The round's record, which
//   every client replays, is there once each member still in the campaign has sent its list of
//   the round or played past it: every list with the member's money before it, and as claims
//   the entries bid on. The entries a member plays stay those of its seat.
//
// Invitations (the account screen's request lists and their answers /games/{id}/b1 ... b4):
// - a made campaign seats its maker and asks the other chosen players to join;
// - the request lists: first the campaigns that ask the player and have no answer from it, then
//   the campaigns the player is seated in that have not started; each names its participants,
//   the seated with the first mark, those who declined (or left) with the second;
// - b1 accepts (seated after the members, in round 1 with the start money), b2 declines; only
//   one asked and not yet answered, before the start;
// - b3, by a seated member, starts the campaign with those seated (at least two): the others
//   still asked lose their say; b4, by a seated member before the start, leaves it;
// - a campaign starts once no one asked is left without an answer and at least two are seated:
//   until then it is in no campaign list and its paths answer 404. One whose invitations all
//   were declined stays in its maker's second list until the maker leaves it.
// A refused answer is 400 "error.refused"; a campaign that neither asks nor seats the player is
// 404. A campaign whose members were all seated when it was made has started.
//
// Friends, and finding a player by name, are FriendAnswers'.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/service_exchange.h"
#include "services/service_store.h"

namespace simulation {
class CampaignDefinition;
struct ShopItem;
}  // namespace simulation

namespace services {

// The campaign every online campaign plays, as the game fetches it: the definition (whole: the
// account screen's lists read it alone) and, as the campaign's own file, its level
// configuration, which the campaign manager puts in the definition's place.
struct CampaignDefinitionFiles {
  static constexpr const char* kDefinitionFile = "short";
  static constexpr const char* kConfigFile = "short_config";
  // Raised when the shipped campaign changes, so that the game's cached copies are not used.
  static constexpr int32_t kVersion = 1;

  std::string name;
  std::string definitionText;
  std::string configText;
  int64_t startMoney = 0;
  int32_t rounds = 0;
  // The seats a round's entries are laid out for: round r's are (r - 1) * seats onwards.
  int32_t seats = 1;
  // The definition as the game reads it (its loans' amount and interest).
  std::shared_ptr<const simulation::CampaignDefinition> definition;
  // From <data>/campaigns/short.json; nothing when it is missing or does not read.
  static std::optional<CampaignDefinitionFiles> Read(const std::filesystem::path& dataRoot);
};

class CampaignAnswers {
 public:
  // The creation record's seats: the player and up to three others.
  static constexpr std::size_t kMinMembers = 2;
  static constexpr std::size_t kMaxMembers = 4;
  // A posted command log larger than this is refused.
  static constexpr std::size_t kMaxCommandsBytes = 4 << 20;
  // More loan units than this in one request are refused (the bank offers a few at a time).
  static constexpr int64_t kMaxLoanUnits = 1000;
  // A stage-auction list longer than this is refused (the game's lists have a row a member).
  static constexpr std::size_t kMaxBids = 16;

  CampaignAnswers(ServiceStore& store, std::optional<CampaignDefinitionFiles> files);

  // The base path the slot replies name: the online service's own address.
  void SetBaseUrl(std::string url) { baseUrl_ = std::move(url); }

  // The reply to a request of the signed-in account, or nothing when the path is not a
  // campaign's.
  std::optional<ServiceReply> Answer(const ServiceRequest& request, int64_t account);

 private:
  ServiceReply Create(const ServiceRequest& request, int64_t account);
  // The notices of the account screen's lists, as the store keeps them, each with its id.
  ServiceReply Notices(int64_t account);
  // The account screen's request lists, one request's record, and an answer (1 to 4) to one.
  ServiceReply Requests(int64_t account);
  nlohmann::json RequestRecord(const CampaignRecord& campaign);
  ServiceReply AnswerInvite(int64_t campaignId, int64_t account, int answer);
  // Whether the campaign has started (no one asked is left without an answer, two are seated),
  // and the campaign when it has.
  static bool Started(const CampaignRecord& campaign);
  // Whether it can no longer start: fewer than two would be seated even if all still asked
  // joined (the others declined or left). It is then over for all who were in it.
  static bool Ended(const CampaignRecord& campaign);
  std::optional<CampaignRecord> StartedCampaign(int64_t id);
  ServiceReply List(int64_t account);
  ServiceReply StartRecord(int64_t account);
  ServiceReply State(const CampaignRecord& campaign, const CampaignMember& me);
  ServiceReply LevelState(const CampaignRecord& campaign);
  ServiceReply LevelEntry(const CampaignRecord& campaign, const CampaignMember& me);
  // Level `level`'s record as the member asks for it (the level is the round).
  ServiceReply LevelRecord(const CampaignRecord& campaign, const CampaignMember& me, int64_t level);
  ServiceReply PostResult(const ServiceRequest& request, const CampaignRecord& campaign,
                          const CampaignMember& me);
  // A loan taken (`units` > 0) or repaid (`units` < 0) in the member's round.
  ServiceReply Loan(const CampaignRecord& campaign, const CampaignMember& me, int64_t units);
  // An upgrade or round item bought with the member's money.
  ServiceReply Buy(const CampaignRecord& campaign, const CampaignMember& me,
                   const simulation::ShopItem* item);
  ServiceReply RoundPayment(const ServiceRequest& request, const CampaignRecord& campaign,
                            const CampaignMember& me);
  // The round's card game as the member sees it (dealt at the first ask), and a guess of it.
  ServiceReply CardGame(const CampaignRecord& campaign, const CampaignMember& me);
  ServiceReply Guess(const CampaignRecord& campaign, const CampaignMember& me, bool higher);
  // The guess of lower: the member's newest campaign whose card game of the round is under way.
  ServiceReply GuessLower(int64_t account);
  // A member's stage-auction list of its round, and a round's record.
  ServiceReply StageBids(const ServiceRequest& request, const CampaignRecord& campaign,
                         const CampaignMember& me);
  ServiceReply StageBidRecord(const CampaignRecord& campaign, int64_t round);
  // The share points at stake in the member's round, by the definition's round-value rule (the
  // campaign id its seed, as it is the map's); 0 past the last round.
  int32_t RoundValue(const CampaignRecord& campaign, const CampaignMember& me) const;
  // Whether the member may act in the campaign now (it plays a round of the campaign).
  bool Playing(const CampaignMember& me) const;
  ServiceReply StateOf(int64_t campaignId, int64_t account);
  ServiceReply File(const std::string& name, int64_t version);
  std::string MemberName(int64_t account);
  // The set-up's own start money, else the campaign's.
  int64_t StartMoney(const CampaignRecord& campaign) const;

  ServiceStore& store_;
  std::optional<CampaignDefinitionFiles> files_;
  std::string baseUrl_;
};

}  // namespace services
