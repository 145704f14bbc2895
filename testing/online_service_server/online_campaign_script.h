#pragma once

// A scripted online campaign on the local online service: the campaign state, the level state,
// the level records and the members, answering the online campaign's requests on a base path of
// the server (frontend/app/online_service_protocol.h's Campaign paths), the slot's base-path
// reply, the versioned files of both sources, and the user's list of online campaigns. The
// slot's base path can be made to move: the next requests answer 491 and the slot reply then
// names a new base path. The members' profile items are answered as none chosen. Every request is
// recorded by the server with its address and body.
//
//   testing_support::OnlineServiceServer server;
//   testing_support::OnlineCampaignScript campaign(server, 5);
//   campaign.State()["round"] = 2;
//   campaign.SetCampaignFile("levels", 1, configText);
//   campaign.Install();
//   manager->StartGame(5, campaign.BasePath(), 0, {});
//   EXPECT_EQ(campaign.Posts(OnlineServiceProtocol::Campaign::kLevelResultPath).size(), 1u);
//
// Set the state up before Install, or change it later through the accessors (the handlers read
// it under the script's lock). Thread-safe as the server is.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/online_service_server/online_service_server.h"

namespace testing_support {

class OnlineCampaignScript {
 public:
  OnlineCampaignScript(OnlineServiceServer& server, int32_t slot);

  int32_t Slot() const { return slot_; }
  // The current base path of the slot (server URL + prefix); it changes when the path moves.
  std::string BasePath() const;

  // The records as JSON with the protocol's member names (copies; Set* replaces them).
  nlohmann::json State() const;
  void SetState(nlohmann::json state);
  nlohmann::json LevelState() const;
  void SetLevelState(nlohmann::json state);
  // A level record served for its level number.
  void AddLevelRecord(nlohmann::json record);
  // The level entry to play (the reply of the level-entry request).
  void SetLevelEntry(nlohmann::json entry);
  // The slot's final record (kSlotRecordsPath; the menus' online campaign record), 404 unset.
  void SetSlotRecord(nlohmann::json record);
  // The slot entry listed among the user's online campaigns (OnlineService::GetListC), with the
  // slot id added.
  void SetSlotEntry(nlohmann::json entry);
  // Versioned files: of the online service (base B) and of the campaign (its base path).
  void SetServiceFile(const std::string& name, int32_t version, std::string text);
  void SetCampaignFile(const std::string& name, int32_t version, std::string text);
  // The next `count` requests on the base path answer 491; the slot reply then names the base
  // path under a new prefix.
  void MoveBasePath(int32_t count);
  // The answer of the posts without rules of their own (the level result); 200 with {} by
  // default.
  void SetPostReply(ScriptedReply reply);

