#pragma once

// The online service's replies for challenge results, the current challenge, online level
// entries and level records, as scripted replies on the paths of
// frontend/app/online_service_protocol.h, with the JSON member names written there.
//
//   server.SetReply("POST", online_replies::ReplaysPath(),
//   online_replies::ChallengeResultAccepted()); server.SetReply("GET",
//   online_replies::CurrentChallengePath(), online_replies::CurrentChallenge(8));
//   server.SetReply("GET", online_replies::LevelEntryPath(5), online_replies::LevelEntry(entry));
//   server.QueueReply("POST", online_replies::ReplaysPath(), online_replies::Refused(429));

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "testing/online_service_server/online_service_server.h"

namespace testing_support::online_replies {

// ---- Paths ----
// POST of a challenge result (OnlineService::SubmitReplay), base A.
std::string ReplaysPath();
// GET of the current challenge (OnlineService::GetD), base A.
std::string CurrentChallengePath();
// GET of an online level's entry (OnlineService::GetB), base B.
std::string LevelEntryPath(int32_t levelId);
// POST of a level result on a level entry's base path (a path on the service).
std::string LevelResultPath(std::string_view basePath, int32_t levelId);

// ---- Replies ----
// The service took the posted result: 200 with an empty object.
ScriptedReply ChallengeResultAccepted();
ScriptedReply LevelResultAccepted();
// A refusal: the status with the error key of the protocol (400 answers {"error": key}).
ScriptedReply Refused(int status, std::string_view errorKey = "error.refused");
// The current challenge: its id, start and end (UTC ticks) and the number of entries.
ScriptedReply CurrentChallenge(int32_t challengeId, int64_t startTicks = 0, int64_t endTicks = 0,
                               int32_t entryCount = 0);
// An online level entry: the JSON of OnlineLevelMenuEntry (LevelEntryJson makes one).
ScriptedReply LevelEntry(const nlohmann::json& entry);
nlohmann::json LevelEntryJson(int32_t levelId, std::string_view basePath,
                              std::string_view configText, uint64_t seed = 7);
// A downloaded level record: the JSON of DownloadedLevelRecord.
ScriptedReply LevelRecord(const nlohmann::json& record);

}  // namespace testing_support::online_replies
