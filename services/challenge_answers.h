#pragma once

// The online challenges on the local services: one challenge a week (its id counts the weeks
// from kFirstWeek, the newest is the current one), each the game's standard level with a seed
// of its own, and its ranking made of the players' posted results (each player's best). The
// level and the build number come from the game's data folder (ChallengeLevel::Read); without
// one there are no challenges and their requests answer 404.
//
//   ChallengeAnswers challenges(store, ChallengeLevel::Read(dataRoot));
//   if (auto reply = challenges.Answer(request, account)) return *reply;   // else not its path

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "services/service_exchange.h"
#include "services/service_store.h"

namespace services {

// What every challenge plays: the level configuration text, the set-up record and the build
// the results must come from.
struct ChallengeLevel {
  std::string configText;
  std::string setupText;
  int32_t build = 0;
  // From <data>/levels/standard.json, standard.setup.json and Build/BuildConfig.asset.json;
  // nothing when one is missing or does not read.
  static std::optional<ChallengeLevel> Read(const std::filesystem::path& dataRoot);
};

class ChallengeAnswers {
 public:
  // Monday 2026-01-05 00:00 UTC: challenge 1's week.
  static constexpr int64_t kFirstWeek = 1'767'571'200;
  static constexpr int64_t kWeekSeconds = 7 * 24 * 3600;
  static constexpr int32_t kBestEntries = 7;
  static constexpr int32_t kPageRows = 10;

  ChallengeAnswers(ServiceStore& store, std::optional<ChallengeLevel> level);

  // The answer of a challenge request by the signed-in account; nothing for other paths.
  std::optional<ServiceReply> Answer(const ServiceRequest& request, int64_t account);
  // What a player who is not signed in may ask: the current challenge with its best results,
  // and the own result, which such a player has none of (404). Nothing for every other request,
  // which needs a session.
  std::optional<ServiceReply> AnswerWithoutSession(const ServiceRequest& request);
  // The current challenge's id at a time (seconds since 1970).
  static int32_t CurrentId(int64_t now);

 private:
  ServiceReply Definition(int32_t id) const;

  ServiceStore& store_;
  std::optional<ChallengeLevel> level_;
};

}  // namespace services