  // The member actions change the state as the service would and answer 200 with the new
  // state, or 400 with kRefusedError when they cannot be done: a loan (loanUnits and money by
  // the loan value), a repayment (not more than the loans held), a unit sale (money by the unit
  // price), an upgrade (once, for its price), a round item (by its shop index, for its price)
  // and a round payment (a positive amount up to the money less the loans held at the loan
  // value). Prices are 0 unless set.
  static constexpr std::string_view kRefusedError = "error.refused";
  // The round's card game takes cardStake with its first guess and pays cardPrize when its
  // cardCount-th card is turned by a right guess.
  struct ActionRules {
    int32_t loanValue = 0;
    int32_t unitPrice = 0;
    std::map<std::string, int32_t> upgradePrices;
    std::map<int32_t, int32_t> itemPrices;
    int32_t cardStake = 0;
    int32_t cardPrize = 0;
    int32_t cardCount = 5;
    int32_t stageBidSlot = 0;
  };
  void SetActionRules(ActionRules rules);
  // The round's card game (OnlineServiceProtocol::CardGameJson's state record; none: 404) and
  // the cards its guesses turn, in order, as suit, rank byte pairs. A guess (higher: the slot
  // list, lower: the global list) turns the next card of the deck, is lost when wrong (equal is
  // wrong) and answers the guess reply; a guess of a game that is over, or with the deck
  // empty, is refused.
  void SetCardGame(nlohmann::json state);
  nlohmann::json CardGame() const;
  void SetCardDeck(std::vector<int32_t> cardBytes);
  // The resolved rounds' stage auctions (kStageBidsPath; none: 404), as
  // OnlineStageBidRound::ToJson writes them. A posted bid list (kSlotRecordPath) is filed as
  // the member at stageBidSlot's list in the record of the state's round, and takes its
  // highest bid from the money; a list naming an entry twice, or with a bid below 1 or above
  // the money less the loans at loanValue, is refused.
  void SetStageBids(int32_t round, nlohmann::json record);
  nlohmann::json StageBids(int32_t round) const;
  // The next post on the path format is refused whatever the rules say; FailNext answers the
  // next `times` posts with the reply given (a dropped reply is a network error, which the
  // client may retry).
  void RefuseNext(std::string_view pathFormat);
  void FailNext(std::string_view pathFormat, ScriptedReply reply, int32_t times = 1);
  // The next post on the path format is done as the service does it (the state changes), and
  // its reply is lost on the way: `lost` goes out instead (ScriptedReply::Dropped(): the
  // connection is cut after the head).
  void LoseNextReply(std::string_view pathFormat, ScriptedReply lost);
  // A member of the level state stands at `round` with all three marks at `mark` (a member who
  // finished the round moves its marks on); `finished` is its finished count.
  void SetLevelMember(int32_t userId, int32_t round, int32_t mark, int32_t finished = 0);
  // The player's level result moves the player's level member so (none: it stays).
  void AdvanceOnResult(int32_t userId, int32_t round, int32_t mark);
  // The name the service gives for the user (OnlineService::GetById).
  void SetUserName(int32_t userId, const std::string& name);
  // Real time the state and level-state replies wait (so that two polls overlap).
  void SetStateDelay(double seconds);
  // The same for each of the two apart (so that one comes back after the other).
  void SetStateDelays(double stateSeconds, double levelStateSeconds);

  // Registers the handlers with the server.
  void Install();

  // The requests received on a Campaign path format (filled with the slot and the path's
  // integers, "{}" matching any), under any of the base paths the slot had.
  std::vector<RecordedRequest> Requests(std::string_view pathFormat) const;
  std::vector<RecordedRequest> Posts(std::string_view pathFormat) const;

 private:
  // Shared with the server's handlers, which may outlive the script by a request.
  struct Shared {
    std::string serverUrl;
    int32_t slot = 0;
    std::mutex mutex;
    int32_t generation = 0;
    int32_t pendingMoves = 0;
    nlohmann::json state;
    nlohmann::json levelState;
    std::map<int32_t, nlohmann::json> levelRecords;
    nlohmann::json levelEntry;
    nlohmann::json slotEntry;
    nlohmann::json slotRecord;
    std::map<std::pair<std::string, int32_t>, std::string> campaignFiles;
    ScriptedReply postReply = ScriptedReply::Status(200, "{}");
    ActionRules rules;
    nlohmann::json cardGame;
    std::vector<int32_t> cardDeck;
    std::map<int32_t, nlohmann::json> stageBids;
    std::vector<std::pair<std::string, ScriptedReply>> failures;
    std::vector<std::pair<std::string, ScriptedReply>> lostReplies;
    struct Advance {
      int32_t userId = -1;
      int32_t round = 0;
      int32_t mark = 0;
    };
    std::optional<Advance> advance;
    double stateDelay = 0.0;
    double levelStateDelay = 0.0;

    std::optional<ScriptedReply> Act(const std::string& rel, const std::string& body);
    ScriptedReply ActLocked(const char* format, const std::string& rel, const std::string& body);
    ScriptedReply GuessLocked(bool higher);
    ScriptedReply StageBidsLocked(const std::string& body);
    void SetLevelMemberLocked(int32_t userId, int32_t round, int32_t mark, int32_t finished);

    std::string BasePathLocked() const;
    ScriptedReply Answer(const RecordedRequest& request);
  };

  // The path relative to the base path, or empty when it is under none of its prefixes.
  static std::string Relative(const std::string& path);
  static bool Matches(std::string_view format, std::string_view path, int32_t slot);

  OnlineServiceServer& server_;
  const int32_t slot_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace testing_support
