#pragma once

// The records of an online campaign as the online service sends them: the campaign state with
// its members, entry owners and offers, the level state with one record per member, and the
// result record of a finished level. They are outside input: FromJson takes what it can, skips
// a list item that is not an object of the right shape, or whose index or position is out of
// range, with one log line, and throws std::invalid_argument only when the record itself is not
// an object. Member names are those of OnlineServiceProtocol::Json::Campaign.
//
//   OnlineCampaignState state = OnlineCampaignState::FromJson(reply);
//   OnlineCampaignState::OrderMembers(state.Members, playerId);   // the player first

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct OnlineCampaignMember {
  // -1 for a computer-controlled member.
  int32_t UserId = -1;
  int32_t SlotPosition = 0;
  // A computer-controlled member without it is an empty seat.
  bool Seated = false;
  // Percent; above 50 wins.
  int32_t Share = 0;
  // Absent while the member is still in the campaign.
  std::optional<int32_t> ExitRound;
  // For a computer-controlled member the suffix of a localisation key.
  std::string Name;
  // A user id, -1 = no event.
  int32_t EventPartner = -1;
  int32_t EventKind = 0;
  std::vector<int32_t> Rounds;

  bool IsComputer() const { return UserId == -1; }
  friend bool operator==(const OnlineCampaignMember&, const OnlineCampaignMember&) = default;
};

// The owner of one campaign entry.
struct OnlineEntryState {
  int32_t OwnerSlotPosition = 0;
  // Index into the campaign's entry list (its Levels).
  int32_t EntryIndex = 0;
  int32_t Sequence = 0;
  int32_t Value = 0;
  bool Released = false;
  friend bool operator==(const OnlineEntryState&, const OnlineEntryState&) = default;
};

struct OnlineCampaignOffer {
  int32_t Id = 0;
  // Raw FixedQ16.
  int32_t RawValue = 0;
  int32_t Count = 0;
  std::vector<int32_t> RawValues;
  std::string TemplateKey;
  friend bool operator==(const OnlineCampaignOffer&, const OnlineCampaignOffer&) = default;
};

struct OnlineCampaignState {
  int32_t Id = 0;
  int32_t Round = 1;
  std::vector<OnlineCampaignMember> Members;
  int32_t FinalValue = 0;
  std::vector<OnlineCampaignOffer> Offers;
  std::vector<OnlineEntryState> EntryStates;
  int32_t PlayerMoney = 0;
  int32_t PlayerLoanUnits = 0;
  std::vector<std::string> PlayerOwnedIds;
  std::vector<int32_t> PlayerItemCounts;
  // When present it replaces the definition's start money for the other participants.
  std::optional<int32_t> StartMoney;

  static OnlineCampaignState FromJson(const nlohmann::json& value);
  nlohmann::json ToJson() const;
  // The player's member first, then the others by slot position (stable).
  static void OrderMembers(std::vector<OnlineCampaignMember>& members, int32_t playerUserId);
};

// One member's record for the level being played.
struct OnlineLevelMember {
  int32_t UserId = -1;
  int32_t SlotPosition = 0;
  // The round the member stands at.
  int32_t Round = 0;
  // Rounds up to which the member's progress reaches.
  int32_t MarkA = 0;
  int32_t MarkB = 0;
  int32_t MarkC = 0;
  // 0 while the member has not finished the round's level.
  int32_t FinishedCount = 0;
  int32_t Score = 0;
  friend bool operator==(const OnlineLevelMember&, const OnlineLevelMember&) = default;
};

struct OnlineLevelState {
  std::vector<OnlineLevelMember> Members;

  static OnlineLevelState FromJson(const nlohmann::json& value);
};

struct OnlineLevelResult {
  int32_t Round = 0;
  int32_t UserId = -1;
  int32_t OwnerSlotPosition = 0;
  int32_t Money = 0;
  std::string ItemId;
  friend bool operator==(const OnlineLevelResult&, const OnlineLevelResult&) = default;
};

// The result of one finished level of the online campaign.
struct OnlineLevelRecord {
  int32_t LevelNumber = 0;
  OnlineLevelResult Result;

  static OnlineLevelRecord FromJson(const nlohmann::json& value);
  friend bool operator==(const OnlineLevelRecord&, const OnlineLevelRecord&) = default;
};

// One bid of a member's ranked list for a round's stage auction.
struct OnlineStageBid {
  // The entry's index in the campaign's entry list (its Levels).
  int32_t EntryId = 0;
  int32_t Value = 0;
  // 1-based; the list is in rank order.
  int32_t Rank = 0;
  friend bool operator==(const OnlineStageBid&, const OnlineStageBid&) = default;
};

struct OnlineStageBidMember {
  int32_t SlotPosition = 0;
  // The member's money when the round's stage auction was resolved.
  int32_t Money = 0;
  std::vector<OnlineStageBid> Bids;
  friend bool operator==(const OnlineStageBidMember&, const OnlineStageBidMember&) = default;
};

// A resolved round's stage auction as the service keeps it (kStageBidsPath): the entries it
// gave out, and every member's money and ranked bids, from which every client replays it. A bid
// with a negative entry or a value below 1 is skipped, a member's list in rank order.
struct OnlineStageBidRound {
  int32_t Round = 0;
  // Indexes of the entries the auction gave out.
  std::vector<int32_t> Claims;
  std::vector<OnlineStageBidMember> Members;

  static OnlineStageBidRound FromJson(const nlohmann::json& value);
  nlohmann::json ToJson() const;
  // The member at the slot position, or null.
  const OnlineStageBidMember* MemberAt(int32_t slotPosition) const;
  friend bool operator==(const OnlineStageBidRound&, const OnlineStageBidRound&) = default;
};

// The index of the member at a slot position, or -1.
int32_t MemberIndexAt(const std::vector<OnlineCampaignMember>& members, int32_t slotPosition);
// A whole number that fits an int32; none otherwise.
std::optional<int32_t> Int32Of(const nlohmann::json& value);

// Typed replies read through nlohmann's get<T>().
void from_json(const nlohmann::json& j, OnlineCampaignState& state);
void from_json(const nlohmann::json& j, OnlineLevelState& state);
void from_json(const nlohmann::json& j, OnlineLevelRecord& record);
void from_json(const nlohmann::json& j, OnlineStageBidRound& round);

}  // namespace frontend
