#pragma once

// The records of the menus' online entries as the online service sends them: an online campaign
// (OnlineCampaignEntry) and a timed online event (OnlineEventEntry), each with its participants,
// and the entries' pure rules (a campaign participant's five states, the tier count), kept apart
// so that the entries and their tests share them.
//
//   OnlineCampaignRecord record = OnlineCampaignRecord::FromJson(reply);
//   CampaignRowStates s = CampaignRowStates::Of(participant, tierCount, rowLimit, stored);
//
// A member that is missing or of another type keeps its default; a number outside 32 bits is
// refused with std::invalid_argument (times: outside the calendar's ticks).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The member names of both records (the online service's).
struct OnlineEntryJson {
  static constexpr std::string_view kId = "id";
  static constexpr std::string_view kEnd = "end";  // ticks
  static constexpr std::string_view kKind = "kind";
  static constexpr std::string_view kParticipants = "participants";
  static constexpr std::string_view kUserId = "userId";
  static constexpr std::string_view kRankKey = "rankKey";
  static constexpr std::string_view kName = "name";
  static constexpr std::string_view kDescription = "description";
  static constexpr std::string_view kFinished = "finished";
  // Campaigns.
  static constexpr std::string_view kStoredResult = "stored";
  static constexpr std::string_view kPlainTitle = "plainTitle";
  static constexpr std::string_view kCounted = "counted";
  static constexpr std::string_view kCount = "count";
  static constexpr std::string_view kSecondValue = "second";
  static constexpr std::string_view kAmount = "amount";
  static constexpr std::string_view kDefinition = "definition";
  static constexpr std::string_view kTier = "tier";
  static constexpr std::string_view kExtra = "extra";
  // A campaign participant's progress: its tier, the rounds it played, the rounds it won, its
  // place, its pending levels.
  static constexpr std::string_view kProgress = "progress";
  // Events.
  static constexpr std::string_view kImage = "image";
  static constexpr std::string_view kClosed = "closed";
  static constexpr std::string_view kBase = "base";
  static constexpr std::string_view kScore = "score";
  static constexpr std::string_view kPlaceholder = "placeholder";
  static constexpr std::string_view kFirstText = "text1";
  static constexpr std::string_view kSecondText = "text2";
  static constexpr std::string_view kTooltip = "tooltip";
  // The user record a campaign's leave reloads: the games used, the threshold, the time the
  // count starts again (ticks).
  static constexpr std::string_view kUserValue = "used";
  static constexpr std::string_view kUserThreshold = "max";
  static constexpr std::string_view kUserTime = "reset";
};

struct OnlineCampaignParticipant {
  int32_t userId = -1;
  // The key of its entry in the player's stored result.
  int32_t rankKey = -1;
  bool finished = false;
  int32_t progress[5] = {0, 0, 0, 0, 0};
  std::string name;
  std::string description;
};

struct OnlineCampaignRecord {
  // The save slot.
  int32_t id = 0;
  int64_t endTicks = 0;
  bool storedResult = false;
  bool plainTitle = false;
  bool counted = false;
  int32_t count = 0;
  int32_t secondValue = 0;
  int32_t amount = 0;
  int32_t kind = 0;
  std::string definition;
  int32_t tier = 0;
  int32_t extra = 0;
  std::string tooltip;
  std::vector<OnlineCampaignParticipant> participants;
  static OnlineCampaignRecord FromJson(const nlohmann::json& record);
};

struct OnlineEventParticipant {
  int32_t userId = -1;
  // The key of its entry in the player's stored result.
  int32_t rankKey = -1;
  int32_t score = 0;
  bool placeholder = false;
  std::string firstText;
  std::string secondText;
};

struct OnlineEventRecord {
  int32_t id = 0;
  std::string image;
  bool finished = false;
  bool closed = false;
  int32_t kind = 0;
  int64_t endTicks = 0;
  // The base path of the event's results and games.
  std::string base;
  std::string tooltip;
  std::vector<OnlineEventParticipant> participants;
  static OnlineEventRecord FromJson(const nlohmann::json& record);
};

// The five state objects of a campaign entry's row.
struct CampaignRowStates {
  bool settledMark = false;
  bool behindMark = false;
  bool aheadMark = false;
  bool finishedMark = false;
  bool computerMark = false;
  static CampaignRowStates Of(const OnlineCampaignParticipant& p, int32_t tierCount,
                              int32_t rowLimit, bool storedResult, bool hasStoredResult);
  friend bool operator==(const CampaignRowStates&, const CampaignRowStates&) = default;
};

// The tier count of a campaign: its tier plus its extra; once a participant has reached a tier
// (its first progress value positive), the highest tier reached, plus one while any participant
// has finished.
int32_t CampaignTierCount(const OnlineCampaignRecord& record);

}  // namespace frontend
