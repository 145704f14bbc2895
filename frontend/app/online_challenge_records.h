#pragma once

// The records of the online challenges and their rankings as the online service sends them (the
// member names of OnlineServiceProtocol::Json::Challenge). Replies are outside input: each reader
// takes one JSON value and throws std::invalid_argument, naming the record and the member, for a
// member of the wrong type or range, a text longer than kMaxTextBytes or a list longer than
// kMaxListLength; a missing member reads as its zero value. A tick count outside the calendar
// reads as the earliest time.
//
//   const OnlineChallenge challenge = OnlineChallenge::FromJson(reply);
//   for (const ChallengeEntry& entry : challenge.entries) ...

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace frontend {

struct ChallengeRecordLimits {
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxListLength = 4096;
};

// One of a challenge's best results.
struct ChallengeEntry {
  // Empty and hasName false when the service sent none.
  std::string name;
  bool hasName = false;
  int32_t profit = 0;
  int32_t entryId = 0;
  int32_t buildNumber = 0;
};

struct OnlineChallenge {
  int32_t id = -1;
  base::DateTime start;
  base::DateTime end;
  std::string imageKey;
  std::vector<ChallengeEntry> entries;

  static OnlineChallenge FromJson(const nlohmann::json& value);
  // A page of challenges (PostPair's reply elements).
  static std::vector<OnlineChallenge> ListFromJson(const std::vector<nlohmann::json>& values);
};

// The signed-in player's result in a challenge.
struct OwnChallengeResult {
  int32_t profit = 0;
  int32_t rank = 0;
  static OwnChallengeResult FromJson(const nlohmann::json& value);
};

// A row of a ranking.
struct RankingRow {
  std::string name;
  int32_t profit = 0;
  int32_t userId = 0;
  int32_t buildNumber = 0;
  int32_t entryId = 0;
  static RankingRow FromJson(const nlohmann::json& value);
  static std::vector<RankingRow> ListFromJson(const std::vector<nlohmann::json>& values);
};

// A page of ranking 0: the page the service answered (the player's own for offset -1).
struct RankingPage {
  int32_t page = 0;
  std::vector<RankingRow> rows;
  static RankingPage FromJson(const nlohmann::json& value);
};

// The entry count of a ranking.
int32_t RankingCountFromJson(const nlohmann::json& value);

// One result of a level's list (LeaderboardPanel).
struct LevelResult {
  int32_t id = 0;
  std::string key;
  base::DateTime start;
  base::DateTime end;
  int32_t money = 0;
  int32_t value = 0;
  static std::vector<LevelResult> ListFromJson(const nlohmann::json& value);
};

}  // namespace frontend
