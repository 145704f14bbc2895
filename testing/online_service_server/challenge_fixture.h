#pragma once

// The online challenges on the local online service: 25 challenges (newest first, the newest is
// the current one), each with three rankings of 25 rows, the signed-in player's own results, the
// challenge definitions, the ranked entries' replays with their command logs, and a level's
// results and summary. Paging answers as the service does: PostPair's offset and count cut the
// challenge list; the ranking pages take the offset and size parameters, ranking 0's offset -1
// answering the page that holds the player's own row.
//
//   testing_support::ChallengeFixture challenges(server, {.userId = 42, .buildNumber = 7,
//                                                         .configText = config,
//                                                         .commandLog = log});
//   challenges.Install();
//   challenges.SetOwnResult(25, std::nullopt);        // no result in the current challenge
//
// Data, fixed so that tests can name it:
// - challenge at list index k has id 25 - k; index 0 lasts 7 days and is the current one,
//   odd indices last 24 hours, even ones 25 hours; image keys "single" / "multi";
// - the current challenge lists 7 best entries, the first named with 16 characters; entry 2 was
//   played on the next build;
// - ranking m of challenge c: row r (1..25) has entry id c * 1000 + m * 100 + r, user id
//   1000 + r, profit 100000 - r * 1000; row kOwnRank is the player's own (user id userId);
//   row 3 was played on the next build (buildNumber + 1);
// - the player has a result (rank 2) in every challenge but the current one until SetOwnResult.
// Thread-safe as the server is.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "testing/online_service_server/online_service_server.h"

namespace testing_support {

class ChallengeFixture {
 public:
  struct Options {
    int32_t userId = 42;
    int32_t buildNumber = 1;
    // The level configuration of every challenge (a LevelConfig JSON text).
    std::string configText = "{}";
    // The command log of every replay (BinaryRecordIO's encoded text).
    std::string commandLog;
  };

  static constexpr int32_t kChallengeCount = 25;
  static constexpr int32_t kRankingSize = 25;
  static constexpr int32_t kCurrentEntries = 7;
  static constexpr int32_t kOwnRank = 12;
  static constexpr int32_t kNewerBuildRow = 3;

  ChallengeFixture(OnlineServiceServer& server, Options options);

  // Answers every challenge request on the server.
  void Install();

  static int32_t IdAt(int32_t index) { return kChallengeCount - index; }
  static int32_t EntryId(int32_t challengeId, int32_t mode, int32_t rank) {
    return challengeId * 1000 + mode * 100 + rank;
  }
  // The JSON of the challenge at a list index (without entries).
  nlohmann::json ChallengeJson(int32_t index) const;
  // The player's own result in a challenge; none answers 404.
  void SetOwnResult(int32_t challengeId, std::optional<nlohmann::json> result);

 private:
  ScriptedReply Current() const;
  ScriptedReply Page(const RecordedRequest& request) const;
  ScriptedReply OwnResult(const RecordedRequest& request) const;
  ScriptedReply Definition(const RecordedRequest& request) const;
  ScriptedReply Replay(const RecordedRequest& request) const;
  ScriptedReply Store(const RecordedRequest& request) const;
  ScriptedReply Level(const RecordedRequest& request) const;
  nlohmann::json Entry(int32_t challengeId) const;
  nlohmann::json RankingRow(int32_t challengeId, int32_t mode, int32_t rank) const;

  OnlineServiceServer& server_;
  Options options_;
  mutable std::mutex mutex_;
  std::map<int32_t, std::optional<nlohmann::json>> ownResults_;
};

}  // namespace testing_support
