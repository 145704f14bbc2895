#include "testing/online_service_server/online_service_replies.h"

#include "frontend/app/online_service_protocol.h"

namespace testing_support::online_replies {

using P = frontend::OnlineServiceProtocol;
using L = P::Json::Level;

std::string ReplaysPath() { return std::string(P::kReplaysPath); }
std::string CurrentChallengePath() { return std::string(P::kDPath); }
std::string LevelEntryPath(int32_t levelId) { return P::FormatPath(P::kBPath, levelId); }
std::string LevelResultPath(std::string_view basePath, int32_t levelId) {
  return std::string(basePath) + P::FormatPath(P::kLevelResultPath, levelId);
}

ScriptedReply ChallengeResultAccepted() { return ScriptedReply::Status(200, "{}"); }
ScriptedReply LevelResultAccepted() { return ScriptedReply::Status(200, "{}"); }

ScriptedReply Refused(int status, std::string_view errorKey) {
  nlohmann::json body = nlohmann::json::object();
  body[std::string(P::Json::kErrorKey)] = std::string(errorKey);
  return ScriptedReply::Status(status, body.dump());
}

ScriptedReply CurrentChallenge(int32_t challengeId, int64_t startTicks, int64_t endTicks,
                               int32_t entryCount) {
  nlohmann::json body = nlohmann::json::object();
  body[std::string(P::Json::kId)] = challengeId;
  body["start"] = startTicks;
  body["end"] = endTicks;
  body["entries"] = entryCount;
  return ScriptedReply::Status(200, body.dump());
}

ScriptedReply LevelEntry(const nlohmann::json& entry) {
  return ScriptedReply::Status(200, entry.dump());
}

nlohmann::json LevelEntryJson(int32_t levelId, std::string_view basePath,
                              std::string_view configText, uint64_t seed) {
  nlohmann::json entry = nlohmann::json::object();
  entry[std::string(L::kId)] = levelId;
  entry[std::string(L::kBasePath)] = std::string(basePath);
  entry[std::string(L::kLaunchValue)] = 0;
  entry[std::string(L::kOverrides)] = "";
  entry[std::string(L::kConfig)] = std::string(configText);
  entry[std::string(L::kSeed)] = seed;
  entry[std::string(L::kBackground)] = "small";
  entry[std::string(L::kFirstStore)] = 6000;
  entry[std::string(L::kSecondStore)] = 2400;
  entry[std::string(L::kRocks)] = 2;
  entry[std::string(L::kLava)] = 0;
  entry[std::string(L::kStartMoney)] = 1500;
  return entry;
}

ScriptedReply LevelRecord(const nlohmann::json& record) {
  return ScriptedReply::Status(200, record.dump());
}

}  // namespace testing_support::online_replies
